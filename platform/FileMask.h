#pragma once
// File-name masks as the settings and rules write them: "*" stands for any
// run of characters, "?" for one character, and letters compare without case.

#include <string_view>

namespace zo {

// True when the file name (no folder) matches the mask. A mask ending in ".*"
// also matches names without an extension, so "*.*" matches every name.
bool MatchesFileMask(std::string_view name, std::string_view mask);

}  // namespace zo
