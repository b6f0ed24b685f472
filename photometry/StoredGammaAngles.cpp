/*
 * Zeroes each section's gamma step when the curve's flags contain kNoCommonGammaStep.
 */
#include "photometry/StoredGammaAngles.h"

namespace zo {

void ReadAtStoredGammaAngles(TCurveHeader& curve) {
  if ((curve.GridFlags & kNoCommonGammaStep) == 0) return;
  for (int i = 1; i <= curve.SectionCount; ++i) curve.Section(i)->GammaStep = 0;
}

}  // namespace zo
