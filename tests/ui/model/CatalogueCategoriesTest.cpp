// The category tests on the catalogue's selection and the insertion markers
// they place after a global rebuild of the demo family: a product under an
// in-ground or recessed category takes marker 1 as its origin, one under a
// ground-level category stands its markers just above the floor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/modules/Texts.h"
#include "config/MenuTree.h"
#include "drawing/DxfCompiler.h"
#include "scene/OJO.h"
#include "ui/model/CatalogueCategories.h"
#include "ui/model/CompositionViews.h"

namespace zo {
namespace {

class CatalogueCategoriesTest : public test::DemoEngineFixture {
 protected:
  // The categories from the root down, then the product row and one of its
  // attribute nodes, which is selected as the start-up search selects it.
  void SelectProductUnder(const std::vector<std::string>& categories) {
    tree_.Clear();
    TMenuNode* parent = nullptr;
    for (const std::string& category : categories) parent = &tree_.Add(parent, category, {});
    TAttribFamiglie row;
    row.Aggregate = "ZO";
    TMenuNode& product = tree_.Add(parent, "Configuratore ZO", row);
    TAttribFamiglie attribute;
    attribute.Attrib = 2;
    attribute.Aggregate = "ZO";
    tree_.Selected = &tree_.Add(&product, "Profilo (ZO50)", attribute);
  }
  void SetInsertedAtGround(bool atGround) { Engine().Tables().Header.InsPointType = atGround ? 1 : 0; }

  TMenuTree tree_;
};

TEST_F(CatalogueCategoriesTest, AMarkedCategoryIsNamedOnTheWayUpOrInsertedAtGroundOrHasABody45) {
  struct Case {
    std::vector<std::string> Categories;  // none: no selection
    bool AtGround;
    std::string MainBodyCode;
    bool Marked;
  };
  const std::string inGround = TextById(90787), driveOver = TextById(70491), groundLevel = TextById(70406);
  ASSERT_FALSE(inGround.empty()) << "the demo's text table names the categories";
  const Case cases[] = {
      {{inGround}, false, "ZO50", true},
      {{driveOver, "Sistemi"}, false, "ZO50", true},  // any level above the product
      {{"Sistemi", inGround}, false, "ZO50", true},
      {{"Sistemi"}, false, "ZO50", false},
      {{groundLevel}, false, "ZO50", false},  // ground level is not marked
      {{inGround + " "}, false, "ZO50", false},  // the name must be equal
      {{"Sistemi"}, true, "ZO50", true},  // a descriptor inserted at the ground
      {{"Sistemi"}, false, "4510", true},  // a body of the 45 series
      {{"Sistemi"}, false, "1450", false},
      {{}, true, "ZO50", false},  // inserted at the ground, but nothing selected
      {{}, false, "4510", true},
  };
  for (const Case& c : cases) {
    if (c.Categories.empty()) {
      tree_.Clear();
    } else {
      SelectProductUnder(c.Categories);
    }
    SetInsertedAtGround(c.AtGround);
    EXPECT_EQ(IsMarkedCategorySelected(tree_, Engine(), c.MainBodyCode), c.Marked)
        << (c.Categories.empty() ? "(none)" : c.Categories.front()) << " ground " << c.AtGround << " body "
        << c.MainBodyCode;
  }
}

TEST_F(CatalogueCategoriesTest, GroundLevelAndLowFloorCategoriesAreNamedOnTheWayUp) {
  struct Case {
    std::vector<std::string> Categories;
    bool GroundLevel;
    bool LowFloor;
  };
  const std::string bollards = TextById(70400), gardenPosts = TextById(90763);
  const Case cases[] = {
      {{bollards}, true, false},
      {{"Sistemi", gardenPosts}, true, false},
      {{bollards, "Trimmer"}, true, true},
      {{"Minimal"}, false, true},
      {{"Frame", "Sistemi"}, false, true},
      {{"trimmer"}, false, false},  // names are compared with their case
      {{"Sistemi", TextById(90787)}, false, false},
  };
  for (const Case& c : cases) {
    SelectProductUnder(c.Categories);
    EXPECT_EQ(IsGroundLevelCategory(tree_), c.GroundLevel) << c.Categories.back();
    EXPECT_EQ(IsLowFloorCategory(tree_), c.LowFloor) << c.Categories.back();
  }
  tree_.Clear();
  EXPECT_FALSE(IsGroundLevelCategory(tree_));
  EXPECT_FALSE(IsLowFloorCategory(tree_));
}

TEST_F(CatalogueCategoriesTest, AfterAGlobalRebuildTheCategoryPlacesAndSelectsTheMarkers) {
  TDxfCompiler compiler{(Work() / "Temp").string() + "/"};
  TOJO scene{compiler, nullptr};
  scene.AttachGlPanel(nullptr, {}, 400, 300, false);
  TCompositionViews views{Engine(), (Work() / "Drawings").string() + "/", (Work() / "Lds").string() + "/"};
  TSceneExtents extents;

  struct Case {
    std::vector<std::string> Categories;
    std::int32_t Selected;
    std::optional<double> HeightAboveLowest;  // every marker's; none: the markers' own
    std::optional<double> Height;
  };
  const Case cases[] = {
      {{"Sistemi"}, 0, 0.0, std::nullopt},
      {{TextById(90788)}, 1, 0.0, std::nullopt},
      {{TextById(70402)}, 5, 20.0, std::nullopt},
      {{TextById(70402), "Frame"}, 5, std::nullopt, 10.0},  // a low floor lies at -10
  };
  for (const Case& c : cases) {
    ASSERT_GT(views.RebuildGlobal(scene).Drawings, 0);
    ASSERT_TRUE(scene.GetSceneExtents(extents));
    SelectProductUnder(c.Categories);
    PlaceCategoryMarkers(scene, tree_, Engine(), views.MainBodyCode);
    EXPECT_EQ(scene.GetSelectedMarker(), c.Selected) << c.Categories.front();
    for (std::int32_t m = 1; m <= kSceneMarkerCount; ++m) {
      tj_marker marker;
      ASSERT_TRUE(scene.GetMarker(m, marker));
      const double expected = c.Height ? *c.Height : extents.Min.z + *c.HeightAboveLowest;
      EXPECT_DOUBLE_EQ(marker.Position.z, expected) << c.Categories.front() << " marker " << m;
    }
  }

  // An empty scene has no extents to stand the markers on, nor markers to select.
  scene.ClearScene();
  SelectProductUnder({TextById(70402)});
  PlaceCategoryMarkers(scene, tree_, Engine(), "4510");
  EXPECT_EQ(scene.GetSelectedMarker(), 0);
}

}  // namespace
}  // namespace zo
