/*
 * Checks how the light sources of a descriptor become placed and aimed sources of an instance. A
 * position takes the insert's scale, angles and position first, then loses the header's centre,
 * then takes the instance's own rotation and insertion point; it starts in millimetres and ends in
 * metres. Directions follow the same turns and are reduced to azimuth, elevation and roll in
 * degrees. The helper tests pin the angle and axis rules by themselves, and the fixture's tests
 * run whole descriptors through ComputeInstanceSources or the calls that prepare work and preview
 * instances.
 */
#include "config/InstanceGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DescriptorBuilder.h"
#include "InstanceFixture.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

void ExpectPoint(const TPoint3D& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

// Compared exactly, because the expected angles are whole degrees, which a float holds without
// rounding.
void ExpectAim(const TInstanceSource& s, float azimuth, float elevation, float roll) {
  EXPECT_EQ(s.Aim[0], azimuth);
  EXPECT_EQ(s.Aim[1], elevation);
  EXPECT_EQ(s.Aim[2], roll);
}

// Azimuth runs from +X towards +Y; elevation runs from straight down (0) through level (90) to
// straight up (180). For (0.5, 0, -0.866) the elevation is acos(0.866) = 30. The result is false
// when x and y are both 0, as no azimuth exists then, and the azimuth reads 90.
TEST(InstanceAngleHelpers, AnglesFromDirection) {
  const double h = std::sqrt(0.5);
  struct TCase {
    TPoint3D Direction;
    bool Defined;
    int Azimuth;
    int Elevation;
  };
  const TCase cases[] = {
      {{1, 0, 0}, true, 0, 90},     {{0, -1, 0}, true, 270, 90},   {{-1, 0, 0}, true, 180, 90},
      {{0, 1, 0}, true, 90, 90},    {{h, h, 0}, true, 45, 90},     {{0.5, 0, -std::sqrt(0.75)}, true, 0, 30},
      {{h, -h, 0}, true, 315, 90},  {{0, 0, -1}, false, 90, 0},    {{0, 0, 1}, false, 90, 180},
      {{0, 0, 0}, false, 90, 90},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Direction.x) + "," + std::to_string(c.Direction.y) + "," +
                 std::to_string(c.Direction.z));
    // Starting from -1 shows that both outputs are written even when the result is false.
    int azimuth = -1;
    int elevation = -1;
    EXPECT_EQ(AnglesFromDirection(c.Direction, azimuth, elevation), c.Defined);
    EXPECT_EQ(azimuth, c.Azimuth);
    EXPECT_EQ(elevation, c.Elevation);
  }
}

TEST(InstanceAngleHelpers, ReferenceAxisByTheNearestMainAxis) {
  const std::vector<std::pair<TPoint3D, TPoint3D>> cases = {
      {{0, 0, 1}, {1, 0, 0}},       {{0, 0, -1}, {-1, 0, 0}},    {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, -1, 0}},     {{0, 1, 0}, {1, 0, 0}},      {{0, -1, 0}, {-1, 0, 0}},
      {{0.03, 0.03, -0.99}, {-1, 0, 0}},  // Manhattan distance 0.07: close
      {{0.08, 0.0, -0.97}, {1, 0, 0}},    // 0.11: not close
      {{0.6, 0.0, -0.8}, {1, 0, 0}},      // no axis near
  };
  for (const auto& [direction, reference] : cases) EXPECT_EQ(ReferenceAxisFor(direction), reference);
  double distance = 0;
  // The differences add up to 0.05 + 0.05 = 0.1, which no longer counts as close; the distance is
  // still handed back.
  EXPECT_FALSE(PointsClose({0, 0, 0}, {0.05, 0.05, 0}, distance));
  EXPECT_NEAR(distance, 0.1, 1e-15);
}

class InstanceGeometry : public ::testing::Test {
 protected:
  // With this centre and position, a source at the insert's origin lands at x = (1000 - 100) /
  // 1000 = 0.9 m, the figure that recurs in the tests below.
  InstanceGeometry() {
    T().Header.Center = {100, 0, 0};
    body_ = build_.Insert("BODY");
    T().Insert(body_).Position = {1000, 0, 0};
  }
  TLdsTables& T() { return engine_.Tables(); }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
  int body_ = 0;
  TProjectStore store_;
};

TEST_F(InstanceGeometry, SourcesInMetresWithTheirAims) {
  test::AddSource(T(), body_, {0, 0, 500}, {0, 0, -1});  // down
  test::AddSource(T(), body_, {0, 0, 0}, {2, 0, 0});     // along +X, not unit
  test::AddSource(T(), body_, {0, 20, 0}, {0, -1, 0});   // along -Y
  test::AddSource(T(), body_, {0, 0, 0}, {0, 0, 1});     // up
  const int off = build_.Insert("OFF");
  // SW stands at its first value, "A", so the condition on "B" fails and this insert's source
  // appears neither in the count nor in the callbacks.
  build_.InsertConditions(off, true, {{build_.Attrib("SW", {"A", "B"}), "B"}});
  test::AddSource(T(), off, {0, 0, 0}, {0, 0, -1});  // on an inactive insert

  std::vector<int> photometry;
  // Has to come before InitWorkInstance: a working instance without its product entry gets no
  // sources.
  ASSERT_EQ(store_.NewProductEntry(), 0);
  // The callback receives the 1-based number of the source being placed, which is why the list
  // below starts at 1.
  InitWorkInstance(engine_, store_, kWorkInstance, [&](TInstanceRecord&, int k) {
    photometry.push_back(k);
    return true;
  });
  const TInstanceRecord& instance = *store_.GetInstance(kWorkInstance);
  EXPECT_EQ(instance.ProductIndex, 0);
  EXPECT_EQ(instance.Matrix, IdentityMatrix4);  // from an all-zero view matrix
  ASSERT_EQ(instance.SourceCount, 4);
  EXPECT_EQ(photometry, (std::vector<int>{1, 2, 3, 4}));

  const TInstanceSource* s = instance.Sources.data();
  ExpectPoint(s[0].Location, 0.9, 0, 0.5);
  EXPECT_EQ(s[0].Direction, (std::array<float, 3>{0, 0, -1}));
  EXPECT_EQ(s[0].SourceIndex, 1);
  EXPECT_EQ(s[0].Computed, 1);
  // Down: azimuth from the aggregate tilted +2 degrees about Y (x < 0, so 180).
  ExpectAim(s[0], 180, 0, 180);

  ExpectPoint(s[1].Location, 0.9, 0, 0);
  // Direction is brought to unit length, while RawDirection keeps the descriptor's vector as it
  // was given.
  EXPECT_EQ(s[1].Direction, (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(s[1].RawDirection, (std::array<float, 3>{2, 0, 0}));
  ExpectAim(s[1], 0, 90, 0);

  ExpectPoint(s[2].Location, 0.9, 0.02, 0);
  ExpectAim(s[2], 270, 90, 90);

  // Up: tilted -2 degrees, again x < 0; the roll search lands on a full turn.
  ExpectAim(s[3], 180, 180, 0);
}

TEST_F(InstanceGeometry, InsertsTurnByTheInstancesAngles) {
  const int turn = build_.Angle("TURN", 0, 360, 0, 360);
  build_.Acton(turn, body_, 2, {}, 1.0, 0.0);
  T().Insert(body_).Scale = {2, 2, 2};
  test::AddSource(T(), body_, {100, 0, 0}, {1, 0, 0});
  TInstanceRecord instance;
  instance.AngleValues[0] = 90.0;  // the descriptor's own value stays 0
  ComputeInstanceSources(engine_, instance, {});
  ASSERT_EQ(instance.SourceCount, 1);
  // (100, 0, 0) scaled 2, turned 90 about Z: (0, 200, 0); then + (1000, 0, 0) - centre.
  ExpectPoint(instance.Sources[0].Location, 0.9, 0.2, 0);
  EXPECT_NEAR(instance.Sources[0].Direction[0], 0.0F, 1e-7);
  EXPECT_NEAR(instance.Sources[0].Direction[1], 1.0F, 1e-7);
  EXPECT_EQ(instance.Sources[0].Aim[0], 90);
  EXPECT_EQ(instance.Sources[0].Aim[1], 90);

  // The aggregate's own rotations and insertion point follow the insert's.
  instance.RotationZ = -90.0;
  // Added in metres without conversion: turning (0.9, 0.2) by -90 degrees gives (0.2, -0.9), and x
  // then gains 5.
  instance.InsertionPoint = {5, 0, 0};
  ComputeInstanceSources(engine_, instance, {});
  ExpectPoint(instance.Sources[0].Location, 0.2 + 5, -0.9, 0);
}

// A source without a direction points nowhere: no tilt is tried, the
// azimuth rule gives 90 and the elevation 90; the roll search still ends.
TEST_F(InstanceGeometry, ASourceWithoutDirection) {
  test::AddSource(T(), body_, {0, 0, 0}, {0, 0, 0});
  TInstanceRecord instance;
  ComputeInstanceSources(engine_, instance, {});
  ASSERT_EQ(instance.SourceCount, 1);
  EXPECT_EQ(instance.Sources[0].Direction, (std::array<float, 3>{0, 0, 0}));
  ExpectAim(instance.Sources[0], 90, 90, 270);
}

TEST_F(InstanceGeometry, AtMost150SourcesArePlaced) {
  test::LogCapture log;
  // Two more than an instance takes. The surplus is dropped with a single log line for both, and
  // the callback does not run for it.
  for (int k = 0; k < 152; ++k) test::AddSource(T(), body_, {0, 0, 0}, {0, 0, -1});
  TInstanceRecord instance;
  int calls = 0;
  ComputeInstanceSources(engine_, instance, [&](TInstanceRecord&, int) { return ++calls > 0; });
  EXPECT_EQ(instance.SourceCount, 150);
  EXPECT_EQ(calls, 150);
  EXPECT_EQ(instance.Sources[149].SourceIndex, 150);
  EXPECT_EQ(log.LinesWith("ComputeInstanceSources").size(), 1U);
}

TEST_F(InstanceGeometry, WorkingInstancesNeedTheirProductEntry) {
  test::AddSource(T(), body_, {0, 0, 0}, {0, 0, -1});
  // No product entry was made in this store, so the side instance stays without sources.
  InitWorkInstance(engine_, store_, kSideWorkInstance, {});
  EXPECT_EQ(store_.GetInstance(kSideWorkInstance)->SourceCount, 0);

  TInstanceRecord preview;
  // A leftover count, which the call has to replace rather than add to.
  preview.SourceCount = 9;
  T().Header.ViewMatrix = IdentityMatrix4;
  // The last row holds the translation, still in millimetres, so 1 comes out as 0.001 m. The
  // centre is taken off here too, which keeps x at 0.9.
  T().Header.ViewMatrix[3] = {0, 0, 1, 1};  // a view that lifts everything by 1 mm
  InitPreviewInstance(engine_, preview);
  ASSERT_EQ(preview.SourceCount, 1);
  ExpectPoint(preview.Sources[0].Location, 0.9, 0, 0.001);
}

}  // namespace
}  // namespace zo
