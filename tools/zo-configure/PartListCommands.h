// The article code and the part list of the loaded descriptor's current
// configuration: the commands "code" and "partlist [holders]".
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddPartListCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
