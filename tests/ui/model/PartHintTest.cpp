// The hint of a part under the mouse, on the demo family: the views tag each
// part with its insert, whose code, catalogue description and own
// description the hint gives as the configuration has them now.

#include "ui/model/PartHint.h"

#include <gtest/gtest.h>

#include "DemoEngineFixture.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "drawing/DxfCompiler.h"
#include "scene/OJO.h"
#include "ui/model/CompositionScene.h"

namespace zo {
namespace {

class PartHintTest : public test::DemoEngineFixture {
 protected:
  // The catalogue's body descriptions, as the main window binds them.
  void SetUp() override {
    DemoEngineFixture::SetUp();
    ASSERT_TRUE(Cmdb_OpenTable(*headless_.Layer(), bodies_, "ZUZEZOV", "CORPI.DB", false, ""));
    Engine().Catalogue.Bodies = bodies_.get();
  }
  // The hint of the scene's drawing `d`, found through its tag as a hover finds it.
  std::string HintOfDrawing(std::int32_t d, std::int32_t language) {
    return PartHint(Engine(), scene_.GetDrawingTag(d), language);
  }
  void Rebuild() {
    std::vector<bool> angleActive;
    RebuildGlobalScene(Engine(), scene_, (Work() / "Drawings").string() + "/", angleActive);
  }

  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  std::unique_ptr<TR8Table> bodies_;
};

TEST_F(PartHintTest, CodeCatalogueDescriptionAndTheDescriptorsWords) {
  Rebuild();
  ASSERT_GT(scene_.DrawingCount(), 0);
  // The first part is the profile of the first module: ZO50, 1,120 mm.
  EXPECT_EQ(HintOfDrawing(0, 2), "ZP50112 : Zo 50 - Profile 1120 mm : Profilo, modulo 1");
  EXPECT_EQ(HintOfDrawing(0, 1), "ZP50112 : Zo 50 - Profilo 1120 mm : Profilo, modulo 1");
  // The hint follows the configuration: the same part of another profile.
  Set("LINEA", "ZO70");
  Rebuild();
  EXPECT_EQ(HintOfDrawing(0, 2), "ZP70112 : Zo 70 - Profile 1120 mm : Profilo, modulo 1");
}

TEST_F(PartHintTest, NoHintOutsideTheDescriptor) {
  for (const std::int32_t tag : {-1, 0, 10000}) EXPECT_EQ(PartHint(Engine(), tag, 2), "") << tag;
  TConfigEngine empty;
  EXPECT_EQ(PartHint(empty, 1, 2), "");
}

}  // namespace
}  // namespace zo
