// Picking in selection mode on a real OpenGL context: what is entered in the
// pick table, in which order it is hit, the masks, the limits, and the state
// a pass leaves behind.

#include <gtest/gtest.h>

#include "GlSceneFixture.h"

namespace zo::test {
namespace {

class PickTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Load("plate", {ExtentsRecord({0, 0, 0}, {100, 60, 10}), LayerRecord(0, "PLATE"),
                             FaceRecord(0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0})}),
              0);
    scene.SetStandardView(0);
    RenderFully(true);
  }

  void AddPoint(const TPoint3D& p, std::int32_t type = 10, std::int32_t id = 0) {
    TPlacedElementRequest element;
    element.Type = type;
    element.Id = id;
    element.First = p;
    element.Second = p;
    element.Axis1 = {1, 0, 0};
    scene.AddPlacedElement(-1, element);
  }

  std::int32_t PickAt(const TPoint3D& p, bool& changed, std::int32_t position = 1) {
    const auto xy = PixelOf(p);
    return scene.PickAt(xy[0], xy[1], position, changed);
  }

  tj_pick Entry(std::int32_t number) const {
    tj_pick pick;
    EXPECT_TRUE(scene.GetPickEntry(number, pick));
    return pick;
  }

  // Kinds of the stored hits, in order.
  std::vector<int> HitKinds() const {
    std::vector<int> kinds;
    for (std::int32_t k = 1; k <= scene.GetPickHitCount(); ++k) kinds.push_back(Entry(scene.GetPickHit(k)).Kind);
    return kinds;
  }
};

TEST_F(PickTest, HitsFollowTheDrawingOrderAndThePreferenceTakesTheLastAdmitted) {
  const TPoint3D p{30, 20, 0};
  scene.AddNode(-1, 0, p, 0, 0, 0, nullptr);
  AddPoint(p);
  AddPoint(p);
  scene.SetPickMask(scene.GetPickMask() | PickBit(9));
  bool changed = false;
  const std::int32_t first = PickAt(p, changed);
  ASSERT_GT(first, 0);
  EXPECT_EQ(Entry(first).Kind, 7);
  EXPECT_EQ(HitKinds(), (std::vector<int>{7, 9, 1, 1}));
  // Press selection (kinds 1, 4, 7, 9): the later of two overlapping
  // elements, the one with the higher index.
  const std::int32_t chosen = scene.ChoosePickHit(658);
  ASSERT_EQ(chosen, 4);
  EXPECT_EQ(Entry(scene.GetPickHit(chosen)).Index, 1);
  EXPECT_EQ(scene.ChoosePickHit(PickBit(7) | PickBit(9)), 2);
  EXPECT_EQ(scene.ChoosePickHit(PickBit(4)), -1);
  const tj_pick box = Entry(scene.GetPickHit(2));
  EXPECT_EQ(box.Index, -1);
  EXPECT_EQ(box.SubIndex, -1);
  EXPECT_EQ(scene.DrawingOfPick(box), 0);
}

TEST_F(PickTest, MasksChooseWhatTakesPart) {
  bool changed = false;
  // The default mask (kinds 1, 4, 7) never hits faces or drawing boxes.
  EXPECT_EQ(scene.GetPickMask(), 146);
  EXPECT_EQ(PickAt({25, 45, 0}, changed), -1);
  // Faces are entered for drawings of kind 3 only, by element number.
  std::vector<TCxfRecord> records{ExtentsRecord({0, 0, 0}, {100, 60, 10}), LayerRecord(0, "SIDE"),
                                  FaceRecord(0, {0, 0, 5}, {100, 0, 5}, {100, 60, 5}, {0, 60, 5})};
  WriteCxf("side", records);
  TDrawingRequest request = RequestFor("side");
  request.Kind = 3;
  ASSERT_EQ(scene.AddDrawing(request), 1);
  scene.SetPickMask(PickBit(9) | PickBit(13) | PickBit(14));
  ASSERT_GT(PickAt({25, 45, 0}, changed), 0);
  // Boxes from the last drawing to the first, then the faces.
  EXPECT_EQ(HitKinds(), (std::vector<int>{9, 9, 13}));
  const tj_pick face = Entry(scene.GetPickHit(3));
  EXPECT_EQ(face.Index, 3);
  EXPECT_EQ(scene.DrawingOfPick(face), 1);
  EXPECT_EQ(scene.DrawingOfPick(Entry(scene.GetPickHit(1))), 1);

  // Placed elements: a segment, the points of an array, end points of
  // type 30 only for identifiers 1 or less or a highlighted drawing.
  TPlacedElementRequest segment;
  segment.Type = 20;
  segment.First = {10, 50, 0};
  segment.Second = {90, 50, 0};
  scene.AddPlacedElement(-1, segment);
  TPlacedElementRequest array = segment;
  array.First = {10, 10, 0};
  array.Second = {90, 10, 0};
  array.Count = 3;
  scene.AddPlacedElement(-1, array);
  AddPoint({70, 40, 0}, 30, 2);
  AddPoint({70, 30, 0}, 30, 1);
  scene.SetPickMask(PickBit(2) | PickBit(5));
  ASSERT_GT(PickAt({50, 50, 0}, changed), 0);
  EXPECT_EQ(HitKinds(), (std::vector<int>{2}));
  ASSERT_GT(PickAt({50, 10, 0}, changed), 0);
  const tj_pick middle = Entry(scene.GetPickHit(1));
  EXPECT_EQ(middle.Kind, 3);
  EXPECT_EQ(middle.SubIndex, 2);
  EXPECT_EQ(PickAt({70, 40, 0}, changed), -1);
  ASSERT_GT(PickAt({70, 30, 0}, changed), 0);
  EXPECT_EQ(Entry(scene.GetPickHit(1)).Index, 3);
  // 1 segment, 3 array points, the element of identifier 1.
  EXPECT_EQ(scene.PickCount(), 5);
}

TEST_F(PickTest, ChangedTellsWhetherTheItemUnderTheMouseIsAnotherOne) {
  AddPoint({20, 20, 0});
  AddPoint({80, 20, 0});
  struct Step {
    TPoint3D at;
    bool hit;
    bool changed;
  };
  for (const Step& step : {Step{{20, 20, 0}, true, true}, Step{{20, 20, 0}, true, false},
                           Step{{80, 20, 0}, true, true}, Step{{50, 50, 0}, false, true},
                           Step{{50, 50, 0}, false, false}, Step{{80, 20, 0}, true, true}}) {
    bool changed = !step.changed;
    EXPECT_EQ(PickAt(step.at, changed) > 0, step.hit) << step.at.x;
    EXPECT_EQ(changed, step.changed) << step.at.x;
  }
  bool untouched = true;
  EXPECT_EQ(scene.PickAt(10, 10, 0, untouched), -1);
  EXPECT_EQ(scene.PickAt(10, 10, kHitListSize + 1, untouched), -1);
  EXPECT_TRUE(untouched);
}

TEST_F(PickTest, PassesThatCannotRunAnswerNoHit) {
  AddPoint({20, 20, 0});
  bool changed = false;
  scene.SetModeShaded();
  EXPECT_EQ(PickAt({20, 20, 0}, changed), -1);
  scene.SetModeWire();
  {
    const TScenePaintGuard painting;
    EXPECT_EQ(PickAt({20, 20, 0}, changed), -1);
  }
  EXPECT_GT(PickAt({20, 20, 0}, changed), 0);
}

// An OpenGL error ends the pass; it still leaves render mode on and the
// matrix stacks as it found them, and the next pass works.
TEST_F(PickTest, AFailedPassLeavesOpenGlAsItFoundIt) {
  AddPoint({20, 20, 0});
  ASSERT_TRUE(gl.MakeCurrent());
  glEnable(0xFFFF);
  bool changed = false;
  EXPECT_EQ(PickAt({20, 20, 0}, changed), -1);
  EXPECT_EQ(log.LinesWith("OGL Error ").size(), 1u);
  EXPECT_FALSE(IsScenePainting());
  ASSERT_TRUE(gl.MakeCurrent());
  GLint mode = 0, projection = 0, modelView = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
  EXPECT_EQ(mode, GL_RENDER);
  EXPECT_EQ(projection, 1);
  EXPECT_EQ(modelView, 1);
  EXPECT_GT(PickAt({20, 20, 0}, changed), 0);
}

TEST_F(PickTest, TheTableHoldsFortyThousandItemsAndTheHitsTenThousandRecords) {
  for (int i = 0; i < kPickTableSize; ++i) scene.AddNode(-1, 0, {20, 20, 0}, 0, 0, 0, nullptr);
  scene.AddNode(-1, 0, {80, 40, 0}, 0, 0, 0, nullptr);
  bool changed = false;
  EXPECT_EQ(PickAt({80, 40, 0}, changed), -1);
  EXPECT_EQ(scene.PickCount(), kPickTableSize);
  // Markers come after the nodes: none is entered.
  tj_pick last;
  ASSERT_TRUE(scene.GetPickEntry(kPickTableSize, last));
  EXPECT_EQ(last.Kind, 7);
  EXPECT_EQ(last.Index, kPickTableSize - 1);
  EXPECT_GT(PickAt({20, 20, 0}, changed), 0);
  EXPECT_EQ(scene.GetPickHitCount(), kPickTableSize / 4);
  tj_pick entry;
  EXPECT_FALSE(scene.GetPickEntry(0, entry));
  EXPECT_FALSE(scene.GetPickEntry(kPickTableSize + 1, entry));
}

TEST_F(SceneTest, TheSceneBoxStartsAtZeroHeight) {
  WriteCxf("high", {ExtentsRecord({0, 0, 50}, {10, 10, 80})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("high")), 0);
  for (const auto& [p, inside] : {std::pair{TPoint3D{5, 5, 0}, true}, {TPoint3D{5, 5, -0.001}, false},
                                  {TPoint3D{10.00009, 5, 0}, true}, {TPoint3D{5, 10.0002, 0}, false},
                                  {TPoint3D{5, 5, 80}, true}, {TPoint3D{5, 5, 80.001}, false}}) {
    EXPECT_EQ(scene.InsideSceneBox(p), inside) << p.x << "," << p.y << "," << p.z;
  }
}

}  // namespace
}  // namespace zo::test
