// The global turn of an exported luminaire from its RELUX_TRANSFORM text,
// checked against turns worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ApplyGlobalPlacement.h"
#include "export/DlxWrappers.h"
#include "export/ExportLog.h"
#include "export/UldRecorder.h"
#include "app/geometry/GeometryExpectations.h"

namespace zo {
namespace {

// Compares rotations by where they carry a point, since different angle triples can describe the
// same turn.
TPoint3D Turned(const TUldVector& angles, const TPoint3D& p) {
  TMatrix4 m;
  EulerToMatrix(m, angles[0], angles[1], angles[2]);
  return Transformed(p, m);
}

void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected) { ExpectPointNear(actual, expected, 1e-9); }

TEST(ReadGlobalRotationTest, AxisFlagsPickTheAxesTheAngleTurns) {
  struct TCase {
    std::string text;
    double ax, ay, az;
  };
  // A flag other than zero selects its axis without scaling the angle: -2 with 30 gives 30. The
  // angle may use a decimal comma, counts as 0 when absent or unreadable, and anything after it is
  // ignored.
  for (const TCase& c : {TCase{"", 0, 0, 0}, TCase{"ROT 0 0 1 90", 0, 0, 90}, TCase{"ROT 1 1 0 45,5", 45.5, 45.5, 0},
                         TCase{"ROT 1 0 0", 0, 0, 0}, TCase{"ROT 1 0 0 abc", 0, 0, 0},
                         TCase{"  ROT  0 -2  0  30 99 ", 0, 30, 0}, TCase{"ROT +1 0 0 -12.5", -12.5, 0, 0}}) {
    // Starting from 1 shows that the axes not selected are really set to 0.
    double ax = 1;
    double ay = 1;
    double az = 1;
    ReadGlobalRotation(c.text, ax, ay, az);
    EXPECT_EQ(ax, c.ax) << c.text;
    EXPECT_EQ(ay, c.ay) << c.text;
    EXPECT_EQ(az, c.az) << c.text;
  }
  // Unlike the angle, the three flags must all be present and be whole numbers, so 0.5 and 1e1
  // throw.
  for (const char* text : {"ROT", "ROT 1", "ROT 1 0", "ROT x 0 0 10", "ROT 1 0.5 0 10", "ROT 1 0 1e1 10"}) {
    double ax = 0;
    double ay = 0;
    double az = 0;
    EXPECT_THROW(ReadGlobalRotation(text, ax, ay, az), TGlobalRotationError) << text;
  }
}

class ApplyGlobalPlacementTest : public ::testing::Test {
 protected:
  ApplyGlobalPlacementTest() {
    item = recorder.NewDataItem();
    item->SetItemPosition({1, 0, 0.5});
    RegisterDataItem(items, item, 1);
    levels.At(1).Item = item;
    light = recorder.NewLightEmittingObject();
    RegisterLeo(leos, light, 1, 1);
    // Pointing up: half a turn about y.
    DLX_AddRotationLEO(light, 0, 180, 0, leos);
  }

  std::size_t CallsOf(const std::string& label, std::size_t from) const {
    std::size_t count = 0;
    // The dot after the label keeps light1 from also counting calls of light10.
    for (std::size_t k = from; k < recorder.Journal().size(); ++k)
      if (recorder.Journal()[k].starts_with(label + ".")) ++count;
    return count;
  }

  TUldRecorder recorder;
  TDataItemList items;
  TLeoList leos;
  TDlxLevels levels;
  std::shared_ptr<IUldDataItem> item;
  std::shared_ptr<IUldLightEmittingObject> light;
  TRecordingExportLog log;
  // Declared after the log it refers to, so it is built later and destroyed first.
  TScopedExportLog installed{log};
};

TEST_F(ApplyGlobalPlacementTest, QuarterTurnAboutZTurnsPositionsAndRotations) {
  ASSERT_TRUE(ApplyGlobalPlacement("ROT 0 0 1 90", items, leos, levels));
  // (1, 0, 0.5) turned a quarter about z is (0, 1, 0.5).
  const TUldVector p = item->GetItemPosition();
  ExpectPoint({p[0], p[1], p[2]}, {0, 1, 0.5});
  // The position is held twice, in the item and in its level, and both must turn together.
  EXPECT_NEAR(levels.At(1).Y, 1, 1e-12);
  EXPECT_EQ(item->GetItemRotation(), (TUldVector{0, 0, 90}));
  // Half a turn about y, then a quarter about z: x to -y, y to -x, z to -z.
  const TUldVector r = light->GetObjectRotation();
  // This point fixes the order of the turns: the half turn takes x to -x and the quarter then
  // takes it to -y. With the quarter first, it would end at +y.
  ExpectPoint(Turned(r, {1, 0, 0}), {0, -1, 0});
  ExpectPoint(Turned(r, {0, 1, 0}), {-1, 0, 0});
  ExpectPoint(Turned(r, {0, 0, 1}), {0, 0, -1});
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ApplyGlobalPlacementTest, NoTurnStillSendsEachLightsRotationAgain) {
  const std::size_t before = recorder.Journal().size();
  // The text has flags but no angle, so the turn is 0 degrees and the call still succeeds.
  ASSERT_TRUE(ApplyGlobalPlacement("ROT 1 0 0", items, leos, levels));
  // Only calls after the mark count, which leaves out those the fixture made. The item gets none;
  // the light gets one, and its half turn about y must survive it.
  EXPECT_EQ(CallsOf("dataItem1", before), 0u);
  EXPECT_EQ(CallsOf("light1", before), 1u);
  const TUldVector r = light->GetObjectRotation();
  ExpectPoint(Turned(r, {1, 0, 0}), {-1, 0, 0});
  ExpectPoint(Turned(r, {0, 0, 1}), {0, 0, -1});
}

TEST_F(ApplyGlobalPlacementTest, MalformedTextIsLoggedAndTurnsNothing) {
  const std::size_t before = recorder.Journal().size();
  // ReadGlobalRotation throws for this text, while here the failure comes back as false with one
  // log line, and the unchanged journal shows that no object was touched.
  EXPECT_FALSE(ApplyGlobalPlacement("ROT 1", items, leos, levels));
  EXPECT_EQ(recorder.Journal().size(), before);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"ApplyGlobalPlacement: RELUX_TRANSFORM: '' is not a valid integer value"});
}

}  // namespace
}  // namespace zo
