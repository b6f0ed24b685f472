// The record check of the curve loader on curves built in memory: the
// irregular grid, whose gamma angles come from the data blocks, reads every
// section at the angles of section 1, so those angles must rise within
// 0..180 and be the same in every section.

#include <gtest/gtest.h>

#include <functional>

#include "PhotometryFixtures.h"
#include "photometry/CurveRecordCheck.h"
#include "photometry/ReadCurveRecords.h"

namespace zo {
namespace {

// Four sections at C0, 90, 180 and 270 with the gamma angles 0, 10, 40, 90
// and no common gamma step.
TCurveHeader UnevenGamma() {
  TCurveHeader curve = test::MakeCurve(0, 4, 4, 90, 10, 4, test::CosineDownlight);
  const double gammas[] = {0, 10, 40, 90};
  for (TCurveSection& section : curve.Sections) {
    section.GammaStep = 0;
    for (int k = 0; k < 4; ++k) section.Data.SetAngle(k, gammas[k]);
  }
  EXPECT_TRUE(CheckCurveSections(curve));
  return curve;
}

TEST(CurveRecordCheck, IrregularGammaAnglesRiseAlikeInEverySection) {
  const struct {
    const char* what;
    std::function<void(TCurveHeader&)> spoil;
    std::string reason;  // empty: the record holds together
  } cases[] = {
      {"as built", [](TCurveHeader&) {}, ""},
      {"out of order", [](TCurveHeader& h) { h.Sections[0].Data.SetAngle(2, 5); },
       "section 1 of 4: gamma angle 5° of value 3 is out of order, outside 0..180° or not that of section 1"},
      {"repeated", [](TCurveHeader& h) { h.Sections[0].Data.SetAngle(1, 0); },
       "section 1 of 4: gamma angle 0° of value 2 is out of order, outside 0..180° or not that of section 1"},
      {"past 180", [](TCurveHeader& h) { h.Sections[0].Data.SetAngle(3, 200); },
       "section 1 of 4: gamma angle 200° of value 4 is out of order, outside 0..180° or not that of section 1"},
      {"another section's own angles", [](TCurveHeader& h) { h.Sections[2].Data.SetAngle(1, 20); },
       "section 3 of 4: gamma angle 20° of value 2 is out of order, outside 0..180° or not that of section 1"},
      {"another section's own count", [](TCurveHeader& h) { h.Sections[3].ValueCount = 3; },
       "section 4 of 4 holds 3 values, section 1 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCurveHeader curve = UnevenGamma();
    c.spoil(curve);
    const std::optional<TCurveRecordFault> fault = CheckCurveRecord(curve);
    if (c.reason.empty()) {
      EXPECT_FALSE(fault.has_value()) << fault->Reason;
    } else {
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(fault->Code, kCurveBadSectionData);
      EXPECT_EQ(fault->Reason, c.reason);
    }
  }
}

// A regular grid reads value k at k steps: the common step must be above 0.
TEST(CurveRecordCheck, ARegularGridStepsForward) {
  TCurveHeader curve = test::MakeCurve(1, 1, 1, 0, -5, 19, test::CosineDownlight);
  ASSERT_TRUE(CheckCurveSections(curve));
  ASSERT_EQ(curve.GridFlags, 0);
  const std::optional<TCurveRecordFault> fault = CheckCurveRecord(curve);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->Code, kCurveBadSectionData);
  EXPECT_EQ(fault->Reason, "section 1 of 1 has the gamma step -5°");
}

}  // namespace
}  // namespace zo
