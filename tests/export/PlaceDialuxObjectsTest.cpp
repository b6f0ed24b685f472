// Placement of the data items and light-emitting objects of an export, on
// hand-built descriptor tables: every expected position and turn is worked
// out by hand from the insert's scale, turns and position.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/DlxWrappers.h"
#include "export/ExportLog.h"
#include "export/InsertPlacement.h"
#include "export/PlaceDataItem.h"
#include "export/PlaceLightEmittingObject.h"
#include "export/UldRecorder.h"
#include "app/geometry/GeometryExpectations.h"

namespace zo {
namespace {

void ExpectVector(const TUldVector& actual, const TUldVector& expected) {
  EXPECT_NEAR(actual[0], expected[0], 1e-9);
  EXPECT_NEAR(actual[1], expected[1], 1e-9);
  EXPECT_NEAR(actual[2], expected[2], 1e-9);
}

// A row vector turned by Rx(ax)·Ry(ay)·Rz(az).
TPoint3D TurnedBy(const TUldVector& angles, const TPoint3D& p) {
  TMatrix4 m;
  EulerToMatrix(m, angles[0], angles[1], angles[2]);
  return Transformed(p, m);
}

void ExpectPlacedPoint(const TPoint3D& actual, const TPoint3D& expected) { ExpectPointNear(actual, expected, 1e-9); }

class PlaceDialuxObjectsTest : public ::testing::Test {
 protected:
  PlaceDialuxObjectsTest() {
    tables.Counts.NextInsert = 4;
    tables.Counts.NextSource = 2;
    tables.Counts.NextFotom = 2;
    tables.Counts.NextAngle = 1;
    for (int i = 1; i <= 3; ++i) {
      tables.Insert(i).FileName = "PART" + std::to_string(i) + ".DXF";
      tables.Insert(i).Scale = {1, 1, 1};
      tables.Insert(i).RotationCount = 1;
    }
    tables.Source(1).FotomIndex = 1;
    tables.Source(1).TupleNumber = 1;
    tables.Source(1).FluxDirection = {0, 0, -1};
    tables.Fotom(1).TupleCount = 1;
  }

  // The test's placement of an insert: scale, own turns, position; the
  // drawing extents play no part here.
  TDialuxBuildState State() {
    TDialuxBuildState state{.Tables = tables,
                            .Levels = levels,
                            .DataItems = items,
                            .Leos = leos,
                            .WorkInstance = store.GetInstance(kWorkInstance),
                            .Store = &store};
    state.PlacementTransform = [this](int insert, bool, bool withRotations, bool withScale) {
      TMatrix4 m;
      InsertRotationTransform(tables, insert, withRotations, withScale, m);
      return m;
    };
    return state;
  }

  void Turn(int insert, double angle, std::uint8_t axis, TPoint3D pivot = {}) {
    TLdsInsert& record = tables.Insert(insert);
    record.Rotations[static_cast<std::size_t>(record.RotationCount - 1)] = {angle, axis, pivot};
    ++record.RotationCount;
  }

  // Angle `a` acting on the insert about the axis with the factor.
  void Acting(int a, int insert, std::uint8_t axis, double factor, double value, double lo, double hi) {
    tables.Counts.NextAngle = std::max(tables.Counts.NextAngle, a + 1);
    TLdsAngle& angle = tables.Angle(a);
    if (angle.ActonCount == 0) angle.ActonCount = 1;
    const auto at = static_cast<std::size_t>(angle.ActonCount - 1);
    angle.Targets[at] = insert;
    angle.Actons[at] = {value, axis, {}};
    angle.Factors[at] = factor;
    angle.RangeMin = lo;
    angle.RangeMax = hi;
    ++angle.ActonCount;
  }

  std::shared_ptr<IUldDataItem> ItemAt(int level, int insert, TUldVector position = {}) {
    auto item = recorder.NewDataItem();
    item->SetItemPosition(position);
    levels.At(level).Item = item;
    levels.At(level).Value = insert;
    levels.SetItemPosition(item.get(), position);
    return item;
  }

  std::shared_ptr<IUldLightEmittingObject> Light(int level, int source) {
    auto light = recorder.NewLightEmittingObject();
    RegisterLeo(leos, light, level, source);
    return light;
  }

  std::vector<std::string> JournalOf(const std::string& label) const {
    std::vector<std::string> lines;
    for (const std::string& line : recorder.Journal())
      if (line.starts_with(label + ".")) lines.push_back(line);
    return lines;
  }

  TLdsTables tables;
  TDlxLevels levels;
  TDataItemList items;
  TLeoList leos;
  TProjectStore store;
  TUldRecorder recorder;
  TRecordingExportLog log;
  TScopedExportLog installed{log};
};

TEST_F(PlaceDialuxObjectsTest, OneTurnIsAddedAndPositionIsInMetres) {
  tables.Insert(1).Position = {100, 0, 250};
  Turn(1, 30, 1);
  auto item = ItemAt(1, 1);
  TDialuxBuildState state = State();
  PlaceDataItem(state, 0, false, 1, item, 1);
  ExpectVector(item->GetItemRotation(), {0, 30, 0});
  ExpectVector(item->GetItemPosition(), {0.1, 0, 0.25});
  EXPECT_EQ(levels.At(1).X, 0.1);
  EXPECT_EQ(levels.At(1).Z, 0.25);
  // The fixture's position, the turn added, the position: no Euler
  // replacement for a single turn.
  const std::vector<std::string> lines = JournalOf("dataItem1");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "dataItem1.SetItemRotation((0 30 0))");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlaceDialuxObjectsTest, SeveralTurnsAreReplacedByTheTurnTheyMake) {
  Turn(1, 30, 0);
  Turn(1, 45, 1);
  auto item = ItemAt(1, 1);
  TDialuxBuildState state = State();
  PlaceDataItem(state, 0, false, 1, item, 1);
  // Rx(30) then Ry(45) is the Euler triple (30, 45, 0) itself.
  ExpectVector(item->GetItemRotation(), {30, 45, 0});
  // Each turn is added first, then the whole is sent again.
  const std::vector<std::string> lines = JournalOf("dataItem1");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "dataItem1.SetItemRotation((30 0 0))");
  EXPECT_EQ(lines[2], "dataItem1.SetItemRotation((30 45 0))");

  // A quarter turn about z then about x: x goes to z, y to -x, z to -y.
  Turn(2, 90, 2);
  Turn(2, 90, 0);
  auto second = ItemAt(1, 2);
  PlaceDataItem(state, 0, false, 2, second, 1);
  const TUldVector sent = second->GetItemRotation();
  ExpectPlacedPoint(TurnedBy(sent, {1, 0, 0}), {0, 0, 1});
  ExpectPlacedPoint(TurnedBy(sent, {0, 1, 0}), {-1, 0, 0});
  ExpectPlacedPoint(TurnedBy(sent, {0, 0, 1}), {0, -1, 0});
}

TEST_F(PlaceDialuxObjectsTest, TurnAboutAPointOfItsOwnMovesTheItem) {
  struct TCase {
    double scaleX;
    TUldVector position;
  };
  // A quarter turn about z through (100, 0, 0) scaled by sx takes the origin
  // to (100 sx, -100 sx, 0): (0,0,0) - (100 sx,0,0) turned is (0,-100 sx,0).
  for (const TCase& c : {TCase{1, {0.1, -0.1, 0}}, TCase{2, {0.2, -0.2, 0}}}) {
    tables.Insert(1).RotationCount = 1;
    tables.Insert(1).Scale = {c.scaleX, 1, 1};
    Turn(1, 90, 2, {100, 0, 0});
    auto item = ItemAt(1, 1);
    TDialuxBuildState state = State();
    PlaceDataItem(state, 0, false, 1, item, 1);
    ExpectVector(item->GetItemRotation(), {0, 0, 90});
    ExpectVector(item->GetItemPosition(), c.position);
  }
}

TEST_F(PlaceDialuxObjectsTest, ItemBelowTheBaseIsPlacedRelativeToItsParents) {
  ItemAt(1, 2, {0.05, 0, 0.1});
  tables.Insert(1).Position = {100, 0, 250};
  auto item = ItemAt(2, 1);
  TDialuxBuildState state = State();
  PlaceDataItem(state, 0, true, 1, item, 2);
  ExpectVector(item->GetItemPosition(), {0.05, 0, 0.15});
  PlaceDataItem(state, 0, false, 1, item, 2);
  ExpectVector(item->GetItemPosition(), {0.1, 0, 0.25});
}

TEST_F(PlaceDialuxObjectsTest, AnglesBecomeAdjustableOnTheirLevels) {
  // 400 brought into -180..180 is 40.
  Acting(1, 1, 2, 1, 400, -180, 180);
  struct TCase {
    std::uint8_t kind;
    int level;
    bool adjustable;
  };
  for (const TCase& c : {TCase{0, 1, false}, TCase{0, 2, true}, TCase{3, 2, true}, TCase{0, 3, false},
                         TCase{3, 3, true}, TCase{8, 4, true}, TCase{9, 3, false}}) {
    levels.Clear();
    ItemAt(1, 2);
    if (c.level > 2) ItemAt(2, 3);
    auto item = ItemAt(c.level, 1);
    TDialuxBuildState state = State();
    PlaceDataItem(state, c.kind, false, 1, item, c.level);
    const bool sent = std::ranges::any_of(recorder.Journal(), [](const std::string& line) {
      return line.find("SetRotationRangeZ(true, -180, 180, 1, 40)") != std::string::npos;
    });
    EXPECT_EQ(sent, c.adjustable) << int(c.kind) << " at " << c.level;
    EXPECT_EQ(levels.At(c.level).Angles, c.adjustable ? std::vector<std::string>{"1"} : std::vector<std::string>{});
    recorder = TUldRecorder();
  }
  // An angle already adjustable on a level above is not made so again.
  levels.Clear();
  ItemAt(1, 2);
  ItemAt(2, 3);
  levels.At(2).Angles = {"1"};
  auto item = ItemAt(3, 1);
  TDialuxBuildState state = State();
  PlaceDataItem(state, 3, false, 1, item, 3);
  EXPECT_TRUE(levels.At(3).Angles.empty());
}

TEST_F(PlaceDialuxObjectsTest, AngleAxisFollowsTheInsertsOwnTurn) {
  struct TCase {
    double turn;
    std::string range;
  };
  // A quarter turn about y takes z to x; the opposite one takes z to -x, and
  // the value and range are then given for the opposite sense: 40 in
  // -90..120 becomes -40 in -120..90.
  for (const TCase& c : {TCase{90, "SetRotationRangeX(true, -90, 120, 1, 40)"},
                         TCase{-90, "SetRotationRangeX(true, -120, 90, 1, -40)"}}) {
    tables = TLdsTables();
    tables.Counts.NextInsert = 2;
    tables.Insert(1).Scale = {1, 1, 1};
    tables.Insert(1).RotationCount = 1;
    Turn(1, c.turn, 1);
    Acting(1, 1, 2, 1, 40, -90, 120);
    levels.Clear();
    ItemAt(1, 2);
    auto item = ItemAt(2, 1);
    TDialuxBuildState state = State();
    PlaceDataItem(state, 0, false, 1, item, 2);
    EXPECT_TRUE(std::ranges::any_of(recorder.Journal(),
                                    [&](const std::string& line) { return line.ends_with(c.range); }))
        << c.turn;
  }
}

TEST_F(PlaceDialuxObjectsTest, DirectionTableTurnsTheLightFromDownwards) {
  struct TCase {
    TPoint3D direction;
    bool turned;
    TUldVector turn;
  };
  for (const TCase& c : {TCase{{0, 0, 1}, true, {0, 180, 0}}, TCase{{1, 0, 0}, true, {0, -90, 0}},
                         TCase{{-1, 0, 0}, true, {0, 90, 0}}, TCase{{0, 1, 0}, true, {90, 0, 0}},
                         TCase{{0, -1, 0}, true, {-90, 0, 0}}, TCase{{0, 0, -1}, false, {}},
                         TCase{{0.7071, 0, 0.7071}, false, {}}}) {
    TUldVector turn{};
    EXPECT_EQ(DirectionTurn(c.direction, turn), c.turned);
    if (c.turned) ExpectVector(turn, c.turn);
  }
}

TEST_F(PlaceDialuxObjectsTest, LightTakesTupleTurnDirectionAndPosition) {
  tables.Source(1).Position = {100, 0, 250};
  tables.Source(1).FluxDirection = {0, -1, 0};
  tables.Fotom(1).Tuples[0].Factor2 = 45;
  tables.Insert(1).Position = {500, 0, 0};
  ItemAt(1, 1);
  auto light = Light(1, 1);
  auto other = Light(1, 2);
  TDialuxBuildState state = State();
  PlaceLightEmittingObject(state, 1, 1, 1, light, false);
  // (0, 0, 45) from the tuple, then (-90, 0, 0) for -y; the position is the
  // source's own, relative to its item.
  ExpectVector(light->GetObjectRotation(), {-90, 0, 45});
  ExpectVector(light->GetObjectPosition(), {0.1, 0, 0.25});
  // The entry's turns: z by 45 first, then x by -90.
  TMatrix4 expected;
  TMatrix4 x;
  RotationMatrixZ(expected, 45);
  RotationMatrixX(x, -90);
  MatrixMultiply(expected, x, expected);
  EXPECT_LT(MatrixRotationDistance(FindLeoEntry(leos, light.get())->Transform, expected), 1e-12);
  // An object registered for another source, or no source, is left alone.
  PlaceLightEmittingObject(state, 1, 1, 1, other, false);
  PlaceLightEmittingObject(state, 1, 1, 0, other, false);
  EXPECT_TRUE(JournalOf("light2").empty());
}

TEST_F(PlaceDialuxObjectsTest, SharedLightIsCarriedIntoTheFrameOfTheLevelsInsert) {
  // Source at (100, 0, 0) of insert 1 at (0, 0, 300); the level's item was
  // made by insert 2 at (50, 0, 0) turned a quarter about z: (100, 0, 300)
  // less (50, 0, 0) is (50, 0, 300), turned back a quarter about z (0, -50, 300).
  tables.Source(1).Position = {100, 0, 0};
  tables.Insert(1).Position = {0, 0, 300};
  tables.Insert(2).Position = {50, 0, 0};
  Turn(2, 90, 2);
  ItemAt(1, 2);
  auto light = Light(1, 1);
  TDialuxBuildState state = State();
  PlaceLightEmittingObject(state, 1, 1, 1, light, true);
  ExpectVector(light->GetObjectPosition(), {0, -0.05, 0.3});

  auto unshared = Light(2, 1);
  ItemAt(2, 2);
  PlaceLightEmittingObject(state, 2, 1, 1, unshared, false);
  ExpectVector(unshared->GetObjectPosition(), {0.1, 0, 0});
}

TEST_F(PlaceDialuxObjectsTest, UpwardLightAimedBackwardsTurnsHalfAboutZFirst) {
  tables.Source(1).FluxDirection = {0, 0, 1};
  TInstanceRecord& instance = *store.GetInstance(kWorkInstance);
  instance.SourceCount = 1;
  instance.Sources[0].SourceIndex = 1;
  instance.Sources[0].LampDataIndex = 0;
  instance.Sources[0].Direction = {0, 0, 1};
  ASSERT_TRUE(store.AllocLampDataEntry(0));
  store.GetLampDataEntry(0)->Factor2 = 30;
  struct TCase {
    float aim;
    TUldVector rotation;
  };
  // 120 - 30 and 300 - 30 are a quarter and three quarters.
  for (const TCase& c : {TCase{120, {0, 180, 180}}, TCase{300, {0, 180, 180}}, TCase{100, {0, 180, 0}}}) {
    instance.Sources[0].Aim = {0, 0, c.aim};
    leos.Entries.clear();
    ItemAt(1, 1);
    auto light = Light(1, 1);
    TDialuxBuildState state = State();
    PlaceLightEmittingObject(state, 1, 1, 1, light, false);
    ExpectVector(light->GetObjectRotation(), c.rotation);
  }
  // Without the lamp data of its aiming entry the placement stops after the
  // tuple's turn.
  instance.Sources[0].LampDataIndex = 7;
  tables.Source(1).Position = {100, 0, 0};
  leos.Entries.clear();
  auto light = Light(1, 1);
  TDialuxBuildState state = State();
  PlaceLightEmittingObject(state, 1, 1, 1, light, false);
  ExpectVector(light->GetObjectRotation(), {0, 0, 0});
  ExpectVector(light->GetObjectPosition(), {0, 0, 0});
}

TEST_F(PlaceDialuxObjectsTest, RuleBasedAngledPartDoublesAQuarterTurn) {
  tables.Header.RuleBased = 1;
  tables.Insert(1).FileName = "BRACKET_ANG.DXF";
  tables.Fotom(1).Tuples[0].Factor2 = 90;
  struct TCase {
    double y;
    double turn;
  };
  for (const TCase& c : {TCase{10, 180}, TCase{0, 90}}) {
    tables.Source(1).Position = {0, c.y, 0};
    leos.Entries.clear();
    levels.Clear();
    auto light = Light(1, 1);
    TDialuxBuildState state = State();
    PlaceLightEmittingObject(state, 1, 1, 1, light, false);
    ExpectVector(light->GetObjectRotation(), {0, 0, c.turn});
  }
}

}  // namespace
}  // namespace zo
