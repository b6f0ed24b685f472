#pragma once
// The variant tabs (tbMain) of the hidden catalogue page.

#include <string>
#include <vector>

class QTabBar;

namespace zo {

// The tabs become the configuration's tab, then one per variant text; the
// first is selected and the tab bar shown.
void FillVariantTabs(QTabBar& tabs, const std::string& configurationText, const std::vector<std::string>& variants);

}  // namespace zo
