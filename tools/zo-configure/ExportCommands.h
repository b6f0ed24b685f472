/*
 * Registers "ldt", which writes the light sources' EULUMDAT files.
 */
#pragma once

#include "tools/zo-configure/DriverContext.h"

namespace zo::tools {

// The command keeps a reference: context must outlive the table.
void AddExportCommands(TCommandTable& commands, const TDriverContext& context);

}  // namespace zo::tools
