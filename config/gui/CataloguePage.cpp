/*
 * Builds the tree, value and angle widgets and ties them to the shared catalogue views. A press
 * first lets Qt move the current item, which updates the selection kept in the views; then the
 * views' handler does the work, and Handled is called last. Edited captions take a similar path
 * from the value model through ValueEdited. Model resets drop the remembered node and size the
 * columns again.
 */
#include "config/gui/CataloguePage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "app/gui/StatusTexts.h"
#include "config/gui/MenuTreeModel.h"
#include "config/gui/ValueListModel.h"

namespace zo {
namespace {

constexpr int kMinFirstColumn = 80;

// A tree view that reports a mouse press after it has moved its selection
// to the item pressed.
class TPressedTreeView : public QTreeView {
 public:
  using QTreeView::QTreeView;
  std::function<void(QMouseEvent*)> Pressed;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class must run first: it moves the current item and so fires currentChanged, and
    // the callback relies on the selection that this sets.
    QTreeView::mousePressEvent(event);
    if (Pressed) Pressed(event);
  }
};

}  // namespace

TCataloguePage::TCataloguePage(TCatalogueViews& views, QWidget* parent) : QWidget(parent), views_(views) {
  auto* tree = new TPressedTreeView(this);
  tree->setObjectName("trViewAttrib");
  tree->setHeaderHidden(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeModel_ = new TMenuTreeModel(views_.Tree, images_, this);
  tree->setModel(treeModel_);
  tree->Pressed = [this](QMouseEvent* event) { TreePressed(event->position().toPoint()); };
  tree_ = tree;

  auto* values = new TPressedTreeView(this);
  values->setObjectName("ltViewValori");
  values->setRootIsDecorated(false);
  values->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // Wide enough for the state picture and the catalogue picture side by side, 16 pixels each.
  values->setIconSize(QSize(32, 16));
  valueModel_ = new TValueListModel(views_.Values, images_, this);
  values->setModel(valueModel_);
  values->Pressed = [this](QMouseEvent* event) { ValuesPressed(event->buttons()); };
  valueModel_->Edited = [this](int row, const std::string& text) { ValueEdited(row, text); };
  values_ = values;

  angles_ = new QTreeWidget(this);
  angles_->setObjectName("ltViewAngoli");
  angles_->setRootIsDecorated(false);
  angles_->setHeaderHidden(true);
  views_.ClearAngles = [this] { angles_->clear(); };

  // This connection has to follow setModel, which gives the view a new selection model; one made
  // earlier would listen to the old one.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            previous_ = treeModel_->Node(previous);
            views_.Tree.Selected = treeModel_->Node(current);
          });
  // A rebuild frees every node.
  connect(treeModel_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { previous_ = nullptr; });
  // By the time modelReset arrives, the model already reports the new columns and items, so the
  // widths can be measured.
  connect(valueModel_, &QAbstractItemModel::modelReset, this, [this] { SizeValueColumns(); });
  connect(valueModel_, &TValueListModel::ItemMadeCurrent, this,
          [this](int row) { values_->scrollTo(valueModel_->index(row, 0)); });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* lists = new QSplitter(Qt::Vertical, splitter);
  splitter->addWidget(tree_);
  lists->addWidget(values_);
  lists->addWidget(angles_);
  splitter->addWidget(lists);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
}

// The views outlive the page and their callback holds its pointer, so it is removed before the
// angle list is destroyed.
TCataloguePage::~TCataloguePage() { views_.ClearAngles = nullptr; }

void TCataloguePage::TreePressed(const QPoint& position) {
  // The position is in viewport coordinates, as indexAt expects. A press beside the rows gives an
  // invalid index and so a null node.
  TMenuNode* hit = treeModel_->Node(tree_->indexAt(position));
  std::string status;
  views_.HandleMenuTreeMouse(hit, nullptr, previous_, status);
  if (!status.empty()) ShowStatus(status);
  if (Handled) Handled();
}

// Uses the same handler as a press, but passes the node as the second argument and leaves the
// first null. The view's current item is not moved here, so previous_ goes in as the last
// selection change left it.
bool TCataloguePage::OpenNode(TMenuNode* node) {
  std::string status;
  const bool handled = views_.HandleMenuTreeMouse(nullptr, node, previous_, status);
  if (!status.empty()) ShowStatus(status);
  if (Handled) Handled();
  return handled;
}

void TCataloguePage::ValuesPressed(Qt::MouseButtons buttons) {
  const QModelIndex current = values_->currentIndex();
  // The row comes from the view's current item, not from the mouse position; -1 stands for no
  // current item.
  views_.Values.Selected = current.isValid() ? current.row() : -1;
  std::string message;
  views_.HandleValueListMouse(buttons.testFlag(Qt::RightButton), message);
  if (Handled) Handled();
}

// The caption typed is applied as the value. A measure's or a text's item
// then shows what the attribute holds: the text typed, or the value it kept
// when the text was refused.
void TCataloguePage::ValueEdited(int row, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(views_.Values.Items.size())) return;
  // Taken as a copy, because a reference would dangle if applying the value refilled the list. The
  // row is checked against the size again below for the same reason.
  const TValueListItem item = views_.Values.Items[static_cast<std::size_t>(row)];
  std::string message;
  const bool applied = views_.ApplyValueFromList(item.Data.Value, text, row, item.StateImage, item.Data.Attrib,
                                                 views_.Tree.Selected, message);
  const int a = item.Data.Attrib;
  const TConfigEngine& engine = views_.Engine();
  // Attribute numbers start at 1, so 0 or less means that the item has no attribute to look up.
  if (a > 0 && a <= kLdsMaxAttribs && row < static_cast<int>(views_.Values.Items.size())) {
    const TLdsAttrib& attrib = engine.Tables().Attrib(a);
    if (attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto)
      views_.Values.Items[static_cast<std::size_t>(row)].Caption = applied ? text : attrib.CurrentValue;
  }
  if (Handled) Handled();
}

void TCataloguePage::SizeValueColumns() {
  for (int column = 0; column < static_cast<int>(views_.Values.Columns.size()); ++column) {
    const int width = views_.Values.Columns[static_cast<std::size_t>(column)].Width;
    // A positive width is taken as given, otherwise the contents decide. If they need 50 pixels,
    // column 0 is widened to 80 while column 1 stays at 50.
    if (width > 0) {
      values_->setColumnWidth(column, width);
    } else {
      values_->resizeColumnToContents(column);
      if (column == 0 && values_->columnWidth(0) < kMinFirstColumn) values_->setColumnWidth(0, kMinFirstColumn);
    }
  }
}

void TCataloguePage::ShowStatus(const std::string& text) {
  QWidget* form = window();
  ShowTimedStatus(form, QString::fromStdString(text), [form](QTimer* timer) { ClearTimedStatus(timer, form); });
}

}  // namespace zo
