/*
 * Does nothing without a list, while the panel may be missing; AddLine shows both again after
 * HideWhenEmpty hid them, and Clear hides the panel but not the list.
 */
#include "ui/gui/ListExportLog.h"

#include <QListWidget>

namespace zo {

void TListExportLog::Clear() {
  if (!list_) return;
  list_->clear();
  if (panel_) panel_->hide();
}

void TListExportLog::AddLine(const std::string& text) {
  if (!list_) return;
  list_->addItem(QString::fromStdString(text));
  list_->setCurrentRow(list_->count() - 1);
  if (panel_) panel_->show();
  list_->show();
  list_->scrollToItem(list_->currentItem());
}

void TListExportLog::HideWhenEmpty() {
  if (!list_ || list_->count() > 0) return;
  if (panel_) panel_->hide();
  list_->hide();
}

}  // namespace zo
