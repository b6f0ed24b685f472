/*
 * Tests the set-up and release of a compile view, and the header reader that can supply its box.
 * Each view test calls Define, which fills the fixture's view from two corners or from a drawing
 * file, and then checks the centre, the eye and the state. Work files go into the fixture's
 * temporary folder, so a test can see them appear and vanish there. The last test calls the header
 * reader directly, including the cases in which it must refuse.
 */
#include "drawing/CompileView.h"

#include <gtest/gtest.h>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "drawing/DxfReadHeaderExtents.h"
#include "drawing/UpperCasePath.h"

namespace zo {
namespace {

class CompileViewTest : public ::testing::Test {
 protected:
  CompileViewTest() { view.TemporaryFolder = folder.path().string() + "/"; }

  // Varies the box, the two angles in degrees and the file; everything else stays fixed. The 1e9
  // is the distance from the centre to the eye, as the first test's Eye shows.
  bool Define(const TPoint3D& low, const TPoint3D& high, double theta = 0, double phi = 0,
              const std::filesystem::path& file = {}) {
    return DefinisciProiezioneProspettica("DUMMY-VIEW", file, low, high, 0, 0, 1000, 1000, theta, phi, 1e9, 7, "",
                                          view);
  }

  test::TempFolder folder;
  test::LogCapture log;
  TCompileView view;
};

TEST_F(CompileViewTest, TheCompileViewLooksAlongZWithItsWorkFile) {
  ASSERT_TRUE(Define({0, 0, 0}, {1000, 1000, 1000}));
  // The ten characters of DUMMY-VIEW are cut to eight, and the work files take the shortened name.
  EXPECT_EQ(view.Name, "DUMMY-VI");
  EXPECT_EQ(view.Kind, 0);  // 1e9 is no farther than 2147483647
  EXPECT_EQ(view.Theta, 0.0);
  EXPECT_EQ(view.State, TCompileView::Defined);
  EXPECT_EQ(view.Centre, (TPoint3D{500, 500, 500}));
  // With both angles zero the eye lies straight above the centre along z.
  EXPECT_EQ(view.Eye, (TPoint3D{500, 500, 500 + 1e9}));
  EXPECT_GT(view.Scale, 0);
  EXPECT_EQ(view.WorkBuffer.size(), 16000u);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "DUMMY-VI.TMP"));
  // Put there by hand so that the release has a second work file to delete.
  test::WriteTextFile(folder.path() / "DUMMY-VI.HLR", "x");
  ReleaseView(view);
  EXPECT_EQ(view.State, TCompileView::Released);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "DUMMY-VI.TMP"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "DUMMY-VI.HLR"));
}

// A refused box must leave nothing behind: the state stays Released and no work file remains.
TEST_F(CompileViewTest, ABoxThatProjectsToAPointCannotBeShown) {
  EXPECT_FALSE(Define({5, 5, 5}, {5, 5, 5}));
  EXPECT_EQ(view.State, TCompileView::Released);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "DUMMY-VI.TMP"));
}

TEST_F(CompileViewTest, AFileGivesItsHeaderExtentsAsTheBox) {
  const auto dxf = test::WriteTextFile(folder.path() / "part.dxf",
                                       test::DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"},
                                                      {20, "0"}, {9, "$EXTMAX"}, {10, "30"}, {20, "50"},
                                                      {0, "ENDSEC"}}));
  ASSERT_TRUE(Define({}, {}, 0, 0, dxf));
  // The header gives no z, yet the centre is at z = 25: the depth follows the larger side, 50, and
  // not the flat zero.
  EXPECT_EQ(view.Centre, (TPoint3D{15, 25, 25}));
  // A missing file does not fail the call. The zero corners passed here would be refused as a
  // point, so a default box centred on 50 takes their place. The view is also defined again
  // without a release in between.
  ASSERT_TRUE(Define({}, {}, 0, 0, folder.path() / "missing.dxf"));
  EXPECT_EQ(view.Centre, (TPoint3D{50, 50, 50}));
}

TEST_F(CompileViewTest, ATiltedViewIsNoPlanView) {
  ASSERT_TRUE(Define({0, 0, 0}, {10, 10, 10}, 60, 30));
  // 60 degrees is π/3 in radians, and the z of the unit direction is cos 60° = 0.5.
  EXPECT_NEAR(view.Theta, 1.0471975511965976, 1e-15);
  EXPECT_NEAR(view.Direction.z, 0.5, 1e-15);
}

TEST(DxfReadHeaderExtents, ReadsBothCornersButNotTheDrawingBeingCompiled) {
  test::TempFolder folder;
  const auto dxf = test::WriteTextFile(folder.path() / "part.dxf",
                                       test::DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"},
                                                      {20, "0"}, {30, "0"}, {9, "$EXTMAX"}, {10, "30"}, {20, "50"},
                                                      {30, "0"}, {0, "ENDSEC"}}));
  TDxfHeaderExtents extents;
  // Only part.dxf exists, so success shows that the extension of the given path is replaced.
  ASSERT_TRUE(DxfReadHeaderExtents(folder.path() / "part.DWG", "", extents));
  EXPECT_EQ(extents.MaxX, 30.0);
  EXPECT_EQ(extents.Size, 50.0);
  TDxfHeaderExtents refused;
  // The same file is readable above but refused here, because the second argument names it as the
  // drawing being compiled, in upper case.
  EXPECT_FALSE(DxfReadHeaderExtents(dxf, UpperCasePath(dxf), refused));
  // ENDSEC comes before $EXTMAX, so the second corner lies outside the header section and does not
  // count.
  test::WriteTextFile(dxf, test::DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "1"}, {20, "1"},
                                          {0, "ENDSEC"}, {9, "$EXTMAX"}, {10, "5"}, {20, "5"}}));
  TDxfHeaderExtents half;
  EXPECT_FALSE(DxfReadHeaderExtents(dxf, "", half));
  // A failed read still leaves what it found in the result, so a caller must go by the return
  // value.
  EXPECT_EQ(half.MinX, 1.0);
  EXPECT_EQ(half.Size, -1.0);  // measured on what was found
}

}  // namespace
}  // namespace zo
