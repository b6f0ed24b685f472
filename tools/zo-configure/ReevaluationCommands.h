// zo-configure's re-evaluation commands: attrs, set, reeval, conferror.
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

void AddReevaluationCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
