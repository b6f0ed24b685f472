#pragma once
// The catalogue tree command of zo-configure.

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddTreeCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
