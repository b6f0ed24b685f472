#pragma once
// The shell of the desktop: web addresses and local files opened with the
// program the desktop associates with them.

#include <string>

namespace zo {

// An absolute path opens as a local file, anything else as an address. A
// target the desktop cannot open is written to the engine log.
void OpenWithDesktop(const std::string& target);

}  // namespace zo
