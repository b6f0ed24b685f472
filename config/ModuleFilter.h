#pragma once
// The module lengths the length-combination built-ins leave out: the main
// window's module check-lists keep them, the built-ins only read them.

#include <string>
#include <vector>

namespace zo {

struct TModuleFilter {
  bool ModuleChoiceActive = false;
  // Lengths formatted with at least two digits ("00"), first list and
  // second list of a combination.
  std::vector<std::string> ExcludedModulesIni;
  std::vector<std::string> ExcludedModulesInt;
};

// The one filter of the engine.
TModuleFilter& ModuleFilter();

}  // namespace zo
