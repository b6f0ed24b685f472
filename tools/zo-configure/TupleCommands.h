// zo-configure's photometry command: `tuples FOTOM`.
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddTupleCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
