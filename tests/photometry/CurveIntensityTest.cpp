/*
 * Reads intensities from curves whose values encode the place they were measured at, so each
 * expected figure tells which plane and gamma the lookup must have reached. Regular curves go
 * through symmetry folding, orientation and interpolation by fixed steps; curves with grid flags
 * go through the angles stored in their sections. Readings past the last stored value are dark,
 * and grids that cannot be read give -1 or 0.
 */
#include <gtest/gtest.h>

#include "PhotometryFixtures.h"
#include "photometry/CurveIntensity.h"

namespace zo {
namespace {

using test::MakeCurve;

// Section angle c holds 1000 + 10·c + gamma: a value tells where it was read.
double Marked(double c, double gamma) { return 1000 + 10 * c + gamma; }

// Refers to the curve instead of copying it, so the curves must be named variables that outlive
// the table of cases.
struct TLookup {
  const char* name;
  const TCurveHeader& curve;
  double c, gamma, expected;
};

template <std::size_t N>
void ExpectLookups(const TLookup (&cases)[N]) {
  // The orientation is 0 here; turning the curve has its own test.
  for (const TLookup& c : cases) {
    EXPECT_NEAR(CurveIntensity(c.curve, c.c, c.gamma, 0), c.expected, 1e-6) << c.name;
  }
}

TEST(CurveIntensity, FoldsEachSymmetryOntoTheStoredPlanes) {
  const TCurveHeader none = MakeCurve(0, 24, 24, 15, 1, 181, Marked);
  const TCurveHeader rotational = MakeCurve(1, 1, 1, 0, 5, 37, Marked);
  const TCurveHeader aboutC0 = MakeCurve(2, 36, 19, 10, 1, 181, Marked);
  // The 19 planes start at C270 and run through C0 to C90. The other half is mirrored by C = 180 -
  // C, so C200 becomes -20, which is C340.
  const TCurveHeader aboutC90 = MakeCurve(3, 36, 19, 10, 1, 181, Marked, 270);
  const TCurveHeader aboutBoth = MakeCurve(4, 24, 7, 15, 1, 181, Marked);
  // Marked is linear in both angles, so interpolation between neighbours gives it exactly. Only
  // the step from C345 to C360 breaks this: C350 lies a third of the way from 4,470 down to 1,020,
  // giving 3,320.
  const TLookup cases[] = {
      {"none: on a plane", none, 30, 20, Marked(30, 20)},
      {"none: between planes", none, 37.5, 20, Marked(37.5, 20)},
      {"none: past the last plane blends back into plane 1", none, 350, 20,
       Marked(345, 20) + (Marked(0, 20) - Marked(345, 20)) / 3},
      {"none: 360 reads plane 1", none, 360, 20, Marked(0, 20)},
      {"rotational: any C, between gamma steps", rotational, 123, 12, Marked(0, 12)},
      {"about C0: 350 folds to 10", aboutC0, 350, 40, Marked(10, 40)},
      {"about C0: 345 folds between planes 2 and 3", aboutC0, 345, 40, Marked(15, 40)},
      {"about C0: 180", aboutC0, 180, 40, Marked(180, 40)},
      {"about C90: 0", aboutC90, 0, 40, Marked(0, 40)},
      {"about C90: 100 mirrors to 80", aboutC90, 100, 40, Marked(80, 40)},
      {"about C90: 180 mirrors to 0", aboutC90, 180, 40, Marked(0, 40)},
      {"about C90: 200 mirrors to 340", aboutC90, 200, 40, Marked(340, 40)},
      {"about C90: 275 is stored", aboutC90, 275, 40, Marked(275, 40)},
      {"about C90: 90", aboutC90, 90, 40, Marked(90, 40)},
      {"about both: 200 folds to 20", aboutBoth, 200, 40, Marked(20, 40)},
      {"about both: 300 folds to 60", aboutBoth, 300, 40, Marked(60, 40)},
      {"gamma 180 reads the last entry", none, 0, 180, Marked(0, 180)},
  };
  ExpectLookups(cases);
}

TEST(CurveIntensity, TurnsTheCurveByTheOrientation) {
  const TCurveHeader curve = MakeCurve(0, 24, 24, 15, 1, 181, Marked);
  // The orientation is subtracted from C and the result brought into the circle: 100 - 90 = 10,
  // and 30 - 450 = -420 becomes 300.
  EXPECT_NEAR(CurveIntensity(curve, 100, 20, 90), Marked(10, 20), 1e-6);
  EXPECT_NEAR(CurveIntensity(curve, 30, 20, 450), Marked(300, 20), 1e-6);
}

TEST(CurveIntensity, RefusesGridsItCannotRead) {
  TCurveHeader spacingless = MakeCurve(0, 5, 5, 10, 1, 181, Marked);
  spacingless.PlaneSpacing = 0;
  EXPECT_EQ(CurveIntensity(spacingless, 10, 10, 0), -1);
  EXPECT_FALSE(TryCurveIntensity(spacingless, 10, 10, 0));

  TCurveHeader miscounted = MakeCurve(0, 24, 24, 15, 1, 181, Marked);
  // More sections claimed than the 24 that are there.
  miscounted.SectionCount = 30;
  EXPECT_EQ(CurveIntensity(miscounted, 350, 10, 0), -1);

  TCurveHeader unknownKind = MakeCurve(0, 24, 24, 15, 1, 181, Marked);
  unknownKind.SymmetryKind = 7;
  // An unknown symmetry kind reads as 0, unlike the -1 of the two grids above.
  EXPECT_EQ(CurveIntensity(unknownKind, 10, 10, 0), 0);
}

// Entries past a section's value count hold whatever the stored block holds
// there; nothing was measured beyond the last stored value.
TEST(CurveIntensity, IsDarkBeyondTheLastStoredValue) {
  // Works on a copy and fills the entries behind the last stored value with 5000, so a lookup that
  // strays into them returns a bright value instead of a zero that would pass by chance.
  const auto withStrayBytes = [](TCurveHeader curve) {
    for (TCurveSection& section : curve.Sections) {
      for (int k = section.ValueCount; k < TCurveData::kEntryCount; ++k) section.Data.SetValue(k, 5000);
    }
    return curve;
  };
  const TCurveHeader degree = withStrayBytes(MakeCurve(0, 24, 24, 15, 1, 91, Marked));
  const TCurveHeader fiveDegrees = withStrayBytes(MakeCurve(1, 1, 1, 0, 5, 19, Marked));
  // All 181 entries are in use and reach only gamma 90; gamma 120 would be entry 240, outside the
  // block.
  const TCurveHeader halfDegree = MakeCurve(0, 24, 24, 15, 0.5, 181, Marked);
  const TLookup cases[] = {
      {"1°: the last stored value", degree, 30, 90, Marked(30, 90)},
      {"1°: just past it", degree, 30, 90.5, 0},
      {"1°: far past it", degree, 30, 150, 0},
      {"1°: past it, between planes", degree, 37.5, 120, 0},
      {"5°: between stored values", fiveDegrees, 200, 87, Marked(0, 87)},
      {"5°: the last stored value", fiveDegrees, 200, 90, Marked(0, 90)},
      {"5°: past it", fiveDegrees, 200, 92, 0},
      {"0.5°: between stored values", halfDegree, 0, 45.25, Marked(0, 45.25)},
      {"0.5°: the last stored value", halfDegree, 0, 90, Marked(0, 90)},
      {"0.5°: past the 181 entries", halfDegree, 0, 120, 0},
  };
  ExpectLookups(cases);
}

TEST(CurveIntensity, ReadsIrregularCurvesThroughTheirStoredAngles) {
  // Planes at 0, 30 and 100; gamma angles 0, 10, 40, 90.
  TCurveHeader curve = AllocCurve(3).value();
  curve.GridFlags = kUnevenPlanes | kNoCommonGammaStep;
  const double planes[] = {0, 30, 100};
  const double gammas[] = {0, 10, 40, 90};
  for (int i = 0; i < 3; ++i) {
    TCurveSection& section = curve.Sections[static_cast<std::size_t>(i)];
    section.PlaneAngle = planes[i];
    section.ValueCount = 4;
    for (int k = 0; k < 4; ++k) {
      section.Data.SetAngle(k, gammas[k]);
      section.Data.SetValue(k, Marked(planes[i], gammas[k]));
    }
  }
  // C15 at gamma 25 is halfway both between planes 0 and 30 and between angles 10 and 40, giving
  // 1,175. Slightly past the last angle the reading goes on along the slope, 1,090.4 at 90.4, but
  // at 90.6 it is already 0.
  const struct {
    double c, gamma, expected;
  } cases[] = {
      {30, 10, Marked(30, 10)},
      {15, 25, Marked(15, 25)},
      {65, 65, Marked(65, 65)},
      {0, 90.4, Marked(0, 90.4)},
      {0, 90.6, 0},
      // Past the last plane the circle closes: C150 lies 50° into the 260°
      // from C100 (2,040) back to C0 at C360 (1,040).
      {150, 40, 2040 - 1000 * 50.0 / 260},
      {350, 0, 2000 - 1000 * 250.0 / 260},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CurveIntensity(curve, c.c, c.gamma, 0), c.expected, 1e-6) << c.c << " " << c.gamma;
  }
  // A negative reading comes out as 0.
  curve.Sections[0].Data.SetValue(0, -5000);
  EXPECT_EQ(IrregularGridIntensity(curve, 0, 0), 0);

  // Before the first plane the reading runs from the last one, 360° back:
  // with planes at 20, 30 and 100, C10 lies 270° into the 280° from C100
  // (taken as C-260, 2,040 at gamma 40) to C20 (1,240).
  curve.Sections[0].PlaneAngle = 20;
  // The values have to follow the plane to its new angle; this also overwrites the -5000 set
  // above.
  for (int k = 0; k < 4; ++k) curve.Sections[0].Data.SetValue(k, Marked(20, gammas[k]));
  EXPECT_NEAR(CurveIntensity(curve, 10, 40, 0), 2040 + (1240 - 2040) * 270.0 / 280, 1e-6);
}

}  // namespace
}  // namespace zo
