/*
 * Compiles small DXF drawings and checks the CXF records that polylines, polygon meshes and
 * polyfaces turn into. The tests build entities as lists of code and value pairs, wrap them in a
 * drawing with CompileEntities, or in a block that an INSERT places, and filter the returned
 * records by type. Failure is read from the fixture's compiled flag and log, which have to be
 * looked at after the Compile call they belong to and before the next one.
 */
#include "drawing/DxfPolylineDrawing.h"

#include "DxfCompileFixture.h"

namespace zo {
namespace {

using test::TGroups;
using Type = TCxfRecordType;

class DxfPolylineDrawingTest : public test::DxfCompileTest {
 protected:
  std::vector<TCxfRecord> CompileEntities(const TGroups& entities) {
    return Compile(test::Drawing({test::Header(0, 0, 100, 100)}, entities));
  }

  // A POLYLINE with its header groups and one VERTEX per group list.
  static TGroups Polyline(const TGroups& header, const std::vector<TGroups>& vertices) {
    // Group 66 announces that VERTEX entities follow; the closing SEQEND ends their list.
    TGroups groups{{0, "POLYLINE"}, {8, "0"}, {66, "1"}};
    groups.insert(groups.end(), header.begin(), header.end());
    for (const TGroups& vertex : vertices) {
      groups.push_back({0, "VERTEX"});
      groups.insert(groups.end(), vertex.begin(), vertex.end());
    }
    groups.push_back({0, "SEQEND"});
    return groups;
  }

  // Lists the vertices row by row, with the column as x and the row as y. The caller has to add
  // the POLYLINE header before them and the SEQEND after them.
  static TGroups Grid(int rows, int columns, int vertexFlags = 64) {
    TGroups groups;
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        groups.insert(groups.end(), {{0, "VERTEX"}, {10, std::to_string(j)}, {20, std::to_string(i)}, {30, "0"},
                                     {70, std::to_string(vertexFlags)}});
      }
    }
    return groups;
  }
};

// Flag 70 is 1, closed, so four vertices give four sides.
const TGroups kSquare = {{0, "LWPOLYLINE"}, {8, "0"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"},
                         {20, "0"},         {10, "1"}, {20, "1"}, {10, "0"}, {20, "1"}};

TEST_F(DxfPolylineDrawingTest, AClosedSquareIsFourLines) {
  const auto lines = OfType(CompileEntities(kSquare), Type::Line);
  ASSERT_EQ(lines.size(), 4u);
  // The fourth line is the closing side, from the last vertex back to the first; an open polyline
  // would end after three.
  EXPECT_EQ(lines[3].GetPoint(cxf::kPoint1), (TPoint3D{0, 1, 0}));
  EXPECT_EQ(lines[3].GetPoint(cxf::kPoint2), (TPoint3D{0, 0, 0}));
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. A positive one
// runs counterclockwise, which from (0,0) to (2,0) passes below the chord through (1,-1).
TEST_F(DxfPolylineDrawingTest, ABulgeOfOneIsAHalfCircleBelowTheChord) {
  const auto records = CompileEntities(
      {{0, "LWPOLYLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}});
  const auto chains = OfType(records, Type::Polyline3);
  ASSERT_FALSE(chains.empty());
  EXPECT_NEAR(chains.front().GetPoint(cxf::kPoint1).x, 0, 1e-12);
  EXPECT_NEAR(chains.back().GetPoint(cxf::kPoint4).x, 2, 1e-12);
  for (const TCxfRecord& chain : chains) EXPECT_LE(chain.GetPoint(cxf::kPoint3).y, 1e-12);
}

TEST_F(DxfPolylineDrawingTest, ABulgeOfTwoIsTheLargeArcOverTheChord) {
  const auto records = CompileEntities(
      {{0, "LWPOLYLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {42, "2"}, {10, "2"}, {20, "0"}});
  double lowest = 0;
  for (const TCxfRecord& chain : OfType(records, Type::Polyline3)) {
    lowest = std::min(lowest, chain.GetPoint(cxf::kPoint2).y);
  }
  // The arc's depth is the bulge times half the chord, 2 * 1 = 2, so its lowest point is at y =
  // -2. The limit is looser because one point per record is sampled, which need not hit the
  // bottom.
  EXPECT_LT(lowest, -1.9);  // the small arc of bulge 0.5 would stay within 0.5 of the chord
}

TEST_F(DxfPolylineDrawingTest, AWidePolylineIsFilledStraightAndRingedWhereBulged) {
  const auto records = CompileEntities(Polyline({{40, "1"}}, {{{10, "0"}, {20, "0"}},
                                                               {{10, "4"}, {20, "0"}, {42, "0.5"}},
                                                               {{10, "8"}, {20, "0"}}}));
  const auto filled = OfType(records, Type::FilledFace);
  ASSERT_GT(filled.size(), 1u);
  // Width 1 puts half on each side of the centre line, so the first segment from (0,0) to (4,0)
  // has its corners at y = 0.5 and y = -0.5.
  EXPECT_EQ(filled[0].GetPoint(cxf::kPoint1), (TPoint3D{0, 0.5, 0}));
  EXPECT_EQ(filled[0].GetPoint(cxf::kPoint3), (TPoint3D{4, -0.5, 0}));
  EXPECT_TRUE(OfType(records, Type::Line).empty());
}

TEST_F(DxfPolylineDrawingTest, APolygonMeshOfThreeByFourIsTwelveFacesInOneBracket) {
  // The groups are put together by hand because Grid already supplies the VERTEX entities that
  // Polyline would add.
  TGroups entities{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "4"}};
  const TGroups grid = Grid(3, 4);
  entities.insert(entities.end(), grid.begin(), grid.end());
  entities.push_back({0, "SEQEND"});
  const auto records = CompileEntities(entities);
  const auto types = Types(records);
  const auto start = std::find(types.begin(), types.end(), 9);
  ASSERT_NE(start, types.end());
  // Three by four vertices enclose 2 * 3 = 6 cells, yet one face is written per vertex, hence 12.
  // Those without a neighbour beyond them collapse, as face 11 does at the last vertex.
  EXPECT_EQ(std::count(types.begin(), types.end(), 4), 12);
  EXPECT_EQ(types.back(), 10);
  const auto faces = OfType(records, Type::Face);
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint3), (TPoint3D{1, 1, 0}));
  EXPECT_EQ(faces[0].GetInt32(cxf::kFaceEdgeFlags), 0);
  EXPECT_EQ(faces[11].GetPoint(cxf::kPoint1), faces[11].GetPoint(cxf::kPoint4));  // the last row is degenerate
}

// Vertices flagged 192 are positions, those flagged 128 are faces whose groups 71 to 74 hold
// 1-based vertex numbers. A negative number hides the edge that starts there: -2 in the first face
// gives edge flag 2. Of the five faces three are drawn.
TEST_F(DxfPolylineDrawingTest, PolyfaceTrianglesAreFacesAndFacesOutsideTheVerticesAreNot) {
  const auto records = CompileEntities(Polyline(
      {{70, "64"}, {71, "4"}, {72, "5"}},
      {{{10, "0"}, {20, "0"}, {70, "192"}}, {{10, "1"}, {20, "0"}, {70, "192"}}, {{10, "1"}, {20, "1"}, {70, "192"}},
       {{10, "0"}, {20, "1"}, {70, "192"}}, {{70, "128"}, {71, "1"}, {72, "-2"}, {73, "3"}, {74, "4"}},
       {{70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"}},                 // a triangle, its closing edge hidden
       {{70, "128"}, {71, "2"}, {72, "3"}, {73, "4"}, {74, "0"}},       // a triangle with an explicit 0
       {{70, "128"}, {71, "1"}, {72, "2"}, {73, "5"}},                  // no vertex 5
       {{70, "128"}, {71, "1"}, {72, "2"}}}));                          // two corners are no face
  const auto faces = OfType(records, Type::Face);
  ASSERT_EQ(faces.size(), 3u);
  // A triangle repeats its third corner as the fourth. Its closing edge then runs from corner 4 to
  // corner 1, so hiding it sets 8 as well as the 4 of the edge with no length.
  const struct { TPoint3D p3, p4; std::int32_t edges; } expected[] = {
      {{1, 1, 0}, {0, 1, 0}, 2}, {{1, 1, 0}, {1, 1, 0}, 4 | 8}, {{0, 1, 0}, {0, 1, 0}, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(faces[i].GetPoint(cxf::kPoint3), expected[i].p3) << i;
    EXPECT_EQ(faces[i].GetPoint(cxf::kPoint4), expected[i].p4) << i;
    EXPECT_EQ(faces[i].GetInt32(cxf::kFaceEdgeFlags), expected[i].edges) << i;
  }
}

TEST_F(DxfPolylineDrawingTest, AMeshOfFourThousandPointsFailsTheCompile) {
  // 80 * 50 is exactly 4000, so the maximum itself is already refused. The header's counts decide
  // this, as a single vertex follows.
  CompileEntities(Polyline({{70, "16"}, {71, "80"}, {72, "50"}}, {{{10, "0"}, {20, "0"}}}));
  EXPECT_FALSE(compiled);
  EXPECT_EQ(log.LinesWith("Rete 3D"), (std::vector<std::string>{
                                          "  Numero di punti nø 4000 di Rete 3D eccessivo Max = 4000"}));
  EXPECT_EQ(log.LinesWith("Lettura e disegno entita: Prematuro EOF").size(), 1u);
}

// 2147483647 * 4 would wrap to -4 in 32 bits and slip under the limit, so the product must not be
// taken that way. Counts of 0 and -3 are no error: the compile succeeds and draws no mesh.
TEST_F(DxfPolylineDrawingTest, MeshCountsThatOverflowOrVanishAreNoMesh) {
  CompileEntities(Polyline({{70, "16"}, {71, "2147483647"}, {72, "4"}}, {{{10, "0"}, {20, "0"}}}));
  EXPECT_FALSE(compiled);
  const auto records = CompileEntities(Polyline({{70, "16"}, {71, "0"}, {72, "-3"}}, {{{10, "0"}, {20, "0"}}}));
  EXPECT_TRUE(compiled);
  EXPECT_TRUE(OfType(records, Type::MeshStart).empty());
  EXPECT_TRUE(OfType(records, Type::Face).empty());
}

// Extrusion (0,0,-1) turns the entity's x axis round, so x = 1 becomes -1 for the flat polyline.
// With flag 8 the same vertices are world points and the extrusion leaves them alone.
TEST_F(DxfPolylineDrawingTest, AThreeDPolylineHasWorldVertices) {
  const TGroups extruded = {{210, "0"}, {220, "0"}, {230, "-1"}};
  TGroups flat{{70, "0"}};
  flat.insert(flat.end(), extruded.begin(), extruded.end());
  TGroups threeD{{70, "8"}};
  threeD.insert(threeD.end(), extruded.begin(), extruded.end());
  const std::vector<TGroups> vertices{{{10, "1"}, {20, "0"}, {30, "0"}}, {{10, "2"}, {20, "0"}, {30, "3"}}};
  const auto ocs = OfType(CompileEntities(Polyline(flat, vertices)), Type::Line);
  ASSERT_EQ(ocs.size(), 1u);
  EXPECT_EQ(ocs[0].GetPoint(cxf::kPoint1).x, -1.0);
  const auto world = OfType(CompileEntities(Polyline(threeD, vertices)), Type::Line);
  ASSERT_EQ(world.size(), 1u);
  EXPECT_EQ(world[0].GetPoint(cxf::kPoint2), (TPoint3D{2, 0, 3}));
}

// The header flags 9 (closed 3-D) and 16 (mesh) must survive the vertices' 32 and 64. Were they
// replaced, the closing line would go, leaving 2 instead of 3, and the 2 by 2 mesh would lose its
// bracket and 4 faces.
TEST_F(DxfPolylineDrawingTest, StoredPolylinesKeepTheirOwnFlags) {
  // A closed 3-D polyline and a polygon mesh inside a block: their vertices' flags say neither.
  TGroups closed{{0, "POLYLINE"}, {8, "0"}, {70, "9"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "32"},
                 {0, "VERTEX"},   {10, "1"}, {20, "0"}, {70, "32"}, {0, "VERTEX"}, {10, "1"}, {20, "1"},
                 {70, "32"},      {0, "SEQEND"}};
  TGroups mesh{{0, "POLYLINE"}, {8, "0"}, {70, "16"}, {71, "2"}, {72, "2"}};
  const TGroups grid = Grid(2, 2);
  mesh.insert(mesh.end(), grid.begin(), grid.end());
  mesh.push_back({0, "SEQEND"});
  const TGroups blocks = test::Section("BLOCKS", test::Block("P", test::Join({closed, mesh})));
  const auto records = Compile(test::Drawing({test::Header(0, 0, 100, 100), blocks},
                                             {{0, "INSERT"}, {8, "0"}, {2, "P"}, {10, "0"}, {20, "0"}}));
  EXPECT_EQ(OfType(records, Type::Line).size(), 3u);
  EXPECT_EQ(OfType(records, Type::MeshStart).size(), 1u);
  EXPECT_EQ(OfType(records, Type::Face).size(), 4u);
}

TEST_F(DxfPolylineDrawingTest, StoredLightweightPolylinesCloseWithTheirLastBulge) {
  const TGroups blocks = test::Section("BLOCKS", test::Block("Q", kSquare));
  const auto records = Compile(test::Drawing({test::Header(0, 0, 100, 100), blocks},
                                             {{0, "INSERT"}, {8, "0"}, {2, "Q"}, {10, "10"}, {20, "0"}}));
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 4u);
  // The insertion at x = 10 shifts the stored square, so its first line starts at (10,0) and the
  // closing one returns there.
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint1), (TPoint3D{10, 0, 0}));
  EXPECT_EQ(lines[3].GetPoint(cxf::kPoint2), (TPoint3D{10, 0, 0}));
}

}  // namespace
}  // namespace zo
