/*
 * Checks the geometry between points in space and the C and gamma angles of a luminaire.
 * InitPhotometricPlanes fills a frame from a centre, an inclination and an azimuth, and
 * DirectionToCGamma then reads a target's direction in that frame, so the frame has to be set up
 * first with the same placement. PointFromAngles goes the other way and serves as the source of
 * the round-trip test. Angles go in as degrees, while DirectionToCGamma answers in radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/geometry/Angles.h"
#include "photometry/PhotometricPlanes.h"

namespace zo {
namespace {

TEST(PhotometricPlanes, PointFromAnglesMeasuresInclinationFromStraightDown) {
  const TPoint3D origin{1, 2, 3};
  const struct {
    double azimuth, inclination;
    TPoint3D expected;
  } cases[] = {{0, 0, {1, 2, 1}}, {0, 90, {3, 2, 3}}, {90, 90, {1, 4, 3}}, {180, 180, {1, 2, 5}}};
  for (const auto& c : cases) {
    // With distance 2 and inclination 0 the point drops from z 3 to z 1; at inclination 180 it
    // rises to z 5, whatever the azimuth.
    const TPoint3D p = PointFromAngles(origin, 2, c.azimuth, c.inclination);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    EXPECT_NEAR(p.z, c.expected.z, 1e-12);
  }
}

TEST(PhotometricPlanes, UntiltedFrameGivesTheTextbookDirections) {
  const TPoint3D centre{5, -2, 10};
  TPhotometricFrame frame;
  ASSERT_TRUE(InitPhotometricPlanes(centre, 0, 0, frame));
  EXPECT_NEAR(frame.Axis.z, -1, 1e-12);

  // The offsets are relative to the centre, the expected angles in radians. For (1, 1, -1) the
  // downward share of the length √3 is 1, hence acos(1/√3), about 54.7°. Straight above and below,
  // C has no geometric meaning and is pinned to 0; at the centre both angles are.
  const struct {
    const char* name;
    TPoint3D offset;
    double c, gamma;
  } cases[] = {
      {"+X", {1, 0, 0}, 0, kPi / 2},
      {"+Y", {0, 1, 0}, kPi / 2, kPi / 2},
      {"-X", {-1, 0, 0}, kPi, kPi / 2},
      {"-Y", {0, -1, 0}, 3 * kPi / 2, kPi / 2},
      {"(1, 1, -1)", {1, 1, -1}, kPi / 4, std::acos(1 / std::sqrt(3.0))},
      {"straight below", {0, 0, -3}, 0, 0},
      {"straight above", {0, 0, 3}, 0, kPi},
      {"at the centre", {0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    const TPoint3D target{centre.x + c.offset.x, centre.y + c.offset.y, centre.z + c.offset.z};
    const TCGamma direction = DirectionToCGamma(target, centre, 0, 0, frame);
    // -Y expects 3π/2 and not -π/2, so C has to run upwards from 0 around the full circle.
    EXPECT_NEAR(direction.C, c.c, 1e-9) << c.name;
    EXPECT_NEAR(direction.Gamma, c.gamma, 1e-9) << c.name;
  }
}

// A point placed at (C, gamma) of a frame is found again at that direction.
TEST(PhotometricPlanes, DirectionToCGammaInvertsPointFromAnglesInAnyFrame) {
  const TPoint3D centre{0, 0, 10};
  for (const double inclination : {0.0, 30.0, 75.0}) {
    for (const double azimuth : {0.0, 40.0, 200.0}) {
      TPhotometricFrame frame;
      ASSERT_TRUE(InitPhotometricPlanes(centre, inclination, azimuth, frame));
      // C runs from 5 to 355 and gamma from 10 to 170, which keeps clear of the jump at 360° and
      // of the poles, where C could not be recovered.
      for (double c = 5; c < 360; c += 35) {
        for (double gamma = 10; gamma < 180; gamma += 40) {
          // The direction at (C, gamma) of the tilted frame: turn the untilted
          // direction about Y by the inclination, then about Z by the azimuth.
          const TPoint3D d = PointFromAngles({0, 0, 0}, 1, c, gamma);
          const double ci = std::cos(inclination * kDegToRad), si = std::sin(inclination * kDegToRad);
          const double ca = std::cos(azimuth * kDegToRad), sa = std::sin(azimuth * kDegToRad);
          // Straight down, (0, 0, -1), becomes (0.5, 0, -0.866) at inclination 30: the axis swings
          // towards +X, and the azimuth then turns it from there. Swapping the two rotations would
          // give another direction.
          const TPoint3D tilted{d.x * ci - d.z * si, d.y, d.x * si + d.z * ci};
          const TPoint3D turned{tilted.x * ca - tilted.y * sa, tilted.x * sa + tilted.y * ca, tilted.z};
          const TPoint3D target{centre.x + 4 * turned.x, centre.y + 4 * turned.y, centre.z + 4 * turned.z};
          const TCGamma direction = DirectionToCGamma(target, centre, inclination, azimuth, frame);
          EXPECT_NEAR(direction.Gamma * kRadToDeg, gamma, 1e-6) << inclination << " " << azimuth << " " << c;
          EXPECT_NEAR(direction.C * kRadToDeg, c, 1e-6) << inclination << " " << azimuth << " " << gamma;
        }
      }
    }
  }
}

TEST(PhotometricPlanes, RefusesNonFinitePlacements) {
  TPhotometricFrame frame;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each call carries a single non-finite value, in the inclination, the azimuth or the centre, so
  // that every refusal has one cause.
  EXPECT_FALSE(InitPhotometricPlanes({0, 0, 10}, nan, 0, frame));
  EXPECT_FALSE(InitPhotometricPlanes({0, 0, 10}, 0, std::numeric_limits<double>::infinity(), frame));
  EXPECT_FALSE(InitPhotometricPlanes({nan, 0, 10}, 0, 0, frame));
}

TEST(PhotometricPlanes, PointPlaneSideUsesThePlaneTolerance) {
  // The coefficients describe the plane z = 2. The last point lies 5e-9 above it and must still
  // count as on the plane.
  const TPlaneCoefficients plane{0, 0, 1, -2};
  EXPECT_EQ(PointPlaneSide({0, 0, 3}, plane), 1);
  EXPECT_EQ(PointPlaneSide({0, 0, 1}, plane), -1);
  EXPECT_EQ(PointPlaneSide({0, 0, 2 + 5e-9}, plane), 0);
}

}  // namespace
}  // namespace zo
