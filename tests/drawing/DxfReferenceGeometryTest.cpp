// Compiled geometry against an independent DXF reader (ezdxf): small drawings
// that put every entity kind into planes of every orientation, through nested
// inserts and unusual file layouts, must compile to the extents and corners
// the reference finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DxfCompileFixture.h"
#include "DxfReference.h"

namespace zo {
namespace {

using test::Block;
using test::Drawing;
using test::Join;
using test::Section;
using test::TGroups;

// The vector goes into the groups exactly as written. The cases rely on this to give extrusions
// that are not of unit length, which the compiler has to normalise itself.
TGroups Extrusion(const std::string& x, const std::string& y, const std::string& z) {
  return {{210, x}, {220, y}, {230, z}};
}

// The entity is taken by value and the extra groups go to its end, so a constant or shared entity
// stays as it was. The calls can be nested to add thickness, extrusion or flags in turn.
TGroups With(TGroups entity, const TGroups& more) {
  entity.insert(entity.end(), more.begin(), more.end());
  return entity;
}

// With an extrusion added, the centre counts in the object coordinates of that plane, so (1, 2, 3)
// is no longer a world position.
TGroups Circle(const std::string& x, const std::string& y, const std::string& z, const std::string& radius) {
  return {{0, "CIRCLE"}, {8, "0"}, {10, x}, {20, y}, {30, z}, {40, radius}};
}

// Angles are in degrees and run counterclockwise from start to end. An end below the start, as in
// 270 to 269.99999427, therefore passes through 0 and makes almost a whole turn.
TGroups Arc(const std::string& x, const std::string& y, const std::string& radius, const std::string& start,
            const std::string& end) {
  return {{0, "ARC"}, {8, "0"}, {10, x}, {20, y}, {30, "0"}, {40, radius}, {50, start}, {51, end}};
}

// Start and end are parameters in radians, unlike the degrees of Arc. The axis in groups 11 to 31
// is a vector from the centre to the end of the major axis, and the ratio gives the minor axis: an
// axis of length 4 with ratio 0.5 has a minor half-axis of 2.
TGroups Ellipse(const TGroups& centreAndAxis, const std::string& ratio, const std::string& start,
                const std::string& end) {
  TGroups groups{{0, "ELLIPSE"}, {8, "0"}};
  groups.insert(groups.end(), centreAndAxis.begin(), centreAndAxis.end());
  groups.insert(groups.end(), {{40, ratio}, {41, start}, {42, end}});
  return groups;
}

// Corners in DXF solid order, z 0 in object coordinates.
TGroups Solid(const std::string& kind) {
  // The third corner lies above the first and the fourth above the second, so the outline runs 1,
  // 2, 4, 3 and encloses a rectangle of 2 by 1. Joined in the order of the groups, the same
  // corners would make a bow tie.
  return {{0, kind}, {8, "0"},  {10, "0"}, {20, "0"}, {30, "0"}, {11, "2"}, {21, "0"}, {31, "0"},
          {12, "0"}, {22, "1"}, {32, "0"},  {13, "2"}, {23, "1"}, {33, "0"}};
}

// Group 90 is taken from the list of vertices, so the count can't disagree with what follows. The
// head has to come before the vertices because each group 10 starts a new vertex, and the groups
// after it, such as the bulge in 42, belong to that vertex.
TGroups LwPolyline(const TGroups& head, const std::vector<TGroups>& vertices) {
  TGroups groups{{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"},
                 {90, std::to_string(vertices.size())}};
  groups.insert(groups.end(), head.begin(), head.end());
  for (const TGroups& vertex : vertices) groups.insert(groups.end(), vertex.begin(), vertex.end());
  return groups;
}

// A POLYLINE in the R12 way: its elevation is the z of its own point, and
// every vertex carries a z of 0.
TGroups Polyline(const TGroups& head, const std::vector<TGroups>& vertices) {
  // Group 66 announces that VERTEX entities follow, and the SEQEND at the end closes the run. The
  // head supplies the polyline's own point and flags, so it must stand before the first VERTEX.
  TGroups groups{{0, "POLYLINE"}, {8, "0"}, {66, "1"}};
  groups.insert(groups.end(), head.begin(), head.end());
  for (const TGroups& vertex : vertices) {
    groups.insert(groups.end(), {{0, "VERTEX"}, {8, "0"}});
    groups.insert(groups.end(), vertex.begin(), vertex.end());
  }
  groups.insert(groups.end(), {{0, "SEQEND"}, {8, "0"}});
  return groups;
}

TGroups Vertex(const std::string& x, const std::string& y, const std::string& z = "0") {
  return {{10, x}, {20, y}, {30, z}};
}

// No position is filled in here, so the caller's groups have to bring 10, 20 and 30 along with any
// scale, rotation or extrusion.
TGroups InsertOf(const std::string& block, const TGroups& more) {
  TGroups groups{{0, "INSERT"}, {8, "0"}, {2, block}};
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

// An octahedron of eight triangles as a polyface mesh.
TGroups Octahedron() {
  // Flag 192 marks a polyface vertex that holds a position. The six positions come first because
  // the faces refer to them by their place in this list, counted from 1.
  std::vector<TGroups> vertices = {
      With(Vertex("1", "0", "0"), {{70, "192"}}),  With(Vertex("-1", "0", "0"), {{70, "192"}}),
      With(Vertex("0", "1", "0"), {{70, "192"}}),  With(Vertex("0", "-1", "0"), {{70, "192"}}),
      With(Vertex("0", "0", "1.5"), {{70, "192"}}), With(Vertex("0", "0", "-1.5"), {{70, "192"}})};
  const int faces[8][3] = {{1, 3, 5}, {3, 2, 5}, {2, 4, 5}, {4, 1, 5}, {3, 1, 6}, {2, 3, 6}, {4, 2, 6}, {1, 4, 6}};
  for (const auto& face : faces) {
    // Flag 128 alone marks a face, whose own point is a dummy 0. The minus sign on the third index
    // hides the edge that starts there and must not be lost as a bad index: {1, 3, 5} is written
    // as 1, 3, -5 and still means the corners (1, 0, 0), (0, 1, 0) and (0, 0, 1.5).
    vertices.push_back({{10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, std::to_string(face[0])},
                        {72, std::to_string(face[1])}, {73, std::to_string(-face[2])}});
  }
  return Polyline({{10, "0"}, {20, "0"}, {30, "0"}, {70, "64"}, {71, "6"}, {72, "8"}}, vertices);
}

// The name appears in the trace of a failing check. Faces are counted only where countFaces is
// set, which is the polyface case; the others are judged by extents and corners.
struct TCase {
  const char* name;
  TGroups drawing;
  bool countFaces = false;
};

// A header with extents, so that arcs get their usual chords, and a version
// that has the reference reader read LWPOLYLINE entities in full.
TGroups Header() {
  return Section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$EXTMIN"}, {10, "-20"}, {20, "-20"}, {30, "0"},
                            {9, "$EXTMAX"}, {10, "20"}, {20, "20"}, {30, "0"}});
}

// Without blocks the BLOCKS section is left out altogether instead of being written empty. Cases
// that need another order of sections, or a header of their own, join the sections themselves and
// add the closing EOF.
TGroups Plain(const TGroups& entities, const TGroups& blocks = {}) {
  if (blocks.empty()) return Drawing({Header()}, entities);
  return Drawing({Header(), Section("BLOCKS", blocks)}, entities);
}

// Builds the drawings as lists of groups, so that the same data can be written to a file for the
// reference reader and handed to the compiler.
std::vector<TCase> Cases() {
  // Its length is about 3.74. A thickness of 2 must still move the copy by 2 along the normal, not
  // by 7.48.
  const TGroups tilted = Extrusion("1", "2", "3");  // not a unit vector
  // The DXF rule for the plane's x axis starts from world Y when x and y of the unit normal are
  // both below 1/64 (0.0156), and otherwise from world Z. The raw x of 0.001 is below that, but
  // the unit x is 0.001 / 0.0051 = 0.196, so applying the rule before normalising turns the plane
  // the wrong way.
  const TGroups nearPole = Extrusion("0.001", "0", "0.005");  // tiny, and away from the pole once unit
  const TGroups sideways = Extrusion("1", "0", "0");
  const TGroups down = Extrusion("0", "0", "-5");
  // A downward normal reverses the x axis of the plane and keeps y, so the solid's corners at x 2
  // land at x -2 in the block. This makes the block lopsided, and a mirror or turn applied wrongly
  // shows in the extents.
  const TGroups unitBlock = Block("UNIT", Join({{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                                                 {11, "1"}, {21, "0"}, {31, "0"}},
                                                With(Circle("0", "1", "0", "0.5"), Extrusion("0", "0", "2")),
                                                With(Solid("SOLID"), down)}));
  // The second insert lies in the plane whose x axis is world Y and whose y axis is world Z, so
  // its point (-1, 1, 0) is (0, -1, 1) in the block. Its x scale of -1 also mirrors the contents,
  // before the turn by 200 degrees.
  const TGroups nested =
      Block("NEST", Join({InsertOf("UNIT", {{10, "2"}, {20, "0"}, {30, "1"}, {41, "2"}, {42, "2"}, {43, "2"},
                                          {50, "30"}}),
                          InsertOf("UNIT", Join({{{10, "-1"}, {20, "1"}, {30, "0"}, {41, "-1"}, {50, "200"}},
                                               sideways}))}));
  // Each case aims at one way to go wrong. In the closed polyline at elevation 5, for example, the
  // bulge of 1 makes a half circle from (2, 2) to (0, 2) with centre (1, 2), so the extents reach
  // y 3 although no vertex lies above y 2. The last two cases change the file layout: blocks that
  // follow the entities using them, and names such as ENTITIES, ENDSEC or EOF given to layers,
  // blocks and header values.
  std::vector<TCase> cases = {
      {"circle with a long extrusion", Plain(With(Circle("1", "2", "3", "2"), Extrusion("0", "0", "2")))},
      {"thick circle in a tilted plane", Plain(With(Circle("1", "2", "3", "2"), Join({{{39, "2"}}, tilted})))},
      {"thick arc in a side plane", Plain(With(Arc("1", "2", "3", "30", "200"), Join({{{39, "1"}}, sideways})))},
      {"arc in a plane near the pole", Plain(With(Arc("1", "2", "3", "-45", "100"), nearPole))},
      {"arc a hair short of a full turn", Plain(Arc("0", "0", "5", "270", "269.99999427"))},
      {"ellipse in a side plane",
       Plain(With(Ellipse({{10, "1"}, {20, "1"}, {30, "1"}, {11, "0"}, {21, "4"}, {31, "0"}}, "0.5", "0",
                          "6.283185307"),
                  sideways))},
      {"elliptic arc in a slanted plane",
       Plain(With(Ellipse({{10, "0"}, {20, "0"}, {30, "2"}, {11, "0"}, {21, "0"}, {31, "3"}}, "0.3", "0.5", "4"),
                  Extrusion("1", "1", "0")))},
      {"thick solid under a long downward extrusion", Plain(With(Solid("SOLID"), Join({{{39, "1"}}, down})))},
      {"thick trace in a tilted plane", Plain(With(Solid("TRACE"), Join({{{39, "0.5"}}, tilted})))},
      {"3-D face", Plain({{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "1"},
                          {12, "1"}, {22, "1"}, {32, "2"}, {13, "0"}, {23, "1"}, {33, "1"}})},
      {"thick line and point along a long extrusion",
       Plain(Join({With({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "3"}, {21, "1"}, {31, "0"}},
                        Join({{{39, "2"}}, Extrusion("0", "0", "2")})),
                   With({{0, "POINT"}, {8, "0"}, {10, "5"}, {20, "5"}, {30, "1"}}, Join({{{39, "-1"}}, tilted}))}))},
      {"wide lightweight polyline in a plane near the pole",
       Plain(LwPolyline(Join({{{38, "2"}, {43, "0.5"}}, nearPole}),
                        {{{10, "0"}, {20, "0"}}, {{10, "4"}, {20, "0"}}, {{10, "4"}, {20, "3"}}}))},
      {"thick bulged lightweight polyline in a side plane",
       Plain(LwPolyline(Join({{{39, "1"}, {70, "1"}}, sideways}),
                        {{{10, "0"}, {20, "0"}, {42, "0.5"}},
                         {{10, "4"}, {20, "0"}},
                         {{10, "4"}, {20, "3"}, {42, "-2"}}}))},
      {"polyline with its elevation in group 30",
       Plain(Polyline(With({{10, "0"}, {20, "0"}, {30, "5"}, {70, "1"}}, Extrusion("0", "0", "2")),
                      {Vertex("0", "0"), Vertex("2", "0"), With(Vertex("2", "2"), {{42, "1"}}), Vertex("0", "2")}))},
      {"polyline with its elevation in group 30, stored in a block",
       Plain(InsertOf("RING", {{10, "1"}, {20, "1"}, {30, "1"}, {50, "90"}}),
             Block("RING", Polyline(Join({{{10, "0"}, {20, "0"}, {30, "-2"}, {40, "0.5"}, {41, "0.5"}}, tilted}),
                                    {Vertex("0", "0"), Vertex("3", "0"), Vertex("3", "3")})))},
      {"wide polyline in a side plane",
       Plain(Polyline(Join({{{10, "0"}, {20, "0"}, {30, "1.5"}, {40, "1"}, {41, "1"}}, sideways}),
                      {Vertex("0", "0"), Vertex("3", "0"), Vertex("3", "4")}))},
      {"3-D polyline", Plain(Polyline({{10, "0"}, {20, "0"}, {30, "0"}, {70, "8"}},
                                      {With(Vertex("0", "0", "1"), {{70, "32"}}),
                                       With(Vertex("1", "2", "3"), {{70, "32"}}),
                                       With(Vertex("-1", "4", "-2"), {{70, "32"}})}))},
      {"polyface of triangles", Plain(Octahedron()), true},
      {"polygon mesh",
       Plain(Polyline({{10, "0"}, {20, "0"}, {30, "0"}, {70, "16"}, {71, "2"}, {72, "3"}},
                      {With(Vertex("0", "0", "0"), {{70, "64"}}), With(Vertex("1", "0", "1"), {{70, "64"}}),
                       With(Vertex("2", "0", "0"), {{70, "64"}}), With(Vertex("0", "1", "1"), {{70, "64"}}),
                       With(Vertex("1", "1", "2"), {{70, "64"}}), With(Vertex("2", "1", "1"), {{70, "64"}})}))},
      {"nested, mirrored and tilted inserts",
       Plain(Join({InsertOf("NEST", Join({{{10, "5"}, {20, "-3"}, {30, "1"}, {50, "45"}}, tilted})),
                   InsertOf("UNIT", {{10, "-4"}, {20, "0"}, {30, "0"}, {43, "-3"}})}),
             Join({unitBlock, nested}))},
      {"blocks after the entities",
       Join({Header(),
             Section("ENTITIES", Join({InsertOf("UNIT", {{10, "10"}, {20, "10"}, {30, "0"}}),
                                       InsertOf("NEST", {{10, "-10"}, {20, "5"}, {30, "0"}})})),
             Section("BLOCKS", Join({unitBlock, nested})), {{0, "EOF"}}})},
      {"section names as values of other groups",
       Join({Section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}, {9, "$MENU"}, {1, "ENTITIES"},
                                {9, "$PROJECTNAME"}, {1, "BLOCKS"}, {9, "$EXTMIN"}, {10, "-20"}, {20, "-20"},
                                {30, "0"}, {9, "$EXTMAX"}, {10, "20"}, {20, "20"}, {30, "0"}}),
             Section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "4"}, {0, "LAYER"}, {2, "0"}, {70, "0"},
                                {62, "7"}, {6, "CONTINUOUS"}, {0, "LAYER"}, {2, "ENTITIES"}, {70, "0"}, {62, "1"},
                                {6, "CONTINUOUS"}, {0, "LAYER"}, {2, "BLOCK"}, {70, "0"}, {62, "2"},
                                {6, "CONTINUOUS"}, {0, "LAYER"}, {2, "ENDSEC"}, {70, "0"}, {62, "3"},
                                {6, "CONTINUOUS"}, {0, "ENDTAB"}}),
             Section("BLOCKS", Join({unitBlock, Block("EOF", {{0, "LINE"}, {8, "ENDSEC"}, {10, "0"}, {20, "0"},
                                                              {30, "0"}, {11, "0"}, {21, "2"}, {31, "0"}}, "BLOCK"),
                                     Block("SECTION", InsertOf("EOF", {{10, "1"}, {20, "0"}, {30, "0"}}), "BLOCK")})),
             Section("ENTITIES", Join({InsertOf("UNIT", {{10, "3"}, {20, "4"}, {30, "5"}}),
                                       InsertOf("SECTION", {{8, "ENDSEC"}, {10, "7"}, {20, "7"}, {30, "7"}}),
                                       {{0, "LINE"}, {8, "ENTITIES"}, {10, "-1"}, {20, "-1"}, {30, "0"},
                                        {11, "0"}, {21, "0"}, {31, "0"}}})),
             {{0, "EOF"}}})},
  };
  return cases;
}

class DxfReferenceGeometryTest : public test::DxfCompileTest {};

TEST_F(DxfReferenceGeometryTest, CompiledDrawingsHaveTheReferenceExtentsCornersAndFaces) {
  const std::vector<TCase> cases = Cases();
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The index makes the file name, because the case names contain spaces and commas. The path is
    // also the key for finding the result later.
    files.push_back(test::WriteTextFile(folder.path() / ("case" + std::to_string(i) + ".dxf"),
                                        test::DxfText(cases[i].drawing)));
  }
  // One run of the reader handles all the files, so Python and ezdxf start only once. A run that
  // exits with an error gives no result at all, and the test is then skipped, not failed.
  const auto reference = test::ReferenceGeometry(files);
  if (!reference) GTEST_SKIP() << "the reference reader (" ZO_REFERENCE_PYTHON " with ezdxf) cannot run";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The key must be the very path string that was passed to the reader. A file it did not report
    // makes at() throw instead of comparing against empty geometry.
    const test::TReferenceGeometry& geometry = reference->at(files[i].string());
    EXPECT_EQ(geometry.Error, "");
    const auto records = Compile(cases[i].drawing);
    EXPECT_TRUE(compiled);
    // A reference error has already failed the check above, and its geometry would be meaningless.
    // Without records there is no record 0 to read the extents from.
    if (!geometry.Error.empty() || records.empty()) continue;
    const TPoint3D min = records[0].GetPoint(cxf::kPoint1);
    const TPoint3D max = records[0].GetPoint(cxf::kPoint2);
    // Chords end on the curve but cut inside it, so the extents of an arc may differ by the
    // tolerance the reference gives; 1e-9 only covers rounding.
    EXPECT_TRUE(test::ExtentsAgree(min, max, geometry, 1e-9));
    // This looks in one direction only: each reference corner needs a compiled point, while extra
    // compiled points pass as long as the extents agree.
    EXPECT_TRUE(test::CornersPresent(test::CompiledPoints(records), geometry, 1e-9));
    if (cases[i].countFaces) {
      // A face may be compiled to either record type, so the two counts are added before the
      // comparison.
      EXPECT_EQ(static_cast<int>(OfType(records, TCxfRecordType::Face).size() +
                                 OfType(records, TCxfRecordType::FilledFace).size()),
                geometry.Faces);
    }
  }
}

}  // namespace
}  // namespace zo
