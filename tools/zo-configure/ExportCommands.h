#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

// A command that fails sets `failed`, which the session's exit status reports.
void AddExportCommands(TCommandTable& commands, const TDriverContext& context, bool& failed);

}  // namespace zo::tools
