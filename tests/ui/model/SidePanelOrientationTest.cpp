// How the polar diagram of the side panels turns its curve: the rule that
// brings rotation and elevation into range, and the tuple of the demo
// family's photometry that supplies them.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "config/LdsLookups.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/model/SidePanelRules.h"

namespace zo::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(PhotometryOrientationTest, RotationAndElevationAreBroughtIntoRange) {
  struct TCase {
    TPhotometryOrientation Given;
    TPhotometryOrientation Expected;
  };
  // Worked out by hand from the rule: turns added to a negative rotation,
  // one turn taken off 360 and above; one turn off an elevation from 360;
  // under 20 degrees either way the elevation is none.
  const std::vector<TCase> cases{
      {{1.0, 0, 0}, {1.0, 0, 0}},
      {{0.95, -30, 0}, {0.95, 330, 0}},  // the factor is left alone
      {{1.0, -1, 0}, {1.0, 359, 0}},
      {{1.0, -370, 0}, {1.0, 350, 0}},
      {{1.0, -720, 0}, {1.0, 0, 0}},
      {{1.0, 359.5, 0}, {1.0, 359.5, 0}},
      {{1.0, 360, 0}, {1.0, 0, 0}},
      {{1.0, 725, 0}, {1.0, 365, 0}},   // one turn only
      {{1.0, -1e12, 0}, {1.0, 80, 0}},  // 1e12 = 2,777,777,777 turns and 280 degrees
      {{1.0, 0, 19.9}, {1.0, 0, 0}},
      {{1.0, 0, -19.9}, {1.0, 0, 0}},
      {{1.0, 0, 20}, {1.0, 0, 20}},
      {{1.0, 0, -20}, {1.0, 0, -20}},
      {{1.0, 0, -400}, {1.0, 0, -400}},  // nothing is added to a negative elevation
      {{1.0, 0, 360}, {1.0, 0, 0}},
      {{1.0, 0, 370}, {1.0, 0, 0}},  // 10 after the turn: none
      {{1.0, 0, 400}, {1.0, 0, 40}},
      {{1.0, 0, 730}, {1.0, 0, 370}},  // one turn only
      {{1.0, -kInfinity, kInfinity}, {1.0, 0, 0}},
      {{1.0, std::numeric_limits<double>::quiet_NaN(), -kInfinity}, {1.0, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TPhotometryOrientation got = NormalizedOrientation(c.Given);
    EXPECT_DOUBLE_EQ(got.Tilt, c.Expected.Tilt);
    EXPECT_DOUBLE_EQ(got.Rotation, c.Expected.Rotation)
        << "rotation " << c.Given.Rotation << ", elevation " << c.Given.Elevation;
    EXPECT_DOUBLE_EQ(got.Elevation, c.Expected.Elevation)
        << "rotation " << c.Given.Rotation << ", elevation " << c.Given.Elevation;
  }
}

class PhotometryOrientationDemoTest : public DemoEngineFixture {};

TEST_F(PhotometryOrientationDemoTest, TheTupleInForceOfTheCurveGivesTheOrientation) {
  Set("OTTICA", "MPR");
  Set("SORGENTE", "LED840HO");
  const std::vector<TPhotometryItem> listed = ListPhotometries(Engine());
  ASSERT_EQ(listed.size(), 1U);
  ASSERT_EQ(listed[0].Code, "ZD-BAT");
  // Every tuple turned alike (the family's rule copies the turn of the first
  // into the one it chooses); the factor tells the tuple in force,
  // MPR LED840HO ZD-BAT 1.5.
  TLdsFotom& fotom = Engine().Tables().Fotom(1);
  for (int k = 0; k < fotom.TupleCount; ++k) {
    fotom.Tuples[static_cast<std::size_t>(k)].Factor2 = -30;
    fotom.Tuples[static_cast<std::size_t>(k)].Factor3 = 400;
  }

  EXPECT_EQ(PhotometryOrientation(Engine(), "ZD-BAT", -1), (TPhotometryOrientation{1.5, 330, 40}));
  // A curve that no photometry in force uses keeps the diagram upright.
  EXPECT_EQ(PhotometryOrientation(Engine(), "ZD-COS", -1), TPhotometryOrientation{});
  EXPECT_EQ(PhotometryOrientation(Engine(), "", -1), TPhotometryOrientation{});
}

}  // namespace
}  // namespace zo::test
