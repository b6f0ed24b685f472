#pragma once
// Names of exported files: only characters every file system and the
// lighting-design programs accept, in upper case.

#include <string>

namespace zo {

// False for an empty name. Otherwise every character outside "-", ".",
// "0".."9", "A".."Z", "[", "\", "]", "^", "_", "`", "a".."z" becomes "_"
// (a multi-byte UTF-8 character becomes one "_"), lower-case letters become
// upper case, and the result is true.
bool SanitizeExportName(std::string& name);

}  // namespace zo
