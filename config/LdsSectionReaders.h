#pragma once
// The readers of the five section kinds of a descriptor source. Each starts
// after its opening line, reads its lines from the compile state, fills its
// records and returns at its "END" or at the end of the source; false, with
// the section error in the log, at the first line it cannot take or when the
// section is incomplete.

#include "config/LdsCompileState.h"

namespace zo {

// The aggregate: header, light sources, hooks.
bool LdsReadSymbolSection(TLdsCompileState& state);
// One attribute with its values, value conditions and availability clause.
bool LdsReadAttribSection(TLdsCompileState& state);
// One photometry with its value tuples.
bool LdsReadFotomSection(TLdsCompileState& state);
// One insert with its placement, conditions and drawing primitives.
bool LdsReadInsertSection(TLdsCompileState& state);
// One global angle with its ACTON targets.
bool LdsReadAngleSection(TLdsCompileState& state);

}  // namespace zo
