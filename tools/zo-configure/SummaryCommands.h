// The component code list and the configuration summary of the loaded
// descriptor's current configuration: the commands "codelist" and "summary".
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddSummaryCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
