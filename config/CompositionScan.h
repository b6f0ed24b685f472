#pragma once
// The composition scan: reads the live configuration of a modular luminaire
// once after each change and keeps its structure in the engine's
// Composition. The descriptor lays it out through names: LINEA, TIPOLAMP,
// the branches group G02 with GRAMO1..GRAMO4 (each with its length two
// attributes on), and the elements group GE00 with one group per element
// holding its GER_ (side), GEC_ and GET_ attributes.

#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

// Rewrites engine.Composition from the available, visible attributes.
void ScanCompositionAttributes(TConfigEngine& engine);

// The number before the first "(" (trimmed), "," read as the decimal point;
// the whole text, untrimmed, when there is no "(". 0 when it is no number.
double ParseLeadingNumber(std::string_view text);

}  // namespace zo
