#pragma once
// The article code of the live configuration cut into its three parts, for
// the look-ups keyed by product (kept apart from the engine's own headers).

#include <array>
#include <string>

namespace zo {

class TConfigEngine;

// Main, body and lamp part of the current article code.
std::array<std::string, 3> CurrentArticleCodeParts(TConfigEngine& engine);

}  // namespace zo
