/*
 * Follows drawings from file to scene: a DXF is compiled to a .cxf, or a .cxf is written record by
 * record, and AddDrawing reads it, leaves out unusable records, applies the placement and derives
 * colours, planes, extents and markers. The tests compare the stored elements with hand-computed
 * values and the captured log with the expected messages. MakeUsable comes before the extents and
 * marker queries, which need a panel size, while the stored drawing can be read without it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneFixture.h"

namespace zo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// A NaN coordinate fails here too, because a difference with NaN is never within the tolerance.
void ExpectLoadedPoint(const TPoint3D& actual, const TPoint3D& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Keeps the stored order, so a comparison shows both which records survived loading and that they
// were not rearranged.
std::vector<std::int32_t> Types(const tj_drawing& drawing) {
  std::vector<std::int32_t> types;
  for (const tj_element& element : drawing.Elements) types.push_back(element.Type());
  return types;
}

// body.dxf: a 100 x 50 plate on layer "Body" with two edges and three faces
// (the third one collinear), and on the node layer, written in lower case, a
// point and a line. Placed turned 90 degrees about Z and moved by
// (1000, 2000, 0), x becomes 1000 - y and y becomes 2000 + x.
TEST_F(SceneTest, LoadsACompiledPartDrawingInPlace) {
  CopyFixture("body.dxf");
  // The request differs from the file body.dxf in folder, case and extension. Only the bare name
  // counts: it finds the DXF whatever its case, and names the drawing and the compiled file as the
  // request spells it.
  TDrawingRequest request = RequestFor("some/where/BODY.DXF");
  request.Tag = 17;
  request.Placement = TurnAndMove(90, {1000, 2000, 0});
  ASSERT_EQ(scene.AddDrawing(request), 0);
  MakeUsable();
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "BODY.cxf"));

  const tj_drawing& drawing = *scene.GetDrawing(0);
  EXPECT_EQ(drawing.Name, "BODY");
  EXPECT_EQ(scene.FindDrawingByTag(17), 0);
  // One entry per record in file order: 11 is the extents, 12 a layer, 1 a line and 4 a face. The
  // 15 near the end is the node point and the last 1 the node line, the two counted by
  // NodeElementCount.
  EXPECT_THAT(Types(drawing), ElementsAre(11, 12, 12, 12, 3, 2, 1, 1, 4, 4, 4, 2, 15, 1));
  EXPECT_EQ(drawing.NodeElementCount, 2);
  EXPECT_TRUE(drawing.HasFaces);
  // Records are 128 bytes and none was left out before this one, so the element index gives its
  // file position: 6 * 128 = 768.
  EXPECT_EQ(drawing.Elements[6].FilePosition, 6 * 128);
  EXPECT_EQ(drawing.Elements[6].Drawing, &drawing);

  TSceneExtents extents;
  ASSERT_TRUE(scene.GetDrawingExtents(0, extents));
  // The turn makes a low bound out of a high one: the plate's y range 0 to 50 becomes x from 1000
  // - 50 = 950 to 1000.
  ExpectLoadedPoint(extents.Min, {950, 2000, 0});
  ExpectLoadedPoint(extents.Max, {1000, 2100, 30});
  ASSERT_TRUE(scene.GetSceneExtents(extents));
  ExpectLoadedPoint(extents.Min, {950, 2000, 0});
  ExpectLoadedPoint(extents.Max, {1000, 2100, 30});

  // The first edge (0,0,0)-(100,0,0) and the node point (50,25,0).
  const TCxfRecord& line = drawing.Elements[6].Record;
  ExpectLoadedPoint(line.GetPoint(cxf::kPoint1), {1000, 2000, 0});
  ExpectLoadedPoint(line.GetPoint(cxf::kPoint2), {1000, 2100, 0});
  EXPECT_EQ(drawing.Elements[6].Colour.Blue, DxfColourToRgb(5).Blue);
  ExpectLoadedPoint(drawing.Elements[12].Record.GetPoint(cxf::kPoint1), {975, 2050, 0});

  // The plate lies in z = 0, the side face in x = 0, which turns into y = 2000.
  const tj_element& plate = drawing.Elements[8];
  ASSERT_TRUE(ElementHasPlane(plate));
  EXPECT_THAT(plate.Plane, ElementsAre(FloatNear(0, 1e-6), FloatNear(0, 1e-6), FloatNear(1, 1e-6),
                                       FloatNear(0, 1e-3)));
  // The corners are measured as two triangles sharing a diagonal: side 100, side 50, the diagonal
  // sqrt(100² + 50²), then the other two sides.
  EXPECT_THAT(plate.EdgeLengths, ElementsAre(FloatNear(100, 1e-3), FloatNear(50, 1e-3),
                                             FloatNear(std::sqrt(12500.0), 1e-3), FloatNear(100, 1e-3),
                                             FloatNear(50, 1e-3)));
  const tj_element& side = drawing.Elements[9];
  ASSERT_TRUE(ElementHasPlane(side));
  // A plane is stored as normal and offset with normal · point + offset = 0, so a face in y = 2000
  // has the offset -2000.
  EXPECT_THAT(side.Plane, ElementsAre(FloatNear(0, 1e-6), FloatNear(1, 1e-6), FloatNear(0, 1e-6),
                                      FloatNear(-2000, 1e-2)));
  EXPECT_FALSE(ElementHasPlane(drawing.Elements[10]));

  // Layers as compiled, each with the default finish when no finishes are attached.
  EXPECT_EQ(drawing.Layers[0].Name, "Body");
  EXPECT_EQ(drawing.Layers[0].ColourNumber, 5);
  EXPECT_EQ(drawing.Layers[2].Name, "HIDDEN");
  EXPECT_EQ(drawing.Layers[2].Flags, 1);
  for (int layer : {0, 1, 2}) {
    const TRgbaColour finish = drawing.Layers[static_cast<std::size_t>(layer)].FinishColour;
    EXPECT_EQ(finish.Red, 0);
    EXPECT_EQ(finish.Green, 80);
    EXPECT_EQ(finish.Blue, 255);
  }
  // The layer table has slots beyond the three compiled layers, and an unused one has an empty
  // name.
  EXPECT_TRUE(drawing.Layers[3].Name.empty());

  tj_marker marker;
  // Markers sit on the bottom of the scene box: 1 at low x and high y, 5 in the middle, (950 +
  // 1000) / 2 = 975 and (2000 + 2100) / 2 = 2050. There is none after 5.
  ASSERT_TRUE(scene.GetMarker(1, marker));
  ExpectLoadedPoint(marker.Position, {950, 2100, 0});
  ASSERT_TRUE(scene.GetMarker(5, marker));
  ExpectLoadedPoint(marker.Position, {975, 2050, 0});
  EXPECT_FALSE(scene.GetMarker(6, marker));
}

TEST_F(SceneTest, AMissingDrawingIsLoggedAndLeavesTheSceneUsable) {
  // A drawing that cannot be found takes no index, so the next one loaded still becomes drawing 0.
  EXPECT_EQ(scene.AddDrawing(RequestFor("nothing")), -1);
  EXPECT_EQ(scene.DrawingCount(), 0);
  EXPECT_EQ(log.LinesWith("nothing").size(), 1u);

  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {10, 10, 10}), LineRecord(-1, {0, 0, 0}, {10, 10, 10})});
  EXPECT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  EXPECT_EQ(scene.DrawingAt(0)->ElementCount(), 2);
}

TEST_F(SceneTest, ADrawingThatFailsToCompileStaysEmpty) {
  WriteTextFile(folder.path() / "broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  // Unlike a missing file, one that does not compile still takes an index, as a drawing without
  // elements. With nothing to measure, the scene box shrinks to the origin.
  ASSERT_EQ(scene.AddDrawing(RequestFor("broken")), 0);
  MakeUsable();
  EXPECT_EQ(scene.DrawingAt(0)->ElementCount(), 0);
  TSceneExtents extents;
  ASSERT_TRUE(scene.GetSceneExtents(extents));
  ExpectLoadedPoint(extents.Min, {0, 0, 0});
  ExpectLoadedPoint(extents.Max, {0, 0, 0});
}

// Texts keep their head placed and their height scaled; the other records
// without points keep their payload byte for byte.
TEST_F(SceneTest, OnlyTextHeadsArePlacedAmongTheRecordsWithoutGeometry) {
  TCxfRecord head(TCxfRecordType::TextHead, 0);
  head.PutPoint(cxf::kPoint1, {1, 1, 0});
  head.PutDouble(cxf::kTextHeight, 3);
  head.PutDouble(cxf::kTextAngle, 30);
  std::vector<TCxfRecord> records{head};
  for (TCxfRecordType type : {TCxfRecordType::LineType, TCxfRecordType::MeshStart, TCxfRecordType::MeshEnd}) {
    TCxfRecord record(type, 0);
    record.PutInt32(cxf::kValue, 4);
    // Each byte holds its own offset, so the payload is not zero and would visibly change if it
    // were placed like a point.
    for (std::size_t offset = 16; offset < kCxfRecordSize; ++offset) {
      record.PutByte(offset, static_cast<std::uint8_t>(offset));
    }
    records.push_back(record);
  }
  WriteCxf("text", records);
  TDrawingRequest request = RequestFor("text");
  TMatrix4 scale, move;
  ScaleMatrix(scale, 2, 2, 2);
  TranslationMatrix({10, 0, 0}, move);
  // Scaling comes first with row vectors: x = 1 becomes 1 * 2 + 10 = 12. The other order would
  // give (1 + 10) * 2 = 22.
  MatrixMultiply(scale, move, request.Placement);
  ASSERT_EQ(scene.AddDrawing(request), 0);

  const tj_drawing& drawing = *scene.DrawingAt(0);
  ASSERT_EQ(drawing.ElementCount(), 4);
  ExpectLoadedPoint(drawing.Elements[0].Record.GetPoint(cxf::kPoint1), {12, 2, 0});
  EXPECT_DOUBLE_EQ(drawing.Elements[0].Record.GetDouble(cxf::kTextHeight), 6);
  EXPECT_DOUBLE_EQ(drawing.Elements[0].Record.GetDouble(cxf::kTextAngle), 30);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(drawing.Elements[i].Record.Bytes(), records[i].Bytes()) << "record " << i;
  }
}

TEST_F(SceneTest, AHostileCompiledDrawingLoadsWhatIsValidAndLogsTheRest) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TCxfRecord unknown(static_cast<TCxfRecordType>(77), 0);
  unknown.PutInt32(cxf::kPayload, 1234);
  TCxfRecord badHead(TCxfRecordType::TextHead, 0);
  badHead.PutDouble(cxf::kTextHeight, inf);
  // Of these eleven records four are left out: two lines, a face and a text head with NaN or
  // infinite values. The layers 101 and -7 and the line on layer 250 are only reported and stay as
  // elements, as does the unknown type. The 50 bytes at the end are less than one record.
  WriteCxf("hostile",
           {ExtentsRecord({0, 0, 0}, {10, 10, 10}), LayerRecord(0, "A", 3), LayerRecord(101, "B", 4),
            LayerRecord(-7, "C", 4), LineRecord(0, {nan, 0, 0}, {1, 1, 1}), LineRecord(0, {0, 0, 0}, {inf, 1, 1}),
            FaceRecord(0, {0, 0, 0}, {1, 0, 0}, {1, 1, -inf}, {0, 1, 0}), badHead, LineRecord(0, {0, 0, 0}, {5, 5, 5}),
            unknown, LineRecord(250, {1, 1, 1}, {2, 2, 2})},
           std::string(50, '\x7f'));
  ASSERT_EQ(scene.AddDrawing(RequestFor("hostile")), 0);
  MakeUsable();

  const tj_drawing& drawing = *scene.DrawingAt(0);
  EXPECT_THAT(Types(drawing), ElementsAre(11, 12, 12, 12, 1, 77, 1));
  EXPECT_EQ(drawing.Layers[0].Name, "A");
  EXPECT_EQ(drawing.Layers[0].ColourNumber, 3);
  // Layers 101 and -7 keep their records but must not reach the layer table, so no slot after the
  // first has a name.
  for (const tj_layer& layer : std::span(drawing.Layers).subspan(1)) EXPECT_TRUE(layer.Name.empty());
  EXPECT_EQ(drawing.Elements[5].Record.GetInt32(cxf::kPayload), 1234);
  TSceneExtents extents;
  ASSERT_TRUE(scene.GetDrawingExtents(0, extents));
  ExpectLoadedPoint(extents.Min, {0, 0, 0});
  ExpectLoadedPoint(extents.Max, {10, 10, 10});

  // Each kind of problem is summed up in a single log line per file, not one line per record.
  EXPECT_EQ(log.LinesWith("hostile.cxf: 4 record con coordinate non valide").size(), 1u);
  EXPECT_EQ(log.LinesWith("hostile.cxf: 1 record di tipo sconosciuto").size(), 1u);
  EXPECT_EQ(log.LinesWith("hostile.cxf: 3 record con layer fuori limite").size(), 1u);
  EXPECT_EQ(log.LinesWith("hostile.cxf: record incompleto").size(), 1u);
}

// Coordinates that only overflow once placed are as unusable as stored ones.
TEST_F(SceneTest, RecordsThatOverflowWhenPlacedAreLeftOut) {
  // 1e308 is still finite in the file, but ten times that exceeds the range of a double and
  // becomes infinite, so the check has to follow the placement.
  WriteCxf("huge", {ExtentsRecord({0, 0, 0}, {1, 1, 1}), LineRecord(-1, {1e308, 0, 0}, {0, 0, 0}),
                    LineRecord(-1, {0, 0, 0}, {1, 1, 1})});
  TDrawingRequest request = RequestFor("huge");
  ScaleMatrix(request.Placement, 10, 10, 10);
  ASSERT_EQ(scene.AddDrawing(request), 0);
  EXPECT_THAT(Types(*scene.DrawingAt(0)), ElementsAre(11, 1));
  ExpectLoadedPoint(scene.DrawingAt(0)->Max, {10, 10, 10});
  EXPECT_EQ(log.LinesWith("huge.cxf: 1 record con coordinate non valide").size(), 1u);
}

// Without a usable extents record the scene is sized by what was loaded
// instead of being thrown to the far limits.
TEST_F(SceneTest, ADrawingWithoutExtentsRecordIsSizedByItsGeometry) {
  WriteCxf("bare", {LineRecord(-1, {1, 2, 3}, {4, 6, 8})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("bare")), 0);
  MakeUsable();
  TSceneExtents extents;
  ASSERT_TRUE(scene.GetSceneExtents(extents));
  ExpectLoadedPoint(extents.Min, {1, 2, 3});
  ExpectLoadedPoint(extents.Max, {4, 6, 8});
}

TEST_F(SceneTest, FacesGetPlanesAndColoursByTheirDrawing) {
  // Red is in the lowest byte: 0x332211 is red 0x11, green 0x22 and blue 0x33.
  const std::int32_t trueColour = 0x332211;
  // The elements become 0 extents, 1 colour, 2 the square face and 3 the collinear one; back
  // planes are appended as 4 and 5.
  WriteCxf("faces", {ExtentsRecord({0, 0, 0}, {50, 100, 10}), ColourRecord(3),
                     FaceRecord(-1, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, trueColour),
                     FaceRecord(-1, {0, 0, 0}, {10, 10, 10}, {20, 20, 20}, {30, 30, 30})});
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool force;
    bool backPlanes;
    TRgbaColour expected;
  };
  const TRgbaColour given{9, 8, 7, 6};
  for (const Case& c : {Case{"kind 2 takes the colour number", 2, false, false, DxfColourToRgb(3)},
                        Case{"kind 3 takes the true colour", 3, false, false, TRgbaColour{0x11, 0x22, 0x33, 255}},
                        Case{"a forced colour wins", 3, true, true, given}}) {
    SCOPED_TRACE(c.what);
    TDrawingRequest request = RequestFor("faces");
    request.Kind = c.kind;
    request.ForceElementColour = c.force;
    request.BackPlanes = c.backPlanes;
    request.Colour = given;
    // Clearing makes each case's drawing number 0 again.
    scene.ClearScene();
    ASSERT_EQ(scene.AddDrawing(request), 0);
    const tj_drawing& drawing = *scene.DrawingAt(0);
    ASSERT_EQ(drawing.ElementCount(), c.backPlanes ? 6 : 4);
    const TRgbaColour colour = drawing.Elements[2].Colour;
    EXPECT_EQ(colour.Red, c.expected.Red);
    EXPECT_EQ(colour.Green, c.expected.Green);
    EXPECT_EQ(colour.Blue, c.expected.Blue);
    EXPECT_EQ(colour.Alpha, c.expected.Alpha);
    EXPECT_TRUE(ElementHasPlane(drawing.Elements[2]));
    // Collinear corners leave the face without a plane.
    EXPECT_FALSE(ElementHasPlane(drawing.Elements[3]));
    // The two back planes are faces made by the loader, not read from the file. They span the box
    // in x and z, one at its high y of 100 and one 20 behind it, and the second widens the drawing
    // to y = 120.
    if (c.backPlanes) {
      for (const auto& [index, y] : {std::pair{4, 100.0}, std::pair{5, 120.0}}) {
        const tj_element& back = drawing.Elements[static_cast<std::size_t>(index)];
        EXPECT_EQ(back.Type(), 4);
        EXPECT_EQ(back.Record.GetInt32(cxf::kFaceEdgeFlags), 0);
        ExpectLoadedPoint(back.Record.GetPoint(cxf::kPoint1), {0, y, 0});
        ExpectLoadedPoint(back.Record.GetPoint(cxf::kPoint3), {50, y, 10});
        EXPECT_THAT(back.Plane, ElementsAre(FloatNear(0, 1e-6), FloatNear(1, 1e-6), FloatNear(0, 1e-6),
                                            FloatNear(static_cast<float>(-y), 1e-4)));
      }
      EXPECT_DOUBLE_EQ(drawing.Max.y, 120);
    } else {
      EXPECT_DOUBLE_EQ(drawing.Max.y, 100);
    }
  }
}

TEST_F(SceneTest, SkippedFacesAreCountedButNotStored) {
  WriteCxf("faces", {FaceRecord(-1, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}), LineRecord(-1, {0, 0, 0}, {1, 1, 1})});
  TDrawingRequest request = RequestFor("faces");
  // The face is not stored, yet HasFaces still tells that the file had one.
  request.SkipFaces = true;
  ASSERT_EQ(scene.AddDrawing(request), 0);
  EXPECT_THAT(Types(*scene.DrawingAt(0)), ElementsAre(1));
  EXPECT_TRUE(scene.DrawingAt(0)->HasFaces);
}

TEST_F(SceneTest, ElementArraysGrowInBoundedSteps) {
  std::vector<TCxfRecord> records(1000, LineRecord(-1, {0, 0, 0}, {1, 1, 1}));
  WriteCxf("many", records);
  ASSERT_EQ(scene.AddDrawing(RequestFor("many")), 0);
  EXPECT_EQ(scene.DrawingAt(0)->ElementCount(), 1000);
  EXPECT_EQ(scene.DrawingAt(0)->ElementCapacity, 1800);
  // Elements are numbered from 1 in this call, so 1000 is the last one and 0 is none.
  EXPECT_NE(scene.GetDrawingElement(0, 1000), nullptr);
  EXPECT_EQ(scene.GetDrawingElement(0, 1001), nullptr);
  EXPECT_EQ(scene.GetDrawingElement(0, 0), nullptr);

  // The steps: 200, 600, 1,800, 5,400, 15,400, then 10,000 at a time.
  std::vector<std::int32_t> capacities;
  // Capacity triples, but grows by at most 10,000: 5,400 * 3 would add 10,800, so the next step is
  // 15,400. Starting from 1,000 elements, 16,000 more make 17,000, enough to pass 15,400 and show
  // the fixed step to 25,400.
  for (int i = 0; i < 16000; ++i) {
    ASSERT_TRUE(scene.AddDrawingElement(0, records[0]));
    if (capacities.empty() || capacities.back() != scene.DrawingAt(0)->ElementCapacity) {
      capacities.push_back(scene.DrawingAt(0)->ElementCapacity);
    }
  }
  EXPECT_THAT(capacities, ElementsAre(1800, 5400, 15400, 25400));
  EXPECT_FALSE(scene.AddDrawingElement(5, records[0]));
}

TEST_F(SceneTest, ScenesWidenByEveryDrawingAndResetTheirMarkers) {
  WriteCxf("a", {ExtentsRecord({0, 0, 0}, {10, 20, 30})});
  WriteCxf("b", {ExtentsRecord({-5, 0, 0}, {1, 1, 1})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("a")), 0);
  TDrawingRequest request = RequestFor("b");
  // The move lifts b from z 0..1 to 100..101, so the scene takes its low x of -5 from b, its high
  // x and y from a and its high z from b.
  request.Placement = TurnAndMove(0, {0, 0, 100});
  ASSERT_EQ(scene.AddDrawing(request), 1);
  MakeUsable();
  TSceneExtents extents;
  ASSERT_TRUE(scene.GetSceneExtents(extents));
  ExpectLoadedPoint(extents.Min, {-5, 0, 0});
  ExpectLoadedPoint(extents.Max, {10, 20, 101});
  tj_marker marker;
  // Marker 3 is the corner at high x and low y of the widened box, and its axes are back to plain
  // X and Y.
  ASSERT_TRUE(scene.GetMarker(3, marker));
  ExpectLoadedPoint(marker.Position, {10, 0, 0});
  ExpectLoadedPoint(marker.Axis1, {1, 0, 0});
  ExpectLoadedPoint(marker.Axis2, {0, 1, 0});
}

}  // namespace
}  // namespace zo::test
