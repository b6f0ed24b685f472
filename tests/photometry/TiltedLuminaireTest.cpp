// The placed directions of a tilted luminaire: each of its own directions
// shows where Placed says, and the axis reads the plane it is approached in.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "photometry/TiltedLuminaire.h"

namespace zo {
namespace {

// The own direction the reader is asked for.
struct TAsked {
  double C = -1, Gamma = -1;
};

TDirectionReader Recorder(TAsked& asked) {
  return [&asked](double c, double gamma, double& value) {
    asked = {c, gamma};
    value = 1;
    return true;
  };
}

double CDifference(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

TEST(TiltedLuminaire, EachOwnDirectionShowsWherePlacedSays) {
  std::mt19937 random(3104);
  std::uniform_real_distribution<> angle(0, 360), gamma(0.05, 179.95), tilt(-180, 180);
  for (int n = 0; n < 3000; ++n) {
    TAsked asked;
    const double azimuth = angle(random), inclination = tilt(random);
    const std::optional<TTiltedLuminaire> luminaire = TTiltedLuminaire::Make(azimuth, inclination, Recorder(asked));
    ASSERT_TRUE(luminaire);
    const double c = angle(random), g = gamma(random);
    const TCGammaDegrees placed = luminaire->Placed(c, g);
    SCOPED_TRACE("azimuth " + std::to_string(azimuth) + ", inclination " + std::to_string(inclination) + ", C " +
                 std::to_string(c) + ", gamma " + std::to_string(g));
    EXPECT_GE(placed.C, 0);
    EXPECT_LT(placed.C, 360);
    double value = 0;
    ASSERT_TRUE(luminaire->Read(placed.C, placed.Gamma, value));
    EXPECT_NEAR(asked.Gamma, g, 1e-6);
    // The frame reads C within 0.0081° of its C0-C180 plane as on it.
    EXPECT_NEAR(CDifference(asked.C, c), 0, 0.01);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(TiltedLuminaire, ReadsTheAxisInThePlaneThatComesToIt) {
  // Turned over, the luminaire's own axis points up; each placed plane
  // comes to it from the own plane it shows a degree below.
  for (const double azimuth : {0.0, 30.0, 245.0}) {
    TAsked asked;
    const std::optional<TTiltedLuminaire> luminaire = TTiltedLuminaire::Make(azimuth, 180, Recorder(asked));
    ASSERT_TRUE(luminaire);
    for (const double c : {0.5, 17.0, 90.0, 200.25, 359.0}) {
      double value = 0;
      ASSERT_TRUE(luminaire->Read(c, 179, value));
      const double plane = asked.C;
      ASSERT_TRUE(luminaire->Read(c, 180, value));
      EXPECT_NEAR(asked.Gamma, 0, 1e-9) << azimuth << " " << c;
      EXPECT_NEAR(CDifference(asked.C, plane), 0, 0.01) << azimuth << " " << c;
    }
  }
}

}  // namespace
}  // namespace zo
