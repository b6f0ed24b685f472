// The drawings of the demo family compile, and each fills the box it was
// designed for (demo/drawings/extents.txt, written from the design figures).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "drawing/CxfReadStream.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// One line of extents.txt: the drawing's name without extension, and the two corners its compiled
// box must match.
struct TIntendedBox {
  std::string Name;
  TPoint3D Min;
  TPoint3D Max;
};

// Skips blank lines and those starting with '#'. A file that cannot be opened yields no boxes.
std::vector<TIntendedBox> IntendedBoxes() {
  std::vector<TIntendedBox> boxes;
  std::ifstream in(fs::path(ZO_SOURCE_DIR) / "demo/drawings/extents.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TIntendedBox box;
    fields >> box.Name >> box.Min.x >> box.Min.y >> box.Min.z >> box.Max.x >> box.Max.y >> box.Max.z;
    // A line with a missing or unreadable number is left out without a message; only the minimum
    // count in the test guards against losing many.
    if (fields) boxes.push_back(box);
  }
  return boxes;
}

// The tolerance is absolute, in drawing units, and the text names the drawing and corner in a
// failure.
void ExpectNear(const TPoint3D &actual, const TPoint3D &expected, const std::string &what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

TEST(DemoDrawings, EveryDrawingCompilesAndFillsItsIntendedBox) {
  const std::vector<TIntendedBox> boxes = IntendedBoxes();
  // Without this check an empty list would let the loop pass having tested nothing.
  ASSERT_GE(boxes.size(), 90u);
  test::TempFolder folder;
  fs::create_directories(folder.path() / "tmp");
  // One compiler serves all the drawings, so anything left over from one would show up in the box
  // of the next.
  TDxfCompiler compiler(folder.path().string() + "/tmp/");
  const std::string source = (fs::path(ZO_SOURCE_DIR) / "demo/drawings").string() + "/";
  const std::string target = folder.path().string() + "/";
  for (const TIntendedBox& box : boxes) {
    ASSERT_TRUE(DxfCompile(compiler, source, target, box.Name)) << box.Name;
    TCxfReadStream stream;
    ASSERT_TRUE(stream.CxfOpenRead(folder.path() / (box.Name + ".cxf"))) << box.Name;
    TCxfRecord extents;
    // The extents must be the first record; its two points are the minimum and maximum corners.
    ASSERT_TRUE(stream.ReadRecord(extents)) << box.Name;
    ASSERT_EQ(extents.Type(), static_cast<std::int32_t>(TCxfRecordType::Extents)) << box.Name;
    ExpectNear(extents.GetPoint(cxf::kPoint1), box.Min, box.Name + " min");
    ExpectNear(extents.GetPoint(cxf::kPoint2), box.Max, box.Name + " max");
    // Counting goes on from the record after the extents, to the end of the stream.
    std::size_t faces = 0;
    for (TCxfRecord record; stream.ReadRecord(record);)
      faces += record.Type() == static_cast<std::int32_t>(TCxfRecordType::Face);
    EXPECT_GE(faces, 6u) << box.Name << " is not a mesh";
  }
}

}  // namespace
}  // namespace zo
