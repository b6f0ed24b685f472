// The DIALux export of the loaded descriptor's current configuration through
// this system's stand-in of DIALux: the commands "dialux-status", "export"
// and "journal".
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

// A command that fails sets `failed`, which the session's exit status reports.
void AddDialuxCommands(TCommandTable& commands, const TDriverContext& context, bool& failed);

}  // namespace zo::tools
