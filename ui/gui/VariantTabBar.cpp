#include "ui/gui/VariantTabBar.h"

#include <QTabBar>

namespace zo {

void FillVariantTabs(QTabBar& tabs, const std::string& configurationText, const std::vector<std::string>& variants) {
  while (tabs.count() > 0) tabs.removeTab(0);
  tabs.addTab(QString::fromStdString(configurationText));
  for (const std::string& text : variants) tabs.addTab(QString::fromStdString(text));
  tabs.setCurrentIndex(0);
  tabs.show();
  // A tab bar out of sight (its page is hidden) does not tell its layout that it has grown.
  tabs.updateGeometry();
}

}  // namespace zo
