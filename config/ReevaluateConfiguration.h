#pragma once
// The re-evaluation of the whole configuration after a change: which
// attributes are available, which of their values are allowed, which values
// the engine replaces, and whether the configuration holds an error. It
// leaves CheckResult of every attribute, the allowed-value flags,
// ConfErrorFlag and LastCheckMessage.

#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

// Check results of an attribute, cleared at the start of every re-evaluation.
inline constexpr std::int32_t kCheckUnchanged = 0;
inline constexpr std::int32_t kCheckMadeUnavailable = 3;
inline constexpr std::int32_t kCheckReplaced = 6;

// Up to five passes of availability and checks over the loaded descriptor;
// a pass follows another only while the rules ask for it (GEN_LOOP_ENGINE$).
// Nothing happens while the engine has no tables.
void ReevaluateConfiguration(TConfigEngine& engine);

// The availability pass: the allowed flags of every attribute, "N_A" for an
// attribute that is not available, the first allowed value in place of a
// list value that is not allowed or missing. A replacement starts the scan
// again (one attribute before it in a rule-based descriptor), at most 50
// scans per call.
void ResolveAttribAvailability(TConfigEngine& engine);

// StoreAttribValue for an attribute number above 0; nothing for 0 or less.
// The re-evaluation's own decisions ("N_A", a default, the first allowed
// value) are stored as they are: only values given from outside the engine
// are judged (SetAttribValue).
void AssignAttribValue(TConfigEngine& engine, int a, std::string_view value);

}  // namespace zo
