#pragma once
// A record whose sections share no gamma step is read at the gamma angles
// its data blocks hold, whatever step a section names: one section without a
// step among stepped ones makes the whole record so.

#include "photometry/CurveHeader.h"

namespace zo {

// For a curve whose GridFlags carry kNoCommonGammaStep: every section's
// GammaStep becomes 0, so that every reader, untilted or turned, takes the
// stored angles (CheckCurveRecord has found them to agree with the steps).
// Other curves are left as they are.
void ReadAtStoredGammaAngles(TCurveHeader& curve);

}  // namespace zo
