#include "ui/model/ProductReload.h"

#include <string>

#include "app/AppSettings.h"
#include "config/LdsLoad.h"
#include "config/ModuleFilter.h"

namespace zo {

bool ReloadOpenProduct(TConfigEngine& engine, TModuleCheckLists& modules, std::string_view descriptorFolder) {
  if (!engine.HasTables() || engine.Tables().Header.Name.empty()) return false;
  const std::string name = engine.Tables().Header.Name;
  if (!LdsLoad(engine, descriptorFolder, name, LdsLanguageIndex(AppSettings().Lingua))) return false;
  modules = TModuleCheckLists();
  ModuleFilter() = TModuleFilter();
  return true;
}

}  // namespace zo
