#pragma once
// The open product made as it is just after its load, the start of every
// opening of a configuration document.

#include <string_view>

#include "config/ConfigEngine.h"
#include "ui/model/ConfSaveString.h"

namespace zo {

// The open descriptor read again from `descriptorFolder` (every attribute at
// its default, its rules started anew), the module check lists empty and no
// module left out of the length combinations. False when no descriptor is
// open or it cannot be read again.
[[nodiscard]] bool ReloadOpenProduct(TConfigEngine& engine, TModuleCheckLists& modules,
                                     std::string_view descriptorFolder);

}  // namespace zo
