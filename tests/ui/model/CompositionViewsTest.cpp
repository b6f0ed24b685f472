// What a rebuild of the main window's views refreshes besides the scenes,
// on the demo family: the codes of the configuration, the angles acting on
// it and its summary; a cleared descriptor empties them; when the export
// commands may be offered.

#include <gtest/gtest.h>

#include <string>

#include "DemoEngineFixture.h"
#include "drawing/DxfCompiler.h"
#include "scene/OJO.h"
#include "ui/model/CompositionViews.h"

namespace zo {
namespace {

class CompositionViewsTest : public test::DemoEngineFixture {
 protected:
  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  TCompositionViews views_{Engine(), (Work() / "Drawings").string() + "/", (Work() / "Lds").string() + "/"};
};

TEST_F(CompositionViewsTest, AGlobalRebuildRefreshesTheCodesAnglesAndSummaryOfTheConfigurationShown) {
  TSceneRebuild built = views_.RebuildGlobal(scene_);
  EXPECT_EQ(built.Drawings, 7);
  // ZO is rule-based: its main code is the profile and it has no body or lamp code.
  EXPECT_EQ(views_.MainBodyCode, "ZO50");
  EXPECT_EQ(views_.SecondBodyCode, "");
  EXPECT_EQ(views_.LampCode, "");
  EXPECT_EQ(views_.MainAttribValue, "ZO50");
  ASSERT_EQ(views_.AngleActive.size(), 2u);
  EXPECT_TRUE(views_.AngleActive[1]);
  EXPECT_FALSE(views_.Summary.empty());

  Set("LINEA", "ZO70");
  views_.RebuildGlobal(scene_);
  EXPECT_EQ(views_.MainBodyCode, "ZO70");
  EXPECT_EQ(views_.MainAttribValue, "ZO70");

  // A search without a hit leaves no descriptor: both views and the codes go empty.
  Engine().Tables().Header.Name.clear();
  built = views_.RebuildGlobal(scene_);
  EXPECT_EQ(built.Drawings, 0);
  EXPECT_EQ(scene_.DrawingCount(), 0);
  EXPECT_EQ(views_.MainBodyCode, "");
  EXPECT_EQ(views_.MainAttribValue, "");
  EXPECT_TRUE(views_.Summary.empty());
  EXPECT_EQ(views_.RebuildSide(scene_).Drawings, 0);
}

TEST_F(CompositionViewsTest, TheSideViewShowsTheCurrentSideOrEverySideForNone) {
  views_.RebuildGlobal(scene_);
  views_.CurrentSide = 0;
  EXPECT_EQ(views_.RebuildSide(scene_).Drawings, 7);
  // The straight luminaire stands on side 1 alone.
  views_.CurrentSide = 1;
  EXPECT_EQ(views_.RebuildSide(scene_).Drawings, 7);
  views_.CurrentSide = 2;
  EXPECT_EQ(views_.RebuildSide(scene_).Drawings, 0);
  EXPECT_EQ(TCompositionViews::SidePreset(2), 21);
  EXPECT_EQ(TCompositionViews::SidePreset(4), 21);
  EXPECT_EQ(TCompositionViews::SidePreset(1), 0);
  EXPECT_EQ(TCompositionViews::SidePreset(0), 0);
}

TEST_F(CompositionViewsTest, ExportCommandsAreOfferedOnlyForAnUpToDateConfigurationWithoutErrors) {
  EXPECT_TRUE(views_.ExportAllowed(false));
  EXPECT_FALSE(views_.ExportAllowed(true)) << "a redraw is pending";
  Engine().ConfErrorFlag = true;
  EXPECT_FALSE(views_.ExportAllowed(false));
  Engine().ConfErrorFlag = false;
  Engine().Tables().Header.Name.clear();
  EXPECT_FALSE(views_.ExportAllowed(false)) << "no product loaded";
}

}  // namespace
}  // namespace zo
