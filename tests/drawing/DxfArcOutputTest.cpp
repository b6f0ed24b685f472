/*
 * Tests how circles, arcs and ellipses become chords in the compiled records. Most tests compile a
 * small drawing made of group codes and look at the records that come out; a few call the chord
 * count or the sweep directly, after setting the header extents by hand. The count grows with the
 * curve's length relative to the drawing's size, between a minimum and a maximum, and falls again
 * when many records are already written. Circles and arcs come out as chains of three chords a
 * record, ellipses as single lines, and thick circles as faces.
 */
#include "drawing/DxfArcOutput.h"

#include <cmath>

#include "DxfCompileFixture.h"

namespace zo {
namespace {

using test::TGroups;
using Type = TCxfRecordType;

class DxfArcOutputTest : public test::DxfCompileTest {
 protected:
  // The header box sets the scale for the chord count, so width and height decide the result as
  // much as the radius does.
  std::vector<TCxfRecord> CompileEntities(double width, double height, const TGroups& entities) {
    return Compile(test::Drawing({test::Header(0, 0, width, height)}, entities));
  }
};

TEST_F(DxfArcOutputTest, ACircleGetsAtLeastTheMinimumOfChords) {
  // 50 × 31.4 / 100 = 15 chords are fewer than the 24 a full circle needs.
  const auto records = CompileEntities(100, 50, {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "5"}});
  const auto chains = OfType(records, Type::Polyline3);
  // Three chords fit in a record, so 24 chords take eight.
  ASSERT_EQ(chains.size(), 8u);
  EXPECT_EQ(chains[0].GetPoint(cxf::kPoint1), (TPoint3D{5, 0, 0}));
  for (std::size_t i = 1; i < chains.size(); ++i) {
    // Each record has to start exactly where the one before ended, or the curve would show gaps.
    EXPECT_EQ(chains[i].GetPoint(cxf::kPoint1), chains[i - 1].GetPoint(cxf::kPoint4));
  }
  const TPoint3D end = chains.back().GetPoint(cxf::kPoint4);
  EXPECT_NEAR(end.x, 5, 1e-9);
  EXPECT_NEAR(end.y, 0, 1e-9);
}

// The arc is 157 long, so 50 × 157 / 100 = 78 chords are cut to the maximum of 50.
TEST_F(DxfArcOutputTest, ALongArcGetsTheMaximumAndALastShortRecord) {
  const auto records =
      CompileEntities(100, 100, {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "100"}, {50, "0"}, {51, "90"}});
  const auto chains = OfType(records, Type::Polyline3);
  ASSERT_EQ(chains.size(), 17u);  // 50 chords: sixteen full records and (A, p49, p50, p50)
  const TCxfRecord& last = chains.back();
  // Two chords are left for the last record, which repeats its end point to fill the fourth place.
  EXPECT_EQ(last.GetPoint(cxf::kPoint3), last.GetPoint(cxf::kPoint4));
  EXPECT_NE(last.GetPoint(cxf::kPoint2), last.GetPoint(cxf::kPoint3));
  EXPECT_NEAR(last.GetPoint(cxf::kPoint4).y, 100, 1e-9);
}

TEST_F(DxfArcOutputTest, ArcsAcrossZeroSweepForwardAndEmptyArcsWriteNothing) {
  EXPECT_DOUBLE_EQ(SweepAngle(350, 10), 20);
  EXPECT_DOUBLE_EQ(SweepAngle(0, 360), 360);
  // Equal angles count as a full turn here, so an empty arc cannot be recognised by a sweep of
  // zero; the entity below still has to write nothing.
  EXPECT_DOUBLE_EQ(SweepAngle(10, 10), 360);
  const auto records = CompileEntities(100, 100, {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "10"},
                                                  {51, "10"}});
  EXPECT_TRUE(OfType(records, Type::Polyline3).empty());
}

TEST_F(DxfArcOutputTest, AScaledCircleGetsMoreChords) {
  TMatrix4 doubled = IdentityMatrix4;
  // The matrix doubles lengths, so the radius of 10 counts as 20. That gives 50 × 125.7 / 100 = 62
  // chords, cut to 50, against 31 without the scale.
  doubled[0][0] = doubled[1][1] = doubled[2][2] = 2;
  // No drawing is compiled in this test, so the flags and the corner that a header would supply
  // are set by hand.
  compiler.Dxf.Header.HasExtMin = compiler.Dxf.Header.HasExtMax = true;
  compiler.Dxf.Header.DxfHeaderExtMax = {100, 100, 0};
  EXPECT_EQ(ArcSegmentCount(compiler, IdentityMatrix4, 10, 360), 31);
  EXPECT_EQ(ArcSegmentCount(compiler, doubled, 10, 360), 50);
}

// By length alone each case would reach the maximum of 50: even the 30 degree arc is 52 long in a
// drawing of size 10. Any smaller count therefore comes from the number of records already
// written. The counts are not strictly proportional to the sweep: at 200000 records a full turn
// gets 8 chords and a half turn still 6.
TEST_F(DxfArcOutputTest, LargeFilesGetCoarserArcs) {
  compiler.Dxf.Header.HasExtMin = compiler.Dxf.Header.HasExtMax = true;
  compiler.Dxf.Header.DxfHeaderExtMax = {10, 10, 0};
  compiler.Writer.CompileMode = true;
  const struct {
    std::int32_t records;
    double sweep;
    std::int32_t chords;
  } cases[] = {{1000, 360, 50}, {80000, 360, 24}, {80000, 90, 6}, {200000, 360, 8}, {200000, 180, 6},
               {200000, 30, 3}};
  for (const auto& c : cases) {
    compiler.Writer.CurrentRecordNumber = c.records;
    EXPECT_EQ(ArcSegmentCount(compiler, IdentityMatrix4, 100, c.sweep), c.chords) << c.records << " " << c.sweep;
  }
}

TEST_F(DxfArcOutputTest, WithoutUsableExtentsTheCountFallsBackToTheMaximum) {
  // The drawing before has extents of its own, which the next one does not inherit.
  EXPECT_EQ(OfType(CompileEntities(100, 100, {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}}), Type::Polyline3).size(),
            8u);
  // If the extents of the drawing before were kept, this circle would again give eight records.
  const auto records = Compile(test::Drawing({}, {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}}));
  EXPECT_EQ(OfType(records, Type::Polyline3).size(), 17u);  // 50 chords
  // A box of size zero cannot serve as a divisor and is treated like a missing one.
  const auto flat = Compile(test::Drawing({test::Header(0, 0, 0, 0)}, {{0, "CIRCLE"}, {10, "0"}, {40, "1"}}));
  EXPECT_EQ(OfType(flat, Type::Polyline3).size(), 17u);
  EXPECT_EQ(ArcSegmentCount(compiler, IdentityMatrix4, std::nan(""), 90), 50);
}

TEST_F(DxfArcOutputTest, AThickCircleIsAWallOfFaces) {
  const auto records = CompileEntities(100, 50, {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "5"}, {39, "3"}});
  EXPECT_TRUE(OfType(records, Type::Polyline3).empty());
  const auto faces = OfType(records, Type::Face);
  // Each of the 24 chords becomes one upright face and no chain is written. The fourth corner of
  // the first face is the start point (5, 0, 0) raised by the thickness of 3.
  ASSERT_EQ(faces.size(), 24u);
  EXPECT_EQ(faces[0].GetPoint(cxf::kPoint4), (TPoint3D{5, 0, 3}));
}

// The centre at x = 2 and the radius of 1 put the start at x = 3 in object coordinates, which
// becomes -3 in the world.
TEST_F(DxfArcOutputTest, AnArcWithAnotherExtrusionIsDrawnInItsObjectCoordinates) {
  const auto records = CompileEntities(100, 100, {{0, "ARC"}, {10, "2"}, {20, "0"}, {40, "1"}, {50, "0"},
                                                  {51, "90"}, {210, "0"}, {220, "0"}, {230, "-1"}});
  const auto chains = OfType(records, Type::Polyline3);
  ASSERT_FALSE(chains.empty());
  EXPECT_EQ(chains[0].GetPoint(cxf::kPoint1), (TPoint3D{-3, 0, 0}));  // x mirrored by the extrusion (0, 0, -1)
}

// The first ellipse starts at the end of its major axis, (1, 1 + 2). The second has no major axis
// groups, so the 24 lines all belong to the first.
TEST_F(DxfArcOutputTest, EllipsesFollowTheirMajorAxisAndAZeroAxisDrawsNothing) {
  const auto records = CompileEntities(100, 100, {{0, "ELLIPSE"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "2"},
                                                  {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"},
                                                  {0, "ELLIPSE"}, {10, "1"}, {20, "1"}, {40, "0.5"}});
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 24u);
  const TPoint3D first = lines[0].GetPoint(cxf::kPoint1);
  EXPECT_NEAR(first.x, 1, 1e-12);
  EXPECT_NEAR(first.y, 3, 1e-12);
  EXPECT_NEAR(lines[6].GetPoint(cxf::kPoint1).x, 0, 1e-12);  // a quarter on: the minor axis, half as long
}

TEST_F(DxfArcOutputTest, AnArcAHairShortOfAFullTurnIsDrawnNearlyWhole) {
  // 270 to 269.99999427 degrees sweeps 359.99999427: 24 chords from (0, -5) round to (0, -5).
  const auto records = CompileEntities(100, 100, {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "270"},
                                                  {51, "269.99999427"}});
  const auto chains = OfType(records, Type::Polyline3);
  ASSERT_EQ(chains.size(), 8u);
  const TPoint3D start = chains.front().GetPoint(cxf::kPoint1);
  const TPoint3D end = chains.back().GetPoint(cxf::kPoint4);
  EXPECT_NEAR(start.x, 0, 1e-9);
  EXPECT_NEAR(start.y, -5, 1e-9);
  // The arc stops about 1e-7 radians short, which at radius 5 is 5e-7 in x; hence the wider
  // tolerance here.
  EXPECT_NEAR(end.x, 0, 1e-6);
  EXPECT_NEAR(end.y, -5, 1e-9);
  // An end a hair past the start is an empty arc, as equal angles are.
  const auto tiny = CompileEntities(100, 100, {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "270"},
                                               {51, "270.000001"}});
  EXPECT_TRUE(OfType(tiny, Type::Polyline3).empty());
}

TEST_F(DxfArcOutputTest, CurvesOutOfTheXYPlaneKeepTheirWorldAxesAndUnitThickness) {
  // An ellipse about (1, 1, 1) in the plane x = 1 with its major axis (0, 4, 0):
  // the first point is the axis end (1, 5, 1), a quarter on the minor end (1, 1, 3).
  const auto ellipse = CompileEntities(100, 100, {{0, "ELLIPSE"}, {10, "1"}, {20, "1"}, {30, "1"}, {11, "0"},
                                                  {21, "4"}, {31, "0"}, {40, "0.5"}, {41, "0"},
                                                  {42, "6.283185307179586"}, {210, "1"}, {220, "0"}, {230, "0"}});
  const auto lines = OfType(ellipse, Type::Line);
  ASSERT_EQ(lines.size(), 24u);
  const TPoint3D first = lines[0].GetPoint(cxf::kPoint1);
  const TPoint3D quarter = lines[6].GetPoint(cxf::kPoint1);
  EXPECT_NEAR(first.x, 1, 1e-12);
  EXPECT_NEAR(first.y, 5, 1e-12);
  EXPECT_NEAR(first.z, 1, 1e-12);
  EXPECT_NEAR(quarter.x, 1, 1e-12);
  EXPECT_NEAR(quarter.y, 1, 1e-12);
  EXPECT_NEAR(quarter.z, 3, 1e-12);
  // A thick circle at z = 3 under the extrusion (0, 0, 2) stands from z = 3 to z = 5.
  const auto circle = CompileEntities(100, 100, {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {30, "3"}, {40, "5"},
                                                 {39, "2"}, {210, "0"}, {220, "0"}, {230, "2"}});
  // The extrusion has length 2 but gives only a direction. Were the thickness multiplied by it,
  // the wall would reach z = 7.
  const auto walls = OfType(circle, Type::Face);
  ASSERT_EQ(walls.size(), 24u);
  EXPECT_NEAR(walls[0].GetPoint(cxf::kPoint1).z, 3, 1e-12);
  EXPECT_NEAR(walls[0].GetPoint(cxf::kPoint3).z, 5, 1e-12);
}

}  // namespace
}  // namespace zo
