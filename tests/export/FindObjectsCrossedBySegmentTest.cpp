// The segment test against the flat faces of one drawing of a scene: two
// parallel squares, a line and a face without a plane, crossed, touched,
// grazed and missed by hand-placed segments.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "drawing/DxfCompiler.h"
#include "export/FindObjectsCrossedBySegment.h"
#include "scene/OJO.h"

namespace zo {
namespace {

// The fixture fills drawing 0 with four elements, and the tests run segments through them. The
// digits in an expected string are one-based positions in the order of adding, so the
// constructor's order fixes each expected result. A search returns true exactly when its list of
// numbers comes out empty.
class FindObjectsCrossedBySegmentTest : public ::testing::Test {
 protected:
  FindObjectsCrossedBySegmentTest() {
    EXPECT_TRUE(scene.EnsureDrawingSlot(0));
    AddFace(Square(0), true);                                       // 1
    // Runs along x = 5, y = 5, right on the path of the first segment, yet 2 must not turn up in
    // the result.
    TCxfRecord line(TCxfRecordType::Line, 0);                        // 2: no face
    line.PutPoint(cxf::kPoint1, {5, 5, -20});
    line.PutPoint(cxf::kPoint2, {5, 5, 20});
    EXPECT_TRUE(scene.AddDrawingElement(0, line));
    // The corners lie on one straight line, so they span no plane. The element still takes up
    // number 3, which is why the upper square is 4.
    AddFace({TPoint3D{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}}, false);  // 3: no plane
    AddFace(Square(5), true);                                       // 4
  }

  static std::array<TPoint3D, 4> Square(double z) { return {TPoint3D{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}}; }

  // A failed ASSERT here leaves only this helper; the constructor carries on with the next
  // element.
  void AddFace(const std::array<TPoint3D, 4>& corners, bool withPlane) {
    TCxfRecord face(TCxfRecordType::Face, 0);
    face.PutPoint(cxf::kPoint1, corners[0]);
    face.PutPoint(cxf::kPoint2, corners[1]);
    face.PutPoint(cxf::kPoint3, corners[2]);
    face.PutPoint(cxf::kPoint4, corners[3]);
    ASSERT_TRUE(scene.AddDrawingElement(0, face));
    tj_element& element = scene.DrawingAt(0)->Elements.back();
    element.Drawing = scene.DrawingAt(0);
    if (withPlane) {
      ASSERT_TRUE(scene.FacePlane(corners, element.Plane));
      SetElementHasPlane(element, true);
    }
  }

  // Members are built in this order: the compiler needs the folder's path and the scene needs the
  // compiler.
  test::TempFolder folder;
  TDxfCompiler compiler{folder.path().string() + "/"};
  TOJO scene{compiler, nullptr};
};

TEST_F(FindObjectsCrossedBySegmentTest, SegmentsAgainstTwoSquares) {
  struct TCase {
    const char* what;
    TPoint3D p1, p2;
    double length;
    // -1 skips nothing; the second row passes 1 and 1, and the lower square drops out of "1 4".
    std::int32_t skipElement, skipFace;
    std::string numbers;
  };
  // The length is the distance from P1 to P2: the slanted row moves by (2, 4, 2), so 4 + 16 + 4 =
  // 24 under the root, and it meets z = 0 at (3, 5).
  const std::vector<TCase> cases{
      {"through both squares", {5, 5, -5}, {5, 5, 10}, 15, -1, -1, "1 4"},
      {"from the lower square's face", {5, 5, -5}, {5, 5, 10}, 15, 1, 1, "4"},
      {"slanted through the lower square", {2, 3, -1}, {4, 7, 1}, std::sqrt(24.0), -1, -1, "1"},
      {"touching the lower square at P1", {5, 5, 0}, {5, 5, -10}, 10, -1, -1, ""},
      {"ending on the lower square at P2", {5, 5, -10}, {5, 5, 0}, 10, -1, -1, ""},
      {"parallel between the squares", {-5, 5, 1}, {15, 5, 1}, 20, -1, -1, ""},
      {"lying in the lower square", {-5, 5, 0}, {15, 5, 0}, 20, -1, -1, ""},
      {"ending before the lower square", {5, 5, 2}, {5, 5, 1}, 1, -1, -1, ""},
      {"beside the squares, within the box margin", {10.005, 5, -1}, {10.005, 5, 6}, 7, -1, -1, ""},
      {"far beside the squares", {20, 20, -1}, {20, 20, 6}, 7, -1, -1, ""},
  };
  for (const TCase& c : cases) {
    // Old content shows that the list is replaced even when nothing is crossed.
    std::string numbers = "stale";
    EXPECT_EQ(FindObjectsCrossedBySegment(scene, 0, c.skipElement, c.skipFace, numbers, c.p1, c.p2, c.length),
              c.numbers.empty())
        << c.what;
    EXPECT_EQ(numbers, c.numbers) << c.what;
  }
}

// The constructor sets up slot 0 only, so drawing 1 does not exist.
TEST_F(FindObjectsCrossedBySegmentTest, AnAbsentDrawingCrossesNothing) {
  std::string numbers = "stale";
  EXPECT_TRUE(FindObjectsCrossedBySegment(scene, 1, -1, -1, numbers, {5, 5, -5}, {5, 5, 10}, 15));
  EXPECT_EQ(numbers, "");
}

}  // namespace
}  // namespace zo
