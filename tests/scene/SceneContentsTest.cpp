/*
 * Checks how a scene handles what is put into it beside its drawings: placed elements, hooks,
 * nodes, markers and the selection that moves among them. GoogleTest builds a new SceneTest for
 * each test, so indices start from 0 again. Order matters in several tests, because adding an
 * element, loading a drawing and running a visibility pass each settle state from what the scene
 * holds at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"

namespace zo::test {
namespace {

void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A count or spacing of 0 stands for not given and leaves the scene to derive it from the length.
// Fields not set here keep the request's defaults, so tests override axes, type or hook
// afterwards.
TPlacedElementRequest Segment(const TPoint3D& first, const TPoint3D& second, std::int32_t count = 0,
                           double spacing = 0) {
  TPlacedElementRequest request;
  request.First = first;
  request.Second = second;
  request.Count = count;
  request.Spacing = spacing;
  return request;
}

TEST_F(SceneTest, PlacedElementsCompleteTheirGeometry) {
  struct Case {
    const char* what;
    TPlacedElementRequest request;
    TPoint3D direction;
    double length;
    std::int32_t count;
    double spacing;
  };
  // A count includes both ends: 5 elements over 1000 leave 4 gaps of 250, and a spacing of 300
  // fits 3 whole gaps into 1000, hence 4 elements. Equal points have no direction, so the element
  // gets Z, and a single element has no gap to derive a spacing from.
  const Case cases[] = {
      {"count gives the spacing", Segment({0, 0, 0}, {1000, 0, 0}, 5, 0), {1, 0, 0}, 1000, 5, 250},
      {"spacing gives the count", Segment({0, 0, 0}, {0, 1000, 0}, 0, 300), {0, 1, 0}, 1000, 4, 300},
      {"an exact fit counts both ends", Segment({0, 0, 0}, {0, 0, 900}, 0, 300), {0, 0, 1}, 900, 4, 300},
      {"both given are kept", Segment({0, 0, 0}, {3, 4, 0}, 2, 7), {0.6, 0.8, 0}, 5, 2, 7},
      {"equal points", Segment({5, 5, 5}, {5, 5, 5}, 1, 0), {0, 0, 1}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Index -1 appends; the cases share one scene, so the element just added is the last one.
    scene.AddPlacedElement(-1, c.request);
    const tj_placed& element = *scene.PlacedElementAt(scene.PlacedElementCount() - 1);
    ExpectPoint(element.Direction, c.direction);
    EXPECT_DOUBLE_EQ(element.Length, c.length);
    EXPECT_EQ(element.Count, c.count);
    EXPECT_DOUBLE_EQ(element.Spacing, c.spacing);
    EXPECT_TRUE(element.Shown);
    EXPECT_FALSE(element.Hidden);
  }
}

TEST_F(SceneTest, PlacedElementsArePlacedByTheirTwoMatrices) {
  TPlacedElementRequest request = Segment({0, 0, 0}, {3, 4, 0});
  TranslationMatrix({10, 20, 30}, request.PointMatrix);
  RotationMatrixZ(request.AxisMatrix, 90);
  request.Axis1 = {1, 0, 0};
  // This axis has length 2 but is stored with length 1: turned by 90 degrees it becomes (-1, 0,
  // 0).
  request.Axis2 = {0, 2, 0};
  scene.AddPlacedElement(-1, request);
  // Null axes fall back to Z and Y; the third axis is first x second.
  scene.AddPlacedElement(-1, Segment({0, 0, 0}, {1, 0, 0}));

  const tj_placed& placed = *scene.PlacedElementAt(0);
  ExpectPoint(placed.First, {10, 20, 30});
  ExpectPoint(placed.Second, {13, 24, 30});
  ExpectPoint(placed.Direction, {0.6, 0.8, 0});
  ExpectPoint(placed.Axis1, {0, 1, 0}, 1e-12);
  ExpectPoint(placed.Axis2, {-1, 0, 0}, 1e-12);
  ExpectPoint(placed.Axis3, {0, 0, 1}, 1e-12);
  const tj_placed& fallback = *scene.PlacedElementAt(1);
  ExpectPoint(fallback.Axis1, {0, 0, 1});
  ExpectPoint(fallback.Axis2, {0, 1, 0});
  ExpectPoint(fallback.Axis3, {-1, 0, 0});
}

// Scene box 0..100 x 0..100 x 0..10; the element's second point gives a step
// of 20 along -Y and 10 along X. The target lies far towards -X -Y, a Y step
// gains more than an X step, and six steps allow two Y steps before leaving
// the box: (50, 50) ends at (10, 10).
TEST_F(SceneTest, ASearchingElementWalksToTheBoxCornerNearestItsTarget) {
  WriteCxf("box", {ExtentsRecord({0, 0, 0}, {100, 100, 10})});
  // The box has to be loaded first, because the walk runs inside AddPlacedElement and is bounded
  // by the extents known by then.
  ASSERT_EQ(scene.AddDrawing(RequestFor("box")), 0);
  // For this type the second point holds step sizes, not an end point: x = 20 becomes Spacing and
  // y = 10 becomes SecondDistance.
  TPlacedElementRequest request = Segment({50, 50, 0}, {20, 10, 0});
  request.Type = 40;
  request.Axis1 = {1, 0, 0};
  request.Axis2 = {0, 1, 0};
  scene.AddPlacedElement(-1, request);
  const tj_placed& element = *scene.PlacedElementAt(0);
  EXPECT_DOUBLE_EQ(element.Spacing, 20);
  EXPECT_DOUBLE_EQ(element.SecondDistance, 10);
  // Two steps of 20 bring y from 50 to 10, and a third would leave the box at -10. The other four
  // steps of 10 bring x from 50 to 10.
  ExpectPoint(element.First, {10, 10, 0});
}

TEST_F(SceneTest, HooksHideTheirElementsUntilTheNextVisibilityPass) {
  struct TwoHooks : TDrawingOwner {
    std::int32_t added = -1;
    void DrawingAdded(std::int32_t index) override { added = index; }
    std::optional<std::pair<std::int32_t, std::int32_t>> HiddenHooks() const override { return {{2, 500}}; }
  } owner;
  // Elements 0 to 4 get these hooks in this order, with ids 100, 102, 600, 601 and 107. The flag
  // lists below follow the same order.
  for (const std::int32_t hook : {0, 2, 500, 501, 7}) {
    TPlacedElementRequest request = Segment({0, 0, 0}, {1, 0, 0});
    request.Hook = hook;
    request.Id = 100 + hook;
    request.Type = hook == 7 ? 20 : 0;
    scene.AddPlacedElement(-1, request);
  }
  // Hook 500 is found but 501 is not, although element 3 was added with it: 501 lies past the
  // hooks that can be looked up or hidden.
  EXPECT_EQ(scene.HookElement(2), 1);
  EXPECT_EQ(scene.HookElement(500), 2);
  EXPECT_EQ(scene.HookElement(1), -1);
  EXPECT_EQ(scene.HookElement(501), -1);

  scene.SetHookHidden(501, true);
  scene.SetHookHidden(7, true);  // type 20 is never hidden
  scene.SetHookHidden(2, true);
  auto hidden = [this] {
    std::vector<bool> flags;
    for (std::int32_t i = 0; i < scene.PlacedElementCount(); ++i) flags.push_back(scene.PlacedElementAt(i)->Hidden);
    return flags;
  };
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true, false, false, false}));
  // The pass rebuilds the flags from what the drawings' owners report. With no drawing loaded
  // nothing keeps hook 2 hidden, so the flag set by hand is dropped.
  scene.ApplyHookVisibility();
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false, false, false}));

  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
  TDrawingRequest request = RequestFor("part");
  request.Owner = &owner;
  ASSERT_EQ(scene.AddDrawing(request), 0);
  EXPECT_EQ(owner.added, 0);
  scene.ApplyHookVisibility();
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true, true, false, false}));

  // The filter takes element ids, not indices: 100 and 107 are elements 0 and 4. Its result goes
  // to Shown, which is kept apart from Hidden.
  const std::int32_t ids[] = {100, 107};
  scene.SetVisibilityFilter(ids);
  scene.ApplyHookVisibility();
  std::vector<bool> shown;
  for (std::int32_t i = 0; i < scene.PlacedElementCount(); ++i) shown.push_back(scene.PlacedElementAt(i)->Shown);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true}));

  scene.ClearScene();
  EXPECT_EQ(scene.HookElement(2), -1);
}

// Elements added before a drawing is loaded are tied to the faces they lie
// on (body.dxf placed as in the loading test: the plate is face 1 in z = 0,
// the side face 2 in y = 2000).
TEST_F(SceneTest, PlacedElementsAreTiedToTheFacesTheyLieOn) {
  CopyFixture("body.dxf");
  struct Case {
    TPoint3D point;
    TPoint3D axis;
    std::int32_t face;
    bool linked;
  };
  // The placed plate covers x from 950 to 1000 and y from 2000 to 2100, so (975, 2050) is its
  // middle and x = 900 lies beside it. Faces count from 1, and 0 means none.
  const Case cases[] = {
      {{975, 2050, 0}, {0, 0, 1}, 1, true},        // on the plate, along its normal
      {{975, 2050, 0}, {0, 0, -1}, 1, true},       // the opposite normal counts
      {{980, 2000, 10}, {0, -1, 0}, 2, true},      // on the side face
      {{975, 2050, 0.001}, {0, 0, 1}, 0, false},   // above the plate
      {{975, 2050, 0}, {1, 0, 0}, 0, false},       // across the plate
      {{900, 2050, 0}, {0, 0, 1}, 0, false},       // beside the plate
  };
  for (const Case& c : cases) {
    TPlacedElementRequest request = Segment(c.point, c.point);
    request.Axis1 = c.axis;
    scene.AddPlacedElement(-1, request);
  }
  TDrawingRequest request = RequestFor("body");
  request.Placement = TurnAndMove(90, {1000, 2000, 0});
  ASSERT_EQ(scene.AddDrawing(request), 0);
  MakeUsable();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scene.PlacedElementAt(static_cast<std::int32_t>(i))->Face, cases[i].face);
    EXPECT_EQ(scene.PlacedElementDrawing(static_cast<std::int32_t>(i)), cases[i].linked ? 0 : -1);
  }
  TPoint3D first, second, axis1, axis2;
  // Differs from 0 as well, so that an untouched output can be told from a written "no face".
  std::int32_t face = -9;
  ASSERT_TRUE(scene.GetPlacedElementGeometry(3, first, second, axis1, axis2, face));
  EXPECT_EQ(face, -9);  // no face leaves the output alone
  ASSERT_TRUE(scene.GetPlacedElementGeometry(2, first, second, axis1, axis2, face));
  EXPECT_EQ(face, 2);
  scene.SelectPlacedElement(2);
  EXPECT_EQ(scene.GetSelectedFace(), 2);
}

TEST_F(SceneTest, SelectNextCyclesThroughMarkersAndElements) {
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  MakeUsable();
  for (int i = 0; i < 3; ++i) scene.AddPlacedElement(-1, Segment({0, 0, 0}, {1, 0, 0}));
  std::vector<std::pair<std::int32_t, std::int32_t>> steps;
  // One round takes ten calls: markers 1 to 5, nothing, elements 0 to 2, then marker 0. Twelve
  // calls also show it starting again.
  for (int i = 0; i < 12; ++i) {
    scene.SelectNext();
    steps.emplace_back(scene.GetSelectedElement(), scene.GetSelectedMarker());
  }
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
      {-1, 1}, {-1, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {-1, 1}, {-1, 2}};
  EXPECT_EQ(steps, expected);

  // Without elements the markers cycle through none.
  scene.ClearScene();
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  steps.clear();
  // A round is six calls here; after nothing selected it goes straight to marker 1, without
  // passing marker 0.
  for (int i = 0; i < 7; ++i) {
    scene.SelectNext();
    steps.emplace_back(scene.GetSelectedElement(), scene.GetSelectedMarker());
  }
  EXPECT_EQ(steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                       {-1, 1}, {-1, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-1, -1}, {-1, 1}}));
}

TEST_F(SceneTest, MarkersNodesAndHighlightsAnswerOnlyForWhatExists) {
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {10, 20, 5})});
  TDrawingRequest request = RequestFor("part");
  request.Tag = 4;
  ASSERT_EQ(scene.AddDrawing(request), 0);
  MakeUsable();

  tj_marker before, after;
  ASSERT_TRUE(scene.GetMarker(2, before));
  // Marker 6 and coordinate 3 do not exist, so these two calls must leave marker 2 alone.
  // Coordinates count from 0, so the third call sets z.
  scene.SetMarkerCoord(6, 2, 10);
  scene.SetMarkerCoord(2, 3, 10);
  scene.SetMarkerCoord(2, 2, -4);
  ASSERT_TRUE(scene.GetMarker(2, after));
  ExpectPoint(after.Position, {before.Position.x, before.Position.y, -4});
  scene.SelectMarker(6);
  EXPECT_EQ(scene.GetSelectedMarker(), 0);
  scene.SelectMarker(3);
  EXPECT_EQ(scene.GetSelectedMarker(), 3);

  // Index -1 takes the next place, here 0. Adding at index 3 stretches the list to 4 and leaves 1
  // and 2 as gaps that are counted but do not exist.
  scene.AddNode(-1, 1, {1, 2, 3}, 0, 0, 0, nullptr);
  scene.AddNode(3, 1, {4, 5, 6}, 0, 9, 0, nullptr);
  EXPECT_EQ(scene.NodeCount(), 4);
  EXPECT_FALSE(scene.NodeExists(1));
  // Node 0 was given drawing index 0, which is loaded; node 3 was given 9, which is not, so it
  // belongs to no drawing.
  EXPECT_EQ(scene.NodeDrawing(0), 0);
  EXPECT_EQ(scene.NodeDrawing(3), -1);
  std::uint8_t flag = 9;
  ASSERT_TRUE(scene.ToggleNodeFlag(0, flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(scene.ToggleNodeFlag(1, flag));
  TPoint3D position;
  ASSERT_TRUE(scene.GetNodePosition(3, position));
  ExpectPoint(position, {4, 5, 6});
  EXPECT_FALSE(scene.GetNodePosition(2, position));

  // The result tells whether a drawing changed: none has tag 5, and the repeated request for tag 4
  // finds its drawing highlighted already.
  EXPECT_FALSE(scene.HighlightDrawingsByTag(5, true));
  EXPECT_TRUE(scene.HighlightDrawingsByTag(4, true));
  EXPECT_EQ(scene.DrawingAt(0)->ChangeState, 2);
  EXPECT_FALSE(scene.HighlightDrawingsByTag(4, true));
}

}  // namespace
}  // namespace zo::test
