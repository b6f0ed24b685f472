// The placement helpers of the export: insert transforms, quarter turns,
// model names and placement order from hand-built descriptor tables, the
// level offsets, and the angles re-expressed for the opposite sense of turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/DlxLevels.h"
#include "export/DlxWrappers.h"
#include "export/InsertPlacement.h"
#include "export/RotationAngles.h"
#include "export/UldRecorder.h"
#include "app/geometry/GeometryExpectations.h"

namespace zo {
namespace {

TPoint3D TransformedBy(const TMatrix4& m, const TPoint3D& p) { return zo::Transformed(p, m); }

// The tolerance of 1e-9 absorbs the rounding in the sine and cosine of a right angle, yet still
// shows a turn of a millionth of a degree on these points.
void ExpectPlacedNear(const TPoint3D& actual, const TPoint3D& expected) { ExpectPointNear(actual, expected, 1e-9); }

// GoogleTest builds a new fixture for each test, so a test may change the tables freely. Within
// one test the changes stay from case to case.
class PlacementHelpersTest : public ::testing::Test {
 protected:
  PlacementHelpersTest() {
    // The Next counts are one past the last record in use: inserts 1 and 2 exist, and 3 is already
    // refused.
    tables.Counts.NextInsert = 3;
    tables.Counts.NextSource = 2;
    tables.Counts.NextFotom = 2;
    // Insert 1: twice as long in x, a quarter turn about z about a point that
    // is not used, then 10 along x; its third entry is not in use.
    TLdsInsert& body = tables.Insert(1);
    body.FileName = "ZO50_BODY.dxf";
    body.Scale = {2, 1, 1};
    body.Rotations[0] = {90, 2, {5, 5, 0}};
    // Applied, this turn would lift (0, 2, 0) by about 3.5e-8 in z, more than the 1e-9 tolerance,
    // so the transform has to skip it.
    body.Rotations[1] = {1e-6, 0, {}};
    body.Rotations[2] = {90, 0, {}};
    // RotationCount is also one past the last entry in use: 3 means two turns, and 1, as on the
    // cover, means none.
    body.RotationCount = 3;
    body.Position = {10, 0, 0};
    body.Level = 3;
    TLdsInsert& cover = tables.Insert(2);
    cover.FileName = "COVER.DXF";
    cover.Scale = {1, 0.5, 2.25};
    cover.RotationCount = 1;
    cover.Level = 1;
    tables.Source(1).FotomIndex = 1;
    // Tuple numbers start at 1, so number 2 is Tuples[1].
    tables.Source(1).TupleNumber = 2;
    tables.Fotom(1).TupleCount = 2;
  }

  TLdsTables tables;
};

TEST_F(PlacementHelpersTest, InsertTransformScalesTurnsAndMoves) {
  struct TCase {
    bool withRotations, withScale;
    TPoint3D image;
  };
  // (1, 0, 0): scaled to (2, 0, 0), turned to (0, 2, 0), moved to (10, 2, 0).
  for (const TCase& c : {TCase{true, true, {10, 2, 0}}, TCase{false, true, {12, 0, 0}},
                         TCase{true, false, {10, 1, 0}}, TCase{false, false, {11, 0, 0}}}) {
    TMatrix4 m;
    // The two switches work independently, and the position is added in all four cases: without
    // turns (2, 0, 0) only moves to (12, 0, 0).
    ASSERT_TRUE(InsertRotationTransform(tables, 1, c.withRotations, c.withScale, m));
    ExpectPlacedNear(TransformedBy(m, {1, 0, 0}), c.image);
  }
  TMatrix4 m;
  // A refused insert must still leave the identity in the matrix.
  EXPECT_FALSE(InsertRotationTransform(tables, 3, true, true, m));
  EXPECT_EQ(m, IdentityMatrix4);
}

TEST_F(PlacementHelpersTest, InsertTurnsReachTheLightAboutTheSameAxes) {
  TUldRecorder recorder;
  const auto light = recorder.NewLightEmittingObject();
  TLeoList leos;
  tables.Insert(1).RotationCount = 4;  // all three entries: the 1e-6 one turns nothing
  ASSERT_TRUE(ApplyInsertRotationsToLeo(tables, 1, light, leos));
  // The comparison is exact: had the 1e-6 turn about x been added, the first component would be
  // 90.000001.
  EXPECT_EQ(light->GetObjectRotation(), (TUldVector{90, 0, 90}));
  // An insert without turns counts as success and leaves the light's rotation as it was.
  EXPECT_TRUE(ApplyInsertRotationsToLeo(tables, 2, light, leos));
  EXPECT_EQ(light->GetObjectRotation(), (TUldVector{90, 0, 90}));
}

TEST_F(PlacementHelpersTest, QuarterTurnsAboutZFromTheInsertOrTheTuple) {
  struct TCase {
    double angle;
    int axis;
    double tupleTurn;
    bool ruleBased;
    int insert;
    bool expected;
  };
  // A quarter turn of either sign counts, from the insert or from the tuple. A rule-based table or
  // an insert out of range gives false even when both hold 90.
  const std::vector<TCase> cases{
      {90, 2, 0, false, 1, true},   {-90, 2, 0, false, 1, true},   {45, 2, 0, false, 1, false},
      {90, 0, 0, false, 1, false},  {0, 2, 90, false, 1, true},    {0, 2, -90, false, 1, true},
      {0, 2, 45, false, 1, false},  {90, 2, 90, true, 1, false},   {90, 2, 90, false, 7, false},
  };
  for (const TCase& c : cases) {
    tables.Insert(1).Rotations[0] = {c.angle, static_cast<std::uint8_t>(c.axis), {}};
    tables.Insert(1).RotationCount = 2;
    tables.Fotom(1).Tuples[1].Factor2 = c.tupleTurn;
    tables.Header.RuleBased = c.ruleBased ? 1 : 0;
    // Starting from the opposite of the expected value proves that the call writes its result in
    // every case.
    bool quarterTurned = !c.expected;
    EXPECT_EQ(TestQuarterTurn(tables, c.insert, 1, quarterTurned), c.expected) << c.angle << " " << c.tupleTurn;
    EXPECT_EQ(quarterTurned, c.expected);
  }
  // A source without a tuple turns nothing.
  tables.Header.RuleBased = 0;
  // The last case left 90 here and in Tuples[1]. With this one cleared, a true result could come
  // only from reading a tuple that the source does not select or that lies beyond TupleCount 2.
  tables.Insert(1).Rotations[0].Angle = 0;
  tables.Fotom(1).Tuples[2].Factor2 = 90;
  tables.Source(1).TupleNumber = 3;
  bool quarterTurned = true;
  EXPECT_FALSE(TestQuarterTurn(tables, 1, 1, quarterTurned));
  EXPECT_FALSE(quarterTurned);
}

TEST_F(PlacementHelpersTest, ModelAndDrawingNames) {
  std::string name = "old";
  ASSERT_TRUE(InsertModelName(tables, 2, name));
  // Each scale is written in thousandths, padded to four digits: 0.5 becomes 0500 and 2.25 becomes
  // 2250.
  EXPECT_EQ(name, "COVER_1000_0500_2250");
  ASSERT_TRUE(InsertDrawingName(tables, 1, name));
  EXPECT_EQ(name, "ZO50_BODY");
  // On failure the name is emptied, so the earlier ZO50_BODY cannot be taken for the result.
  EXPECT_FALSE(InsertModelName(tables, 0, name));
  EXPECT_EQ(name, "");
}

TEST_F(PlacementHelpersTest, InsertsAreOrderedByTheirLevel) {
  std::vector<std::string> list{"1", "2", "x", "99"};
  // The last two arguments are positions in the list, not insert numbers: "1" has level 3 and
  // sorts after "2" with level 1.
  EXPECT_GT(CompareInsertOrder(tables, list, 0, 1), 0);
  EXPECT_LT(CompareInsertOrder(tables, list, 1, 0), 0);
  EXPECT_EQ(CompareInsertOrder(tables, list, 2, 3), 0);
  std::vector<int> positions{0, 1, 2};
  std::ranges::stable_sort(positions, [&](int i, int j) { return CompareInsertOrder(tables, list, i, j) < 0; });
  // The entry "x", which names no insert, sorts ahead of both levels.
  EXPECT_EQ(positions, (std::vector<int>{2, 1, 0}));
}

TEST(LevelTableTest, OffsetsSumTheLevelsAboveInMillimetres) {
  TUldRecorder recorder;
  TDlxLevels levels;
  levels.At(1).Item = recorder.NewDataItem();
  levels.At(2).Item = recorder.NewDataItem();
  // The factors bring the position to metres, which the levels store: 100 x 0.001 is 0.1. The next
  // call passes metres already, hence its factors of 1.
  ASSERT_TRUE(DLX_SetPositionDataItem(levels.At(1).Item, 100, 200, 0, 0.001, 0.001, 0.001, levels));
  ASSERT_TRUE(DLX_SetPositionDataItem(levels.At(2).Item, 0.05, 0, 0.3, 1, 1, 1, levels));
  levels.At(3).X = 99;  // a level without an item adds nothing
  TMatrix4 m;
  LevelOffsetTransform(levels, 4, m);
  // In x, 0.1 m and 0.05 m make 150 mm, plus the point's own 1.
  ExpectPlacedNear(TransformedBy(m, {1, 1, 1}), {151, 201, 301});
  LevelOffsetTransform(levels, 2, m);
  ExpectPlacedNear(TransformedBy(m, {0, 0, 0}), {100, 200, 0});
  LevelOffsetTransform(levels, 1, m);
  EXPECT_EQ(m, IdentityMatrix4);

  levels.At(2).Angles = {"3", "17"};
  // The level given is itself excluded: angle 17 stands on level 2 and is found only from level 3
  // on.
  EXPECT_FALSE(IsAngleInLevels(levels, 17, 2));
  EXPECT_TRUE(IsAngleInLevels(levels, 17, 3));
  // Entries are compared whole, so 1 is not found in "17". Level 11 is valid here as an excluded
  // bound, although At(11) throws.
  EXPECT_FALSE(IsAngleInLevels(levels, 1, 11));
  EXPECT_THROW(levels.At(11), std::out_of_range);

  levels.Clear();
  EXPECT_EQ(levels.At(1).Item, nullptr);
  EXPECT_TRUE(levels.At(2).Angles.empty());
}

TEST(RotationAnglesTest, ValueAndRangeForTheOppositeSense) {
  struct TCase {
    double a, b, c, ra, rb, rc;
  };
  // The value changes sign, and the bounds change sign and places: 30 and 20 become -20 and -30.
  // Results beyond a half turn come back by 360, so 190 gives 170, but a bound of a full turn
  // becomes 180 with its sign, not 0.
  const std::vector<TCase> cases{
      {10, 30, 20, -10, -20, -30},   {190, 0, 0, 170, 0, 0},         {0, 360, -360, 0, 180, -180},
      {-45, -90, 400, 45, -40, 90},  {-180, -180, 180, 180, -180, 180},
  };
  for (const TCase& t : cases) {
    double a = t.a, b = t.b, c = t.c;
    ConvertRotationAngles(a, b, c);
    EXPECT_DOUBLE_EQ(a, t.ra) << t.a << " " << t.b << " " << t.c;
    EXPECT_DOUBLE_EQ(b, t.rb) << t.a << " " << t.b << " " << t.c;
    EXPECT_DOUBLE_EQ(c, t.rc) << t.a << " " << t.b << " " << t.c;
  }
}

TEST(RotationAnglesTest, AxisFollowsTheTurnOfTheItem) {
  TMatrix4 quarter, back, eighth, moved;
  RotationMatrixZ(quarter, 90);
  RotationMatrixZ(back, -90);
  RotationMatrixZ(eighth, 45);
  TranslationMatrix({100, 200, 300}, moved);
  struct TCase {
    const TMatrix4* m;
    int axis;
    double factor;
    int mappedAxis;
    double mappedFactor;
  };
  // A quarter turn about z takes x to y and y to -x, and the minus passes to the factor. A
  // translation changes nothing. After 45 degrees x lies on no single axis, so axis and factor
  // stay, as they do for a factor of 0.5.
  const std::vector<TCase> cases{
      {&quarter, 0, 1, 1, 1},  {&back, 0, 1, 1, -1},     {&quarter, 0, -1, 1, -1}, {&quarter, 1, 1, 0, -1},
      {&quarter, 2, 1, 2, 1},  {&moved, 2, -1, 2, -1},   {&eighth, 0, 1, 0, 1},    {&quarter, 0, 0.5, 0, 0.5},
  };
  for (const TCase& c : cases) {
    int axis = c.axis;
    double factor = c.factor;
    MapRotationAxis(*c.m, axis, factor);
    EXPECT_EQ(axis, c.mappedAxis) << c.axis << " " << c.factor;
    EXPECT_DOUBLE_EQ(factor, c.mappedFactor) << c.axis << " " << c.factor;
  }
}

}  // namespace
}  // namespace zo
