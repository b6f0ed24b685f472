/*
 * Shows an inspector's history in a list widget by registering the view as the inspector's history
 * list, so that lines are added, changed and removed through the TLvHistoryList methods. The list
 * widget is the only store of the lines; Count and Line read them back from it. The memory figure
 * is not live: it is fetched at construction and whenever RefreshMemUsage runs. The inspector is
 * held by reference and must outlive the view, whose destructor still calls it.
 */
#include "lisp/gui/LvLispInspectorView.h"

#include "lisp/LvLispInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zo {

TLvLispInspectorView::TLvLispInspectorView(TLvLispInspector& inspector, QWidget* parent)
    : QWidget(parent), inspector_(inspector), history_(new QListWidget(this)), memUsage_(new QLabel(this)) {
  setWindowTitle(tr("Rule interpreter trace"));
  auto* refresh = new QPushButton(tr("Refresh"), this);
  connect(refresh, &QPushButton::clicked, this, &TLvLispInspectorView::RefreshMemUsage);
  auto* memoryRow = new QHBoxLayout;
  memoryRow->addWidget(memUsage_, 1);
  memoryRow->addWidget(refresh);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(history_, 1);
  layout->addLayout(memoryRow);
  // Registering comes after both child widgets exist, since the history methods use them at once.
  inspector_.SetHistory(this);
  RefreshMemUsage();
}

TLvLispInspectorView::~TLvLispInspectorView() {
  // Another list may have been registered since; only the view's own registration is withdrawn.
  if (inspector_.History() == this) inspector_.SetHistory(nullptr);
}

int TLvLispInspectorView::Count() const { return history_->count(); }

std::string TLvLispInspectorView::Line(int index) const {
  const QListWidgetItem* item = history_->item(index);
  if (item == nullptr) throw std::out_of_range("no history line " + std::to_string(index));
  return item->text().toStdString();
}

void TLvLispInspectorView::Add(const std::string& line) {
  history_->addItem(QString::fromStdString(line));
  history_->scrollToBottom();
}

void TLvLispInspectorView::SetLine(int index, const std::string& line) {
  QListWidgetItem* item = history_->item(index);
  if (item == nullptr) throw std::out_of_range("no history line " + std::to_string(index));
  item->setText(QString::fromStdString(line));
}

void TLvLispInspectorView::Delete(int index) {
  QListWidgetItem* item = history_->takeItem(index);
  // takeItem returns null for a row outside the list; otherwise ownership passes to the caller, so
  // the item is deleted here. Later lines move up by one index.
  if (item == nullptr) throw std::out_of_range("no history line " + std::to_string(index));
  delete item;
}

QString TLvLispInspectorView::MemUsageText() const { return memUsage_->text(); }

void TLvLispInspectorView::RefreshMemUsage() {
  memUsage_->setText(tr("Cells in use: %1 bytes").arg(inspector_.MemUsage()));
}

}  // namespace zo
