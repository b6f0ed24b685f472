// The views' scenes built from the demo family's configurations on a fresh
// demo workspace: which parts and sources each holds and where, a missing
// drawing, the side view; and the rendered luminaire in its finish.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "TempFolder.h"
#include "config/ProgramRun.h"
#include "drawing/DxfCompiler.h"
#include "scene/OJO.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/model/CompositionScene.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class CompositionSceneTest : public test::DemoEngineFixture {
 protected:
  std::string Drawings() const { return (Work() / "Drawings").string() + "/"; }

  // Where the active sources stand in the scene; the scene holds one node for each.
  std::vector<TPoint3D> Sources() {
    std::vector<TPoint3D> sources;
    const TLdsTables& tables = Engine().Tables();
    for (int s = 1; s < tables.Counts.NextSource; ++s)
      if (tables.Source(s).Active) sources.push_back(tables.Source(s).WorldPosition);
    EXPECT_EQ(scene_.NodeCount(), static_cast<std::int32_t>(sources.size()));
    return sources;
  }

  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  std::vector<bool> angleActive_;
};

TEST_F(CompositionSceneTest, TheGlobalViewHoldsEveryPartAndASourcePerModule) {
  // 1,120 mm suspended: profile, optic and board of one module, two end caps, two cables.
  TSceneRebuild built = RebuildGlobalScene(Engine(), scene_, Drawings(), angleActive_);
  EXPECT_EQ(built.Drawings, 7);
  EXPECT_EQ(built.FirstDrawing, 0);
  EXPECT_TRUE(built.Missing.empty());
  EXPECT_EQ(Sources(), (std::vector<TPoint3D>{{560, 0, 0}}));  // the middle of the module
  ASSERT_EQ(angleActive_.size(), 2u);
  EXPECT_TRUE(angleActive_[1]) << "the tilt turns the profile";

  // 3,000 mm on the wall: modules of 1,120, 1,400 and 560, two brackets, no cables.
  Set("MONTAGGIO", "PARETE");
  Set("LUNGHEZZA", "3000");
  built = RebuildGlobalScene(Engine(), scene_, Drawings(), angleActive_);
  EXPECT_EQ(built.Drawings, 13);
  EXPECT_EQ(Sources(), (std::vector<TPoint3D>{{560, 0, 0}, {1820, 0, 0}, {2800, 0, 0}}));
}

TEST_F(CompositionSceneTest, AMissingDrawingIsReportedAndTheRestIsBuilt) {
  fs::remove(Work() / "Drawings" / "ZO50_CAP.dxf");
  const TSceneRebuild built = RebuildGlobalScene(Engine(), scene_, Drawings(), angleActive_);
  EXPECT_EQ(built.Drawings, 5);
  EXPECT_EQ(built.Missing, (std::vector<std::string>{"ZO50_CAP.DXF", "ZO50_CAP.DXF"}));
  EXPECT_EQ(Sources().size(), 1u);
}

TEST_F(CompositionSceneTest, TheSideViewShowsItsSideWithTheSourcesOfTheLastGlobalRebuild) {
  RebuildGlobalScene(Engine(), scene_, Drawings(), angleActive_);
  TOJO side(compiler_, nullptr);
  EXPECT_EQ(RebuildSideScene(Engine(), side, Drawings(), 1).Drawings, 7);
  EXPECT_EQ(side.NodeCount(), 1);
  EXPECT_EQ(RebuildSideScene(Engine(), side, Drawings(), 2).Drawings, 0) << "a linear luminaire has one side";
  EXPECT_EQ(RebuildSideScene(Engine(), side, Drawings(), 0).Drawings, 7) << "side 0 shows every part";
}

// A fresh demo workspace for the drivers, with its ODBC file in the test's folder.
fs::path DriverWorkspace(const test::TempFolder& folder) {
  setenv("ODBCINI", (folder.path() / "odbc.ini").c_str(), 1);
  const fs::path work = folder.path() / "work";
  CreateDemoWorkspace(work, std::nullopt);
  return work;
}

// A launcher that starts the driver with `folder` read-only: a read-only
// mount for root, whom permissions do not stop; no write permission for others.
std::string ReadOnlyLauncher(const fs::path& folder) {
  if (geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return {};
  }
  const std::string quoted = "\"" + folder.string() + "\"";
  return "unshare -m sh -c 'mount --bind -o ro " + quoted + " " + quoted + " && exec \"$0\" \"$@\"'";
}

TEST(ZoLuminaire, RendersTheLuminaireInItsFinish) {
  test::TempFolder folder;
  const fs::path work = DriverWorkspace(folder);
  const fs::path picture = folder.path() / "bronze.png";
  const test::TRun run =
      test::RunProgram(folder, "zo-luminaire",
                       "--working '" + work.string() + "' ZO FINITURA=029 --preset 1 --size 400x300 '" +
                           picture.string() + "'");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, "rendered 400x300 drawings=7 sources=1 missing=0\n");
  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_FALSE(image.isNull());
  // Bronze is red over green over blue; the background is a neutral grey.
  int bronze = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      bronze += c.red() > c.green() + 20 && c.green() > c.blue() + 10;
    }
  EXPECT_GT(bronze, 200);
  const QColor corner = image.pixelColor(2, 2);
  EXPECT_LE(std::abs(corner.red() - corner.blue()), 4) << "the background stays grey";
}

// A value the engine refuses ends the run with attribute, value and reason:
// never a picture of the configuration without it. The panel refuses the
// same values: a length beyond its limits or no whole number, a word for none
// the list lacks, an optic for walls set while the mounting is suspended.
TEST(ZoLuminaire, AValueTheEngineRefusesEndsTheRun) {
  test::TempFolder folder;
  const fs::path work = DriverWorkspace(folder);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TESTATE=FOO", "TESTATE FOO: is not one of its values"},
      {"FOO=1", "FOO 1: names no attribute"},
      {"LUNGHEZZA=1e400", "LUNGHEZZA 1e400: is not a whole number"},
      {"LUNGHEZZA=-1e400", "LUNGHEZZA -1e400: is not a whole number"},
      {"LUNGHEZZA=1E400", "LUNGHEZZA 1E400: is not a whole number"},
      {"LUNGHEZZA=1200.5", "LUNGHEZZA 1200.5: is not a whole number"},
      {"LUNGHEZZA=2.000", "LUNGHEZZA 2.000: is not a whole number"},
      {"LUNGHEZZA=abc", "LUNGHEZZA abc: is not a whole number"},
      {"LUNGHEZZA=2240abc", "LUNGHEZZA 2240abc: is not a whole number"},
      // The rules of ZO50 limit the length to its four longest modules.
      {"LUNGHEZZA=99999", "LUNGHEZZA 99999: is above the maximum 4480"},
      {"LUNGHEZZA=559", "LUNGHEZZA 559: is below the minimum 560"},
      {"OTTICA=WW MONTAGGIO=PARETE", "OTTICA WW: is not allowed"},
      {"MONTAGGIO=DUMMY", "MONTAGGIO DUMMY: is not one of its values"},
      {"SORGENTE=DUMMY", "SORGENTE DUMMY: is not one of its values"},
      {"LINEA=NESSUNO", "LINEA NESSUNO: is not one of its values"},
  };
  const fs::path picture = folder.path() / "refused.png";
  for (const auto& [assignment, message] : cases) {
    SCOPED_TRACE(assignment);
    const test::TRun run = test::RunProgram(
        folder, "zo-luminaire", "--working '" + work.string() + "' ZO " + assignment + " '" + picture.string() + "'");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("zo-luminaire: " + message), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(picture));
  }
}

// A drawings folder that takes no file, as a read-only share, and parts not
// compiled yet: the views show every part as from a writable folder.
TEST(ZoLuminaire, AReadOnlyDrawingsFolderShowsEveryPart) {
  if (geteuid() == 0 && std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "this root account may not mount; a read-only folder cannot be made";
  test::TempFolder folder;
  const fs::path work = DriverWorkspace(folder);
  const std::string arguments = "--working '" + work.string() + "' ZO --size 320x240 ";
  const fs::path drawings = work / "Drawings";
  const test::TRun readOnly =
      test::RunProgram(folder, "zo-luminaire", arguments + "read-only.png", "", ReadOnlyLauncher(drawings));
  fs::permissions(drawings, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(readOnly.Exit, 0) << readOnly.Err;
  EXPECT_EQ(readOnly.Out, "rendered 320x240 drawings=7 sources=1 missing=0\n");
  for (const auto& entry : fs::directory_iterator(drawings))
    EXPECT_NE(entry.path().extension(), ".cxf") << "nothing is written into the read-only folder";

  const test::TRun writable = test::RunProgram(folder, "zo-luminaire", arguments + "writable.png");
  ASSERT_EQ(writable.Exit, 0) << writable.Err;
  // Relative pictures are the caller's, not the working folder's.
  const QImage shown((folder.path() / "read-only.png").c_str());
  const QImage expected((folder.path() / "writable.png").c_str());
  ASSERT_FALSE(expected.isNull());
  EXPECT_TRUE(shown == expected) << "a part is missing from the read-only folder's picture";
}

// A failed compile is a missing part: said, never shown as an empty one.
TEST_F(CompositionSceneTest, ADrawingThatDoesNotCompileIsReported) {
  std::ofstream(Work() / "Drawings" / "ZO50_CAP.dxf", std::ios::trunc) << "0\nSECTION\n2\nENTITIES\n0\nBOGUS";
  const TSceneRebuild built = RebuildGlobalScene(Engine(), scene_, Drawings(), angleActive_);
  EXPECT_EQ(built.Missing, (std::vector<std::string>{"ZO50_CAP.DXF", "ZO50_CAP.DXF"}));
  EXPECT_EQ(built.Drawings, 5);
}

}  // namespace
}  // namespace zo
