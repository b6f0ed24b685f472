#pragma once

#include <optional>

#include "photometry/CurveHeader.h"
#include "photometry/TiltedLuminaire.h"

namespace zo {

struct TCurvePeak {
  TCGammaDegrees Direction;
  double Value = 0;
};

// The largest value a loaded curve stores and its direction as the lookup
// reads the curve (the first such value in section and entry order): there
// CurveIntensity gives that value, and nowhere more. nullopt for a curve
// without a readable section.
std::optional<TCurvePeak> CurvePeak(const TCurveHeader& curve);

}  // namespace zo
