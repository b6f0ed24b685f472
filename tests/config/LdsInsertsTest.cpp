/*
 * Checks when an insert of a descriptor applies, which sources follow it, and how its scale,
 * rotations, global angles and position combine into one matrix. A builder adds numbered records
 * to the engine's tables, the tests then set single fields in those records, and the functions
 * under test work from them. Answers of bound rules come from the recording hooks installed in the
 * engine, keyed by record number. Matrices are judged by where they carry points, not by their
 * elements.
 */
#include "config/LdsInserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"

namespace zo {
namespace {

TPoint3D Through(const TMatrix4& m, TPoint3D p) {
  TPoint3D result;
  TransformPoint(p, m, result);
  return result;
}

// The tolerance is needed because the sine and cosine of a right angle are not exact in doubles:
// cos 90 degrees comes out near 6e-17, not 0.
void ExpectNear(const TPoint3D& actual, const TPoint3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

class LdsInserts : public ::testing::Test {
 protected:
  LdsInserts() { engine_.InstallHooks(&hooks_); }
  TLdsTables& T() { return engine_.Tables(); }

  // Declaration order matters here: build_ is initialised from engine_, so engine_ has to be
  // declared first.
  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  test::DescriptorBuilder build_{engine_};
};

// Each case gets an insert of its own with two conditions. The colour condition always lists 004
// and 005, so only colour 043 fails it; the type condition varies.
TEST_F(LdsInserts, OnlyIfConditions) {
  const int colour = build_.Attrib("COLOR", {"004", "005", "043"});
  const int type = build_.Attrib("TYPE", {"A", "B"});
  struct TCase {
    const char* Name;
    bool All;
    const char* Colour;
    const char* Type;
    const char* TypeCodes;
    bool Active;
  };
  // Items in a code list are separated by spaces and compared whole. In "OR, one holds" 005 is in
  // "004 005" but B is not in "A", which is enough for OR and would fail AND. In "AB A" the value
  // A must be found as the second item, although its letter first turns up inside AB.
  const TCase cases[] = {
      {"AND, both hold", true, "005", "A", "A", true},
      {"AND, one fails", true, "005", "B", "A", false},
      {"OR, one holds", false, "005", "B", "A", true},
      {"OR, none holds", false, "043", "B", "A", false},
      {"N_A item matches an empty value", true, "004", "", "N_A", true},
      {"N_A inside a longer item does not", true, "004", "", "N_AB", false},
      {"a code listed after an item that holds it", true, "004", "A", "AB A", true},
      {"N_A listed after N_AB", true, "004", "", "N_AB N_A", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int insert = build_.Insert("PART");
    build_.InsertConditions(insert, c.All, {{colour, "004 005"}, {type, c.TypeCodes}});
    T().Attrib(colour).CurrentValue = c.Colour;
    T().Attrib(type).CurrentValue = c.Type;
    // Starts the field at the opposite of the expected answer, so the check below passes only if
    // the call stored its result and did not just return it.
    T().Insert(insert).Active = c.Active ? 0 : 1;
    EXPECT_EQ(IsInsertActive(engine_, insert), c.Active);
    EXPECT_EQ(T().Insert(insert).Active, c.Active ? 1 : 0);
  }
}

TEST_F(LdsInserts, WithoutConditionsAnInsertApplies) {
  const int insert = build_.Insert("BODY");
  EXPECT_TRUE(IsInsertActive(engine_, insert));
  EXPECT_EQ(T().Insert(insert).Active, 1);
  // Numbers that name no insert in use, 0 included, give false instead of a range error.
  EXPECT_FALSE(IsInsertActive(engine_, insert + 1));  // not in use
  EXPECT_FALSE(IsInsertActive(engine_, 0));
}

// With HookBound set, an insert is active only if both rules agree: the only-if rule ran and the
// draw rule gave a value. A new insert for each case keeps the answers, stored by insert number,
// apart.
TEST_F(LdsInserts, BoundRulesDecide) {
  struct TCase {
    bool OnlyIfRan;
    bool DrawGivesValue;
    bool Active;
  };
  const TCase cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const TCase& c : cases) {
    const int insert = build_.Insert("RULED");
    T().Insert(insert).HookBound = 1;
    hooks_.InsertOnlyIf[insert] = c.OnlyIfRan;
    hooks_.InsertDraw[insert] = c.DrawGivesValue;
    EXPECT_EQ(IsInsertActive(engine_, insert), c.Active) << c.OnlyIfRan << c.DrawGivesValue;
  }
}

TEST_F(LdsInserts, SourcesFollowTheirInsert) {
  const int type = build_.Attrib("TYPE", {"A", "B"});
  const int lamp = build_.Insert("LAMP");
  const int other = build_.Insert("OTHER");
  build_.InsertConditions(lamp, true, {{type, "A"}});
  T().Source(1).InsertIndex = lamp;
  // NextSource is the number of the first free record, so 2 puts source 1 in use.
  T().Counts.NextSource = 2;
  EXPECT_TRUE(SourceBelongsToInsert(engine_, 1, lamp));
  EXPECT_FALSE(SourceBelongsToInsert(engine_, 1, other));
  // The source still names the lamp, but the lamp's condition wants type A. An inactive insert
  // loses its sources without any change to InsertIndex.
  T().Attrib(type).CurrentValue = "B";
  EXPECT_FALSE(SourceBelongsToInsert(engine_, 1, lamp));

  // With its rule bound, the rule decides and the insert's activity is not asked.
  T().Source(1).HookBound = 1;
  // The type is still B, so the lamp is inactive; true can now come only from the rule. The insert
  // number still has to match, as the check with the other insert shows.
  hooks_.SourceCalc[1] = true;
  EXPECT_TRUE(SourceBelongsToInsert(engine_, 1, lamp));
  EXPECT_FALSE(SourceBelongsToInsert(engine_, 1, other));

  EXPECT_TRUE(ConnectSourceToInsert(T(), 1, "OTHER"));
  EXPECT_EQ(T().Source(1).InsertIndex, other);
  // An unknown name must leave the existing connection alone, not clear it.
  EXPECT_FALSE(ConnectSourceToInsert(T(), 1, "NONE"));
  EXPECT_EQ(T().Source(1).InsertIndex, other);
}

TEST(BuildAxisRotation, TurnsAboutAxesAndPoints) {
  struct TCase {
    const char* Name;
    TLdsRotation Entry;
    bool Pivot;
    double Factor;
    TPoint3D From;
    TPoint3D To;
  };
  // An entry holds the angle in degrees, the axis (0 is X, 1 is Y, 2 is Z) and the pivot point.
  // For "Z about (1,0,0)" the point (2,0,0) less the pivot is (1,0,0), turns to (0,1,0), and with
  // the pivot added back is (1,1,0). The factor multiplies the angle, so 45 with factor 2 turns by
  // 90. Honouring the pivot at 0.001 would give (0.001, 0.999, 0), far outside the tolerance.
  const TCase cases[] = {
      {"Z about the origin", {90, 2, {}}, true, 1, {1, 0, 0}, {0, 1, 0}},
      {"Z about (1,0,0): the point stays", {90, 2, {1, 0, 0}}, true, 1, {1, 0, 0}, {1, 0, 0}},
      {"Z about (1,0,0)", {90, 2, {1, 0, 0}}, true, 1, {2, 0, 0}, {1, 1, 0}},
      {"Z about (1,0,0) without pivot", {90, 2, {1, 0, 0}}, false, 1, {2, 0, 0}, {0, 2, 0}},
      {"X", {90, 0, {}}, true, 1, {0, 1, 0}, {0, 0, 1}},
      {"Y", {90, 1, {}}, true, 1, {0, 0, 1}, {1, 0, 0}},
      {"factor -1", {90, 2, {}}, true, -1, {1, 0, 0}, {0, -1, 0}},
      {"factor 2", {45, 2, {}}, true, 2, {1, 0, 0}, {0, 1, 0}},
      {"no axis", {90, 7, {}}, true, 1, {1, 2, 3}, {1, 2, 3}},
      {"point too near the origin to pivot", {90, 2, {0.001, 0, 0}}, true, 1, {1, 0, 0}, {0, 1, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMatrix4 m;
    BuildAxisRotation(c.Entry, IdentityMatrix4, m, c.Pivot, c.Factor);
    ExpectNear(Through(m, c.From), c.To);
  }
  // The pivot is taken through the frame: (1,0,0) scaled by 2 turns about (2,0,0).
  TMatrix4 frame;
  ScaleMatrix(frame, 2, 2, 2);
  TMatrix4 m;
  BuildAxisRotation({90, 2, {1, 0, 0}}, frame, m, true, 1);
  ExpectNear(Through(m, {2, 0, 0}), {2, 0, 0});
  // The origin less the pivot (2,0,0) is (-2,0,0), which turns to (0,-2,0) and comes back as
  // (2,-2,0). An unscaled pivot would give (1,-1,0).
  ExpectNear(Through(m, {0, 0, 0}), {2, -2, 0});
}

TEST_F(LdsInserts, PlacementOfAnInsert) {
  const int insert = build_.Insert("ARM");
  TLdsInsert& arm = T().Insert(insert);
  arm.Scale = {2, 2, 2};
  arm.Rotations[0] = {90, 2, {1, 0, 0}};
  arm.RotationCount = 2;
  arm.Position = {10, 0, 0};
  TMatrix4 m;
  BuildInsertMatrix(T(), insert, m);
  // Scaled to (2,0,0), the pivot (1,0,0) scaled too: stays; then moved.
  ExpectNear(Through(m, {1, 0, 0}), {12, 0, 0});
  // The origin turns about (2,0,0) to (2,-2,0), then moves.
  ExpectNear(Through(m, {0, 0, 0}), {12, -2, 0});

  // The rotations alone turn about the unscaled pivot and do not move.
  BuildInsertRotationMatrix(T(), insert, m);
  // The origin less (1,0,0) is (-1,0,0), turns to (0,-1,0) and returns as (1,-1,0); neither the
  // scale of 2 nor the position of 10 takes part.
  ExpectNear(Through(m, {0, 0, 0}), {1, -1, 0});

  // A global angle of 30 with factor -1 turns the insert by -30 degrees after its own rotations.
  const int angle = build_.Angle("AZ", 0, 360, 0, 360);
  build_.Acton(angle, insert, 2, {}, -1.0, 30.0);
  arm.RotationCount = 1;
  arm.Scale = {1, 1, 1};
  BuildInsertMatrix(T(), insert, m);
  // The point is the pivot of the insert's own rotation, which therefore cannot move it, so the
  // result shows the global angle alone. Turning by -1 times 30 degrees gives (cos 30, -sin 30),
  // and the position adds 10 to x.
  ExpectNear(Through(m, {1, 0, 0}), {10 + std::sqrt(3.0) / 2, -0.5, 0});

  // An insert not in use leaves the matrix as it was.
  TMatrix4 untouched = IdentityMatrix4;
  // Makes the matrix differ from the identity, so a call that reset it to the identity would be
  // noticed too.
  untouched[3][0] = 5;
  TMatrix4 same = untouched;
  BuildInsertMatrix(T(), insert + 1, same);
  EXPECT_EQ(same, untouched);
  BuildInsertRotationMatrix(T(), 0, same);
  EXPECT_EQ(same, untouched);
}

TEST_F(LdsInserts, TinyAnglesAreSkipped) {
  const int insert = build_.Insert("ARM");
  T().Insert(insert).RotationCount = 2;
  // The limit lies between 0.00001 and 0.0001 degrees and applies to both signs. The comparison
  // with 0.0 is exact on purpose: even 0.00001 degrees, if applied, would leave y near 1.7e-7.
  for (const auto& [angle, turns] : {std::pair{0.00001, false}, {-0.00001, false}, {0.0001, true}}) {
    T().Insert(insert).Rotations[0] = {angle, 2, {}};
    TMatrix4 m;
    BuildInsertMatrix(T(), insert, m);
    EXPECT_EQ(Through(m, {1, 0, 0}).y != 0.0, turns) << angle;
  }
}

TEST_F(LdsInserts, GlobalAngleValues) {
  const int a = build_.Insert("A");
  const int b = build_.Insert("B");
  const int angle = build_.Angle("EL", -90, 90, 0, 180);
  // Insert b is entered before a, so a lands at position 2. Positions count from 1 while the
  // Actons array counts from 0, and a failed search sets the position to -1.
  build_.Acton(angle, b, 1, {}, 1.0, 0.0);
  build_.Acton(angle, a, 1, {}, 1.0, 0.0);
  T().Angle(angle).Default = 15;
  int position = 0;
  EXPECT_TRUE(FindAngleActon(T(), angle, a, position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(FindAngleActon(T(), angle, 99, position));
  EXPECT_EQ(position, -1);
  EXPECT_TRUE(AngleActsOnInsert(T(), angle, b));
  EXPECT_FALSE(AngleActsOnInsert(T(), angle, 3));

  SetAngleValue(T(), angle, 40);
  EXPECT_EQ(T().Angle(angle).Actons[0].Angle, 40);
  EXPECT_EQ(T().Angle(angle).Actons[1].Angle, 40);
  EXPECT_EQ(T().Angle(angle).Actons[2].Angle, 0);  // beyond ActonCount
  ResetAngleValues(T());
  EXPECT_EQ(T().Angle(angle).Actons[1].Angle, 15);
  SetAngleValue(T(), angle + 1, 40);  // not in use: nothing
  EXPECT_EQ(T().Angle(angle + 1).Actons[0].Angle, 0);
}

TEST_F(LdsInserts, AngleMapping) {
  const int angle = build_.Angle("EL", -90, 90, 0, 180);
  const int flat = build_.Angle("FLAT", 10, 10, 5, 7);
  struct TCase {
    int Angle;
    double In;
    double Out;
  };
  // The angle is first wrapped into its range by whole turns, then scaled onto the second range.
  // For 450 that is 450 - 360 = 90, the top of -90..90, which maps to 180; for 0 it is the middle,
  // 90. Both ends of the range are kept as they are. A range without width must not be divided by.
  const TCase cases[] = {
      {angle, 0, 90},    {angle, 270, 0},   // 270 wraps to -90
      {angle, -90, 0},   {angle, 90, 180},  {angle, 450, 180}, {angle, -270, 180}, {angle, 1e6 + 45, 55},  // 1000045 = 2778 turns - 35
      {flat, 10, 5},     {flat, 100, 5},    // a range of no width gives the second minimum
      {flat + 1, 33, 33},                   // not in use: unchanged
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Angle) + ": " + std::to_string(c.In));
    EXPECT_NEAR(MapAngleValue(T(), c.Angle, c.In), c.Out, 1e-9);
  }
}

}  // namespace
}  // namespace zo
