// The DIALux export of the loaded descriptor's current configuration through
// this system's stand-in of DIALux: the commands "dialux-status", "export"
// and "journal".
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddDialuxCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
