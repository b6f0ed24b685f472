/*
 * Checks which records the entities of a drawing turn into. Most tests compile a few entities
 * written as DXF groups, pick the records of one type from the result and compare points, flags or
 * counts. The compile passes through a header with fixed extents and a fill mode, which decides
 * whether traces are filled. The last test calls a drawing function directly with a record of the
 * wrong kind.
 */
#include "drawing/DxfEntityDrawing.h"

#include <cmath>

#include "DxfCompileFixture.h"

namespace zo {
namespace {

using test::TGroups;
using Type = TCxfRecordType;

class DxfEntityDrawingTest : public test::DxfCompileTest {
 protected:
  std::vector<TCxfRecord> CompileEntities(const TGroups& entities, int fillMode = 1) {
    return Compile(test::Drawing({test::Header(0, 0, 100, 100, fillMode)}, entities));
  }
};

// Colour 0 has no block to take a colour from at the top level, so 7 is written in its place. The
// missing groups 30 and 31 leave Z at 0.
TEST_F(DxfEntityDrawingTest, ATopLevelLineOfColourZeroIsWrittenWithSeven) {
  const auto records = CompileEntities({{0, "LINE"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
  ASSERT_TRUE(compiled);
  const auto colours = OfType(records, Type::Colour);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].GetInt32(cxf::kValue), 7);
  EXPECT_EQ(OfType(records, Type::Line)[0].GetPoint(cxf::kPoint2), (TPoint3D{3, 4, 0}));
}

// Without an extrusion the direction is +Z, so thickness 2 takes the point (1,1,0) to (1,1,2).
TEST_F(DxfEntityDrawingTest, APointWithThicknessIsALineAlongTheExtrusion) {
  const auto records = CompileEntities({{0, "POINT"}, {10, "1"}, {20, "1"}, {30, "0"}, {39, "2"}});
  EXPECT_TRUE(OfType(records, Type::Point).empty());
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint1), (TPoint3D{1, 1, 0}));
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint2), (TPoint3D{1, 1, 2}));
}

// DXF gives the corners of a SOLID in zigzag order, here (0,0), (1,0), (0,1), (1,1). The last two
// are exchanged on writing; otherwise the outline would cross itself.
TEST_F(DxfEntityDrawingTest, SolidCornersAreWrittenInBoundaryOrder) {
  const auto records = CompileEntities({{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"},
                                        {22, "1"}, {13, "1"}, {23, "1"}});
  const auto faces = OfType(records, Type::FilledFace);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint1), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint2), (TPoint3D{1, 0, 0}));
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint3), (TPoint3D{1, 1, 0}));
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint4), (TPoint3D{0, 1, 0}));
  EXPECT_EQ(faces[0].GetInt32(cxf::kFaceEdgeFlags), -1);
}

// Both entities have the same corners and differ only in name. With fill mode 0 the trace becomes
// an open face, while the solid stays filled.
TEST_F(DxfEntityDrawingTest, FillModeZeroLeavesTracesOpenButNotSolids) {
  const TGroups corners{{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}};
  TGroups entities{{0, "TRACE"}};
  entities.insert(entities.end(), corners.begin(), corners.end());
  entities.push_back({0, "SOLID"});
  entities.insert(entities.end(), corners.begin(), corners.end());
  const auto records = CompileEntities(entities, 0);
  EXPECT_EQ(OfType(records, Type::Face).size(), 1u);
  EXPECT_EQ(OfType(records, Type::FilledFace).size(), 1u);
}

// The quadrilateral is drawn at both ends of the thickness, and its four edges become side faces:
// 2 + 4 = 6.
TEST_F(DxfEntityDrawingTest, AThickTraceIsABoxOfSixFaces) {
  const auto records = CompileEntities({{0, "TRACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"},
                                        {22, "1"}, {13, "1"}, {23, "1"}, {39, "2"}});
  const auto faces = OfType(records, Type::FilledFace);
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces[1].GetPoint(cxf::kPoint1), (TPoint3D{0, 0, 2}));  // the top
}

// Unlike a SOLID, a 3DFACE lists its corners around the boundary, so the third stays third. The
// value of group 70 reaches the record unchanged.
TEST_F(DxfEntityDrawingTest, AFaceKeepsItsCornersAndEdgeFlags) {
  const auto records = CompileEntities({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
                                        {31, "0"}, {12, "1"}, {22, "1"}, {32, "1"}, {13, "0"}, {23, "1"},
                                        {33, "1"}, {70, "10"}});
  const auto faces = OfType(records, Type::Face);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint3), (TPoint3D{1, 1, 1}));
  EXPECT_EQ(faces[0].GetInt32(cxf::kFaceEdgeFlags), 10);
}

TEST_F(DxfEntityDrawingTest, RightJustifiedTextMovesTowardsItsAlignmentPoint) {
  const auto records = CompileEntities({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {41, "1"}, {1, "AB"},
                                        {72, "2"}, {11, "10"}, {21, "0"}, {31, "0"}});
  const auto heads = OfType(records, Type::TextHead);
  ASSERT_EQ(heads.size(), 1u);
  // Two characters of height 1 and width factor 1 take up 2 units, so text ending at X = 10 starts
  // at 10 - 2 = 8.
  EXPECT_EQ(heads[0].GetPoint(cxf::kPoint1), (TPoint3D{8, 0, 0}));
}

TEST_F(DxfEntityDrawingTest, TextWithAnotherExtrusionHasNoAngleAndItsOwnHeight) {
  const auto records = CompileEntities({{0, "TEXT"}, {10, "1"}, {20, "0"}, {40, "2.5"}, {50, "45"}, {1, "X"},
                                        {210, "0"}, {220, "0"}, {230, "-1"}});
  const auto heads = OfType(records, Type::TextHead);
  ASSERT_EQ(heads.size(), 1u);
  // The 45 degrees of group 50 are dropped for this plane.
  EXPECT_EQ(heads[0].GetDouble(cxf::kTextAngle), 0.0);
  EXPECT_EQ(heads[0].GetDouble(cxf::kTextHeight), 2.5);
  // For an extrusion of (0,0,-1) the object X axis points along -X, which turns X = 1 into -1.
  EXPECT_EQ(heads[0].GetPoint(cxf::kPoint1), (TPoint3D{-1, 0, 0}));  // through the object coordinate system
  // A longer vector along +Z is the default plane all the same: the text keeps its angle.
  const auto longer = CompileEntities({{0, "TEXT"}, {10, "1"}, {20, "0"}, {40, "2.5"}, {50, "45"}, {1, "X"},
                                       {210, "0"}, {220, "0"}, {230, "2"}});
  const auto head = OfType(longer, Type::TextHead);
  ASSERT_EQ(head.size(), 1u);
  // The angle is stored in radians: 45 degrees is atan(1).
  EXPECT_DOUBLE_EQ(head[0].GetDouble(cxf::kTextAngle), std::atan(1.0));
  EXPECT_EQ(head[0].GetPoint(cxf::kPoint1), (TPoint3D{1, 0, 0}));
}

// Bit 1 of group 70 hides the definition. The visible attribute comes last, to show that the two
// skipped entities do not stop the drawing of those after them.
TEST_F(DxfEntityDrawingTest, InvisibleAttributeDefinitionsAndMultilineTextsWriteNothing) {
  const auto records = CompileEntities({{0, "ATTDEF"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "hidden"}, {70, "1"},
                                        {0, "MTEXT"}, {10, "0"}, {20, "0"}, {1, "not drawn"}, {0, "ATTRIB"},
                                        {10, "0"}, {20, "0"}, {40, "1"}, {1, "shown"}, {70, "0"}});
  const auto chunks = OfType(records, Type::TextChunk);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].GetShortString(cxf::kTextChunk, cxf::kTextChunkLength), "shown");
}

// Passes a circle's record straight to the function for lines, with no drawing being read, hence
// line number 0 in the message. A wrong kind is logged once and the call returns normally.
TEST_F(DxfEntityDrawingTest, AStoredRecordOfAnotherKindIsReportedAndDrawnAnyway) {
  TDxfEntityList list;
  TDxfEntity& record = list.emplace_back();
  record.Kind = TDxfEntityKind::Circle;
  record.N(4) = 1;
  record.Colour = 3;
  DISEGNO_LINEA(compiler, 7, 0, true, &record, IdentityMatrix4);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "DXF: Errore lettura \"DISEGNO_LINEA\" *** Codice -1::0 *** Riga n: 0"}));
}

}  // namespace
}  // namespace zo
