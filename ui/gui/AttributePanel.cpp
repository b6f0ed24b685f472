/*
 * Builds and drives a panel of collapsible groups whose captions, combos, edits and check lists
 * come from a plan made out of the engine's tables. The group frames, trees and empty pages are
 * made once in the constructor; IntControlCreate lays the controls on them when the product name
 * changes, then refills and fits them on each successful call. User input comes back through the
 * handlers, which find the attribute again, hand the value to the engine and report through the
 * callbacks. While filling_ is set the value and node handlers do nothing, so a refill cannot be
 * taken for user input. Tree nodes refer to their record by its position in records_, so the trees
 * and the records have to be emptied together.
 */
#include "ui/gui/AttributePanel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "app/UserInterface.h"
#include "app/gui/R8Lb00.h"
#include "config/CatalogueDescriptions.h"
#include "config/LdsLookups.h"
#include "platform/FilePath.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/CompositionViews.h"

namespace zo {

namespace {

// FitControls adds this same figure to a page's width when the group shows its tree, so the box's
// fixed width and that sum must stay equal.
constexpr int kTreeBoxWidth = 110;
constexpr int kPageMargin = 3;
// The least widths of the edits; longer values widen them.
constexpr int kMeasureEditWidth = 45;
constexpr int kTextEditWidth = 90;
constexpr int kTitleHeight = 20;
// Both roles sit on the tree nodes: the first holds the node's position in records_, the second
// the state FillTree last gave it, as an int.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kNodeStateRole = Qt::UserRole + 1;
constexpr std::int32_t kTextEditHint = 204014;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TAttributePanel::TAttributePanel(TCompositionViews& views, TModuleCheckLists& modules, QWidget* parent)
    : QWidget(parent), views_(views), engine_(views.Engine()), modules_(modules) {
  // The panel starts hidden; IntControlCreate shows it once there is a product to display.
  setObjectName("AttributePanel");
  BuildFrame();
  hide();
}

TAttributePanel::~TAttributePanel() = default;

// Makes the part that survives a change of product: one frame per group with its title, body, tree
// and page stack. Object names count from 1 while the code counts from 0, so groups_[0] owns
// paMain1, TT1 and PG1.
void TAttributePanel::BuildFrame() {
  groupsLayout_ = new QVBoxLayout(this);
  groupsLayout_->setContentsMargins(0, 0, 0, 0);
  groupsLayout_->setSpacing(2);
  for (int g = 0; g < kPanelGroups; ++g) {
    TGroupFrame& frame = groups_[static_cast<std::size_t>(g)];
    const QString n = QString::number(g + 1);
    frame.Panel = new QFrame(this);
    frame.Panel->setObjectName("paMain" + n);
    frame.Panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame.Panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    frame.Title = new QWidget(frame.Panel);
    frame.Title->setObjectName("paTit" + n);
    frame.Title->setFixedHeight(kTitleHeight);
    frame.TitleLabel = new TR8Lb00(QString(), frame.Title);
    frame.TitleLabel->setObjectName("lbLv" + n);
    frame.TitleLabel->move(frame.TitleLabel->IDistLeft() + 6, 2);
    QFont bold = frame.TitleLabel->font();
    bold.setBold(true);
    frame.TitleLabel->setFont(bold);
    frame.Body = new QWidget(frame.Panel);
    frame.Body->setObjectName("paSon" + n);
    frame.TitleLabel->SetPanelTitle(frame.Title);
    frame.TitleLabel->SetPanelDad(frame.Panel);
    frame.TitleLabel->SetPanelSon(frame.Body);
    column->addWidget(frame.Title);
    column->addWidget(frame.Body);
    auto* row = new QHBoxLayout(frame.Body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    frame.TreeBox = new QWidget(frame.Body);
    frame.TreeBox->setObjectName("PP" + n);
    frame.TreeBox->setFixedWidth(kTreeBoxWidth);
    auto* treeColumn = new QVBoxLayout(frame.TreeBox);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    if (g == 0) {
      groupPicture_ = new QLabel(frame.TreeBox);
      groupPicture_->setObjectName("imgGenerali");
      groupPicture_->setScaledContents(true);
      groupPicture_->setFixedHeight(70);
      // eventFilter then sees the pointer entering the picture and the click on it, which a plain
      // QLabel does not report by signal.
      groupPicture_->installEventFilter(this);
      treeColumn->addWidget(groupPicture_);
    }
    frame.Tree = new QTreeWidget(frame.TreeBox);
    frame.Tree->setObjectName("TT" + n);
    frame.Tree->setHeaderHidden(true);
    frame.Tree->setRootIsDecorated(false);
    frame.Tree->setIndentation(19);
    frame.Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont arial("Arial");
    arial.setPixelSize(13);
    frame.Tree->setFont(arial);
    treeColumn->addWidget(frame.Tree);
    // A press on a new node arrives twice, first as a change of current item and then as a press;
    // a press on the node already current arrives only as a press. The flag lets TreeNodeChosen
    // tell the two apart and do the costly work once.
    connect(frame.Tree, &QTreeWidget::currentItemChanged, this,
            [this, tree = frame.Tree](QTreeWidgetItem* item) { TreeNodeChosen(tree, item, false); });
    connect(frame.Tree, &QTreeWidget::itemPressed, this,
            [this, tree = frame.Tree](QTreeWidgetItem* item) { TreeNodeChosen(tree, item, true); });
    row->addWidget(frame.TreeBox);
    frame.Pages = new QStackedWidget(frame.Body);
    frame.Pages->setObjectName("PG" + n);
    row->addWidget(frame.Pages, 1);
    for (int p = 0; p < kPanelPages[static_cast<std::size_t>(g)]; ++p) {
      auto* box = new QScrollArea(frame.Pages);
      box->setObjectName(QStringLiteral("SC%1_%2").arg(g + 1).arg(p + 1));
      box->setFrameShape(QFrame::NoFrame);
      box->setBackgroundRole(QPalette::Window);
      auto* content = new QWidget;
      // A click on the empty part of a page takes the focus, so an edit the user was typing in
      // loses it and its value gets settled.
      content->setFocusPolicy(Qt::ClickFocus);
      box->setWidget(content);
      box->setWidgetResizable(true);
      // The stack and PageBoxes are filled in step, so one page number serves both:
      // setCurrentIndex on the stack and PageContent on the list.
      frame.Pages->addWidget(box);
      frame.PageBoxes.push_back(box);
    }
    frame.Panel->hide();
    groupsLayout_->addWidget(frame.Panel);
  }
  // The stretch stays the last layout item and pushes the visible groups to the top; PlaceOn
  // inserts its frames before it.
  groupsLayout_->addStretch(1);
}

// Groups are counted from 0 here and in the accessors below, and at() throws std::out_of_range for
// a number outside the array.
QFrame* TAttributePanel::GroupPanel(int group) const { return groups_.at(static_cast<std::size_t>(group)).Panel; }
QTreeWidget* TAttributePanel::Tree(int group) const { return groups_.at(static_cast<std::size_t>(group)).Tree; }
QStackedWidget* TAttributePanel::Pages(int group) const {
  return groups_.at(static_cast<std::size_t>(group)).Pages;
}
TR8Lb00* TAttributePanel::GroupTitle(int group) const {
  return groups_.at(static_cast<std::size_t>(group)).TitleLabel;
}

QWidget* TAttributePanel::PageContent(int group, int page) const {
  return groups_.at(static_cast<std::size_t>(group)).PageBoxes.at(static_cast<std::size_t>(page))->widget();
}

// The pointer leads into records_ and is good only until the next build or IntControlFree. Null
// when no tables are loaded or the attribute has no record.
const TAttribControlRec* TAttributePanel::RecordOf(const std::string& name) const {
  if (!engine_.HasTables()) return nullptr;
  const int a = FindAttrib(engine_.Tables(), name);
  for (const TAttribControlRec& record : records_)
    if (record.Plan.Attribute == a) return &record;
  return nullptr;
}

// Control goes from the product check to a rebuild if the name differs, then to filling and last
// to fitting, because the widths depend on the texts just filled in.
void TAttributePanel::IntControlCreate() {
  const bool found = engine_.HasTables() && !engine_.Tables().Header.Name.empty() && (!ProductFound || ProductFound());
  if (!found) {
    // A found product has a non-empty name, so the cleared one cannot match it and the next
    // successful call rebuilds. The controls already there are left as they are.
    lastProduct_.clear();
    return;
  }
  const std::string& product = engine_.Tables().Header.Name;
  const bool rebuild = lastProduct_ != product;
  if (rebuild) {
    IntControlFree();
    lastProduct_ = product;
    for (const TAttribControlPlan& plan : PlanAttributePanel(engine_.Tables())) {
      // This reference holds only until the next emplace_back, which may move the whole vector.
      // That is why BuildRecord keeps an index in the tree node, and its signal handlers capture
      // widgets rather than records.
      TAttribControlRec& record = records_.emplace_back();
      record.Plan = plan;
      BuildRecord(record);
    }
    // Widgets added to a panel already on screen stay hidden until shown.
    for (QPointer<QWidget>& control : controls_) control->show();
  }
  // Setting texts, rows and check states can raise the same signals as the user does; the handlers
  // return at once while this is set.
  filling_ = true;
  for (TAttribControlRec& record : records_) FillAttributeControl(record);
  filling_ = false;
  FitControls();
  if (rebuild)
    for (TGroupFrame& frame : groups_) frame.Pages->setCurrentIndex(0);
  show();
}

void TAttributePanel::IntControlFree() {
  for (TGroupFrame& frame : groups_) {
    // The nodes go before the records, since each node carries an index that TreeNodeChosen looks
    // up in records_. A change to no current item is ignored there.
    frame.Tree->clear();
    frame.TitleLabel->setText("void");
    frame.TreeBox->hide();
    frame.Panel->hide();
  }
  // AttrEditExit searches records_ for its edit, so a call that arrives while the controls are
  // being destroyed finds nothing and returns.
  records_.clear();
  // The controls of the previous product go with it, so that a new build
  // does not lay its controls over theirs.
  for (QPointer<QWidget>& control : controls_) delete control.data();
  controls_.clear();
}

// Shows the group if this is its first control, then puts a bold caption on the page and returns
// it. The control itself goes 16 pixels below the caption's top: with plan.Top 40 the caption is
// at 42 and the control at 58.
QWidget* TAttributePanel::PlaceOn(const TAttribControlPlan& plan) {
  TGroupFrame& frame = groups_[static_cast<std::size_t>(plan.Group)];
  // isHidden tells whether the frame itself was hidden, whatever its parents do. isVisible would
  // be false for every group while the panel is still hidden, and the count below would come out
  // as 0.
  if (frame.Panel->isHidden()) {
    // Groups appear in the order in which they receive their first control.
    groupsLayout_->removeWidget(frame.Panel);
    // The number of other groups already shown is the insert position: with two shown, the new
    // frame goes to position 2, after them and before the hidden frames and the stretch.
    int visible = 0;
    for (const TGroupFrame& other : groups_)
      if (other.Panel != frame.Panel && !other.Panel->isHidden()) ++visible;
    groupsLayout_->insertWidget(visible, frame.Panel);
    frame.Panel->show();
  }
  QWidget* content = PageContent(plan.Group, plan.Page);
  auto* caption = new QLabel(content);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->move(3, plan.Top + 2);
  controls_.emplace_back(caption);
  return caption;
}

// The page's minimum height keeps the largest value seen, while the body takes the height of the
// control built last. A page taller than the body scrolls.
void TAttributePanel::GrowGroup(const TAttribControlPlan& plan) {
  const int height = plan.Top + ControlAdvance(plan.Kind) + ControlMargin(plan.Kind);
  QWidget* content = PageContent(plan.Group, plan.Page);
  content->setMinimumHeight(std::max(content->minimumHeight(), plan.Top + ControlAdvance(plan.Kind)));
  groups_[static_cast<std::size_t>(plan.Group)].Body->setFixedHeight(height);
}

void TAttributePanel::BuildRecord(TAttribControlRec& record) {
  const TAttribControlPlan& plan = record.Plan;
  const TLdsAttrib& attrib = engine_.Tables().Attrib(plan.Attribute);
  const std::string caption = AttribCaptionText(engine_, plan.Attribute);
  // Group and page records return before PlaceOn, so they do not make a group appear; only a
  // record with a real control does.
  if (plan.Kind == TAttribControlKind::Group) {
    TGroupFrame& frame = groups_[static_cast<std::size_t>(plan.Group)];
    record.Tree = frame.Tree;
    frame.TitleLabel->setText(Q(caption));
    frame.TitleLabel->adjustSize();
    return;
  }
  if (plan.Kind == TAttribControlKind::Page) {
    TGroupFrame& frame = groups_[static_cast<std::size_t>(plan.Group)];
    record.Tree = frame.Tree;
    // IntControlFree hides the tree box, so a group whose plan has no page record stays without a
    // tree and gives its whole width to the pages.
    frame.TreeBox->show();
    record.PageNode = new QTreeWidgetItem(frame.Tree, QStringList(Q(caption)));
    // The position in records_ is stored, not the address, as the vector may still grow while the
    // remaining records are built.
    record.PageNode->setData(0, kRecordRole, static_cast<int>(&record - records_.data()));
    return;
  }
  if (plan.Kind == TAttribControlKind::None) return;
  QWidget* content = PageContent(plan.Group, plan.Page);
  record.Caption = static_cast<QLabel*>(PlaceOn(plan));
  const QString name = Q(attrib.Name);
  const int top = plan.Top + 18;
  switch (plan.Kind) {
    case TAttribControlKind::Combo:
    case TAttribControlKind::ImageCombo: {
      const bool pictures = plan.Kind == TAttribControlKind::ImageCombo;
      record.Combo = new TAttrCombo(attrib.Name, pictures ? views_.DrawingsFolder() : std::string(), content);
      record.Combo->setGeometry(3, top, pictures ? 150 : 180, pictures ? 37 : record.Combo->sizeHint().height());
      // activated is raised by the user's choice only, also when the same item is chosen again,
      // and not by setCurrentIndex.
      connect(record.Combo, &QComboBox::activated, this,
              [this, combo = record.Combo](int index) { AttrComboChange(combo, index); });
      controls_.emplace_back(record.Combo);
      break;
    }
    case TAttribControlKind::Numeric:
    case TAttribControlKind::Text: {
      const QString typingHint = Q(engine_.TextById ? engine_.TextById(kTextEditHint) : std::string());
      auto* edit = new TAttrEdit(Q(attrib.CurrentValue), typingHint, content);
      edit->setObjectName(name);
      edit->setGeometry(3, top, plan.Kind == TAttribControlKind::Numeric ? kMeasureEditWidth : kTextEditWidth,
                        edit->sizeHint().height());
      record.Edit = edit;
      controls_.emplace_back(edit);
      if (plan.Kind == TAttribControlKind::Text) {
        // A text attribute is only displayed: its edit is disabled and gets no Left handler or
        // limit labels.
        edit->setEnabled(false);
        break;
      }
      edit->Left = [this, edit] { AttrEditExit(edit); };
      record.Minimum = new QLabel(content);
      record.Dash = new QLabel(" - ", content);
      record.Maximum = new QLabel(content);
      for (QLabel* label : {record.Minimum, record.Dash, record.Maximum}) controls_.emplace_back(label);
      break;
    }
    case TAttribControlKind::CheckList: {
      record.CheckList = new QListWidget(content);
      // AttrCheckListClick passes this object name on as the attribute's name, so it must stay the
      // attribute's own.
      record.CheckList->setObjectName(name);
      record.CheckList->setGeometry(3, top, 150, 50);
      connect(record.CheckList, &QListWidget::itemChanged, this,
              [this, box = record.CheckList] { AttrCheckListClick(box); });
      controls_.emplace_back(record.CheckList);
      break;
    }
    default: break;
  }
  GrowGroup(plan);
}

// Refills one record by its kind. Text, measure and check list records whose attribute has no
// values keep what they showed before.
void TAttributePanel::FillAttributeControl(TAttribControlRec& record) {
  switch (record.Plan.Kind) {
    case TAttribControlKind::Page:
    case TAttribControlKind::Group: FillTree(record.Tree); return;
    case TAttribControlKind::Combo:
    case TAttribControlKind::ImageCombo: FillList(record); return;
    case TAttribControlKind::Numeric: FillMeasure(record); return;
    case TAttribControlKind::CheckList: FillCheckList(record); return;
    case TAttribControlKind::Text: {
      const TLdsAttrib& attrib = engine_.Tables().Attrib(record.Plan.Attribute);
      if (attrib.ValueCount == 0) return;
      record.Caption->setText(Q(AttribCaptionText(engine_, record.Plan.Attribute)));
      record.Caption->adjustSize();
      record.Edit->setText(Q(GetAttribValueDescription(engine_, record.Plan.Attribute, attrib.CurrentValue)));
      // setText leaves the cursor at the end, which would show the tail of a text longer than the
      // edit.
      record.Edit->setCursorPosition(0);
      return;
    }
    case TAttribControlKind::None: return;
  }
}

// Refreshes every node of one tree from the current side and branch. It runs once for each group
// and page record of the tree, and again when a side is chosen; repeating it gives the same
// result.
void TAttributePanel::FillTree(QTreeWidget* tree) {
  if (!tree) return;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    const TAttribControlRec& page = records_.at(static_cast<std::size_t>(item->data(0, kRecordRole).toInt()));
    const TPageNodeState state =
        PageNodeState(engine_.Tables(), page.Plan.Attribute, views_.CurrentSide, views_.CurrentBranchIndex);
    item->setData(0, kNodeStateRole, static_cast<int>(state));
    // The row is blanked and disabled rather than removed, because TreeNodeChosen takes the side
    // or element number from the row's position. Removing row 1 would turn element 3 into element
    // 2.
    if (state == TPageNodeState::Hidden) {
      item->setSelected(false);
      item->setText(0, " ");
      item->setDisabled(true);
      continue;
    }
    item->setDisabled(false);
    item->setText(0, Q(AttribCaptionText(engine_, page.Plan.Attribute)));
    QFont font = item->font(0);
    font.setBold(state == TPageNodeState::Marked);
    item->setFont(0, font);
  }
}

void TAttributePanel::FillList(TAttribControlRec& record) {
  const int n = record.Plan.Attribute;
  // No fill means the list is left exactly as it stands, with its items, selection and enabled
  // state.
  const std::optional<TListFill> fill = FillListAttribute(engine_, n, SideSections);
  if (!fill) return;
  TAttrCombo* combo = record.Combo;
  // Clearing a combo and adding the first item both move its current index, so its signals are
  // held back until the function returns.
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->setEnabled(fill->Enabled);
  record.Caption->setText(Q(fill->Caption));
  record.Caption->adjustSize();
  for (const TListChoice& choice : fill->Items) {
    combo->addItem(Q(choice.Text));
    const int row = combo->count() - 1;
    std::string valueText;
    std::uint8_t flag = 0;
    // The fill makes its choices of values of n: each one reads.
    static_cast<void>(GetAttribValue(engine_.Tables(), n, choice.ValueIndex, valueText, flag));
    combo->setItemData(row, choice.ValueIndex, kValueIndexRole);
    combo->setItemData(row, n, kAttributeRole);
    combo->setItemData(row, choice.Allowed, kAllowedRole);
    combo->setItemData(row, Q(valueText), kValueTextRole);
  }
  // The selected row is also the remembered one, to which AttrComboChange returns after a refused
  // choice. The tooltip depends on the current item, so ShowTextsWhole comes last.
  combo->setCurrentIndex(fill->Selected);
  combo->SetRemembered(fill->Selected);
  combo->ShowTextsWhole();
}

void TAttributePanel::FillMeasure(TAttribControlRec& record) {
  const int n = record.Plan.Attribute;
  const TLdsAttrib& attrib = engine_.Tables().Attrib(n);
  if (attrib.ValueCount == 0) return;
  // Without an answer the edit keeps its present enabled state.
  if (const std::optional<bool> enabled = MeasureEnabled(engine_.Tables(), n, SideSections))
    record.Edit->setEnabled(*enabled);
  // setText also clears the modified mark, so a value typed but not yet settled is lost here.
  // SettleTypedValue has to run before a refill if that value is to count.
  record.Edit->setText(Q(attrib.CurrentValue));
  record.Edit->resize(record.Edit->WidthShowingText(kMeasureEditWidth), record.Edit->height());
  record.Caption->setText(Q(AttribCaptionText(engine_, n)));
  record.Caption->adjustSize();
  const int top = record.Plan.Top + 19;
  record.Minimum->setText(Q(MeasureLimitLabel("min:", attrib.MinValue)));
  record.Minimum->adjustSize();
  record.Dash->adjustSize();
  record.Maximum->setText(Q(MeasureLimitLabel("max:", attrib.MaxValue)));
  record.Maximum->adjustSize();
  // The limits follow the edit's width, so they are placed after the resize. With the edit at 3
  // and 45 wide, a minimum label 40 wide and a dash 10 wide, they start at 51, 91 and 100.
  const QRect edit = record.Edit->geometry();
  record.Minimum->move(edit.left() + edit.width() + 3, top);
  record.Dash->move(record.Minimum->x() + record.Minimum->width(), top);
  record.Maximum->move(edit.left() + edit.width() + record.Minimum->width() + record.Dash->width() + 2, top);
}

// First finds the common list width of each page, then resizes the controls and sets the page
// widths, and last derives the panel's own minimum width and reports it through WidthNeeded.
void TAttributePanel::FitControls() {
  // The lists of a page share one width, the widest their texts need, so
  // that the page reads as one column.
  std::map<QWidget*, int> listWidths;
  for (const TAttribControlRec& record : records_) {
    if (!record.Combo) continue;
    const int least = record.Plan.Kind == TAttribControlKind::ImageCombo ? 150 : 180;
    int& width = listWidths[record.Combo->parentWidget()];
    width = std::max(width, record.Combo->WidthShowingEveryText(least));
  }
  // Each page as wide as its widest control, the panel as wide as its widest page.
  for (const TGroupFrame& frame : groups_)
    for (QScrollArea* box : frame.PageBoxes) box->widget()->setMinimumWidth(0);
  int widest = 0;
  for (TAttribControlRec& record : records_) {
    if (!record.Caption) continue;
    int right = record.Caption->geometry().right();
    // The order of these tests matters: a measure has both Edit and Maximum and must be measured
    // by its last label, so the edit branch is left to text attributes, which FillAttributeControl
    // does not resize.
    if (record.Combo) {
      record.Combo->resize(listWidths[record.Combo->parentWidget()], record.Combo->height());
      right = std::max(right, record.Combo->geometry().right());
    } else if (record.Maximum) {
      right = std::max(right, record.Maximum->geometry().right());
    } else if (record.Edit) {
      record.Edit->resize(record.Edit->WidthShowingText(kTextEditWidth), record.Edit->height());
      right = std::max(right, record.Edit->geometry().right());
    } else if (record.CheckList) {
      right = std::max(right, record.CheckList->geometry().right());
    }
    // QRect::right() is the last pixel inside, hence the 1. A combo at 3 that is 180 wide ends at
    // 182, giving an edge of 186, or 296 with the tree box, provided its caption is no wider.
    const int edge = right + 1 + kPageMargin;
    QWidget* page = record.Caption->parentWidget();
    page->setMinimumWidth(std::max(page->minimumWidth(), edge));
    const TGroupFrame& frame = groups_[static_cast<std::size_t>(record.Plan.Group)];
    widest = std::max(widest, edge + (frame.TreeBox->isHidden() ? 0 : kTreeBoxWidth));
  }
  // With no captioned record there is nothing to measure, and the panel keeps its previous minimum
  // width.
  if (widest == 0) return;
  // The pages may scroll down; their scroll bar must not cover the controls either.
  const int frame = 2 * groups_[0].Panel->frameWidth();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  setMinimumWidth(widest + scrollBar + frame);
  if (WidthNeeded) WidthNeeded(minimumWidth());
}

void TAttributePanel::FillCheckList(TAttribControlRec& record) {
  const TLdsAttrib& attrib = engine_.Tables().Attrib(record.Plan.Attribute);
  if (attrib.ValueCount == 0) return;
  record.Caption->setText(Q(AttribCaptionText(engine_, record.Plan.Attribute)));
  record.Caption->adjustSize();
  // The call is told whether the list already has rows. Without a result the rows and the user's
  // ticks stay; otherwise the list is built anew with every row checked.
  const std::optional<std::vector<std::string>> items =
      RefillModuleList(modules_, attrib, record.CheckList->count() > 0);
  if (!items) return;
  // itemChanged is also raised when code sets a check state, so the list is silenced while its
  // rows are made.
  const QSignalBlocker blocker(record.CheckList);
  record.CheckList->clear();
  for (const std::string& item : *items) {
    auto* row = new QListWidgetItem(Q(item), record.CheckList);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
  }
}

void TAttributePanel::Changed() {
  if (AttributeChanged) AttributeChanged();
  UpdateGroupPicture();
}

// Settles what was typed: an unchanged measure ends here, a refused one is put back with a
// message, and anything else goes to the engine. The edit is matched to its record by pointer.
void TAttributePanel::AttrEditExit(QLineEdit* edit) {
  if (filling_) return;
  const auto record = std::find_if(records_.begin(), records_.end(),
                                   [edit](const TAttribControlRec& r) { return r.Edit == edit; });
  if (record == records_.end()) return;
  edit->setModified(false);  // the typed value is settled here, once
  const int n = record->Plan.Attribute;
  const TLdsAttrib& attrib = engine_.Tables().Attrib(n);
  const std::string typed = edit->text().toStdString();
  if (attrib.Kind == kAttribMisura) {
    if (typed == attrib.CurrentValue) return;
    if (const std::optional<std::string> refusal = CheckMeasureEntry(engine_, n, typed)) {
      // The old value is put back before the message is shown, so the refused text is no longer in
      // the edit while the user reads it.
      edit->setText(Q(attrib.CurrentValue));
      UserInterface().ShowMessage(*refusal, TMessageKind::Plain);
      return;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool stored = ApplyAttributeValue(engine_, n, attrib.ValueCount, typed);
  QApplication::restoreOverrideCursor();
  if (stored) Changed();
}

// Takes the first edit still marked as modified. Edits filled by code are not found, because
// setText clears the mark.
void TAttributePanel::SettleTypedValue() {
  const auto typed = std::find_if(records_.begin(), records_.end(), [](const TAttribControlRec& r) {
    return r.Edit != nullptr && r.Edit->isModified();
  });
  if (typed != records_.end()) AttrEditExit(typed->Edit);
}

void TAttributePanel::AttrComboChange(TAttrCombo* combo, int index) {
  if (filling_ || index < 0) return;
  const int i = combo->itemData(index, kValueIndexRole).toInt();
  const int n = combo->itemData(index, kAttributeRole).toInt();
  std::string value;
  std::uint8_t flag = 0;
  if (!GetAttribValue(engine_.Tables(), n, i, value, flag)) return;
  // Value numbers count from 1 and the flags from 0, so value 3 is checked in slot 2.
  if (!engine_.Tables().AttribState(n).AllowedFlags[static_cast<std::size_t>(i - 1)]) {
    {
      const QSignalBlocker blocker(combo);
      combo->setCurrentIndex(combo->Remembered());
    }
    if (ShowStatus) ShowStatus(RefusedValueText(engine_, n, i));
    return;
  }
  const TLdsAttrib& attrib = engine_.Tables().Attrib(n);
  // Compared before the value is applied, because attrib refers to the engine's own tables, whose
  // current value the call may change.
  const bool differs = value != attrib.CurrentValue;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool stored = ApplyAttributeValue(engine_, n, i, value);
  QApplication::restoreOverrideCursor();
  // Set before Changed, so that if the callback refills this combo, the row chosen by FillList is
  // the one that remains.
  combo->SetRemembered(index);
  if (stored) Changed();
  if (attrib.Name == "TOPOLOGIA" && differs) {
    views_.CurrentSide = 1;
    // setCurrentItem below reaches TreeNodeChosen as a change, not a press, which would collapse
    // the first group just as the user works in it. The flag suppresses that until both trees are
    // set.
    syncGroupPanels_ = false;
    SelectFirstNodes();
    syncGroupPanels_ = true;
  }
}

void TAttributePanel::SelectFirstNodes() {
  // The sides tree comes first, since choosing a side refreshes the nodes of the elements tree.
  for (int g : {1, 2}) {
    QTreeWidget* tree = Tree(g);
    if (tree->topLevelItemCount() == 0) continue;
    tree->setCurrentItem(tree->topLevelItem(0));
    // setCurrentItem raises nothing when the first node is already current, so the choice is made
    // explicitly as well. Passing it as a press keeps it from reporting the side a second time.
    TreeNodeChosen(tree, tree->topLevelItem(0), true);
  }
}

bool TAttributePanel::ChooseSide(int side) { return ChooseTreeNode(Tree(1), side); }

bool TAttributePanel::ChooseElement(int element) { return ChooseTreeNode(Tree(2), element); }

// The address is asked for at each event, so the hint and the click follow the product of the
// moment. The event is passed on in every case, and without ProductPage the picture does not
// react.
bool TAttributePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == groupPicture_ && ProductPage) {
    if (event->type() == QEvent::Enter) {
      groupPicture_->setToolTip(QString::fromStdString(ProductPage()));
    } else if (event->type() == QEvent::MouseButtonRelease && OpenAddress) {
      OpenAddress(ProductPage());
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TAttributePanel::ChooseTreeNode(QTreeWidget* tree, int number) {
  // Numbers count from 1: side 2 is row 1. A number out of range gives a null item, and a node
  // blanked by FillTree is disabled; both return false.
  QTreeWidgetItem* item = tree->topLevelItem(number - 1);
  if (!item || item->isDisabled()) return false;
  // Making it current runs the choice; a node already current is chosen again.
  if (tree->currentItem() == item) {
    TreeNodeChosen(tree, item, false);
  } else {
    tree->setCurrentItem(item);
  }
  return true;
}

// Sends the whole list with its check states, not just the row clicked. Only an evaluated result
// is reported, and directly through AttributeChanged, so the group picture is not reloaded.
void TAttributePanel::AttrCheckListClick(QListWidget* box) {
  if (filling_) return;
  std::vector<TModuleItem> items;
  for (int i = 0; i < box->count(); ++i)
    items.push_back({box->item(i)->text().toStdString(), box->item(i)->checkState() == Qt::Checked});
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TModuleClick result = ApplyModuleChecks(engine_, modules_, box->objectName().toStdString(), items, Loading);
  QApplication::restoreOverrideCursor();
  if (result == TModuleClick::Evaluated && AttributeChanged) AttributeChanged();
}

// Shows the node's page, then stores the side or element by the node's row. A side refreshes the
// elements tree, whose node states depend on it; a node of any other tree is reported through
// ElementChosen.
void TAttributePanel::TreeNodeChosen(QTreeWidget* tree, QTreeWidgetItem* item, bool pressed) {
  if (!item || item->isDisabled() || filling_) return;
  const int index = tree->indexOfTopLevelItem(item);
  const TAttribControlRec& record = records_.at(static_cast<std::size_t>(item->data(0, kRecordRole).toInt()));
  groups_[static_cast<std::size_t>(record.Plan.Group)].Pages->setCurrentIndex(record.Plan.Page);
  const auto collapseGroup1 = [this] {
    TR8Lb00* title = GroupTitle(0);
    // The state is tested because a toggle made on every choice would undo the one before it.
    if (title->State() == 0 && syncGroupPanels_) title->ToggleCollapse();
  };
  if (tree == Tree(1)) {
    views_.CurrentSide = index + 1;
    // Only a change of side highlights it and rebuilds the side view; a
    // press on the side already chosen does not.
    if (!pressed) {
      if (SideChosen) SideChosen(views_.CurrentSide);
      collapseGroup1();
    }
    FillTree(Tree(2));
  } else {
    if (tree == Tree(2)) {
      views_.CurrentSideElement = index + 1;
      if (!pressed) collapseGroup1();
    }
    if (ElementChosen) ElementChosen(index + 1);
  }
  if (tree != Tree(0) && views_.CurrentBranchIndex > 0) {
    QScrollBar* bar = groups_[2].PageBoxes.front()->verticalScrollBar();
    // Side 1 scrolls to the top, any other side 8 pixels per branch index: index 5 gives 40. The
    // scroll bar limits the value to its own range.
    bar->setValue(views_.CurrentSide == 1 ? 0 : views_.CurrentBranchIndex * 8);
  }
}

// Tries the picture named after all five values, then the one named after LINEA alone. With values
// A, B, C, D and E the first name is A_B_C_D_E.jpg, or A_B_C_D_E_ONHC.jpg when BINARIO_1 is ONHC.
void TAttributePanel::UpdateGroupPicture() {
  if (!engine_.HasTables()) return;
  const TLdsTables& tables = engine_.Tables();
  const auto valueOf = [&tables](const char* name) -> std::optional<std::string> {
    const int a = FindAttrib(tables, name);
    if (a == 0) return std::nullopt;
    return tables.Attrib(a).CurrentValue;
  };
  // The subfolder is appended without a separator, so DrawingsFolder must end with one.
  const std::string folder = views_.DrawingsFolder() + "LINEA/";
  std::optional<std::filesystem::path> file;
  std::string name;
  bool complete = true;
  for (const char* part : {"LINEA", "MONTAGGIO", "PROFILO", "SCHERMO", "SOLULUMI"}) {
    const std::optional<std::string> value = valueOf(part);
    // One missing attribute rules out the combined name for good, and only the LINEA picture
    // remains possible.
    if (!value) complete = false;
    if (complete) name += (name.empty() ? "" : "_") + *value;
  }
  if (complete) {
    if (valueOf("BINARIO_1") == "ONHC") name += "_ONHC";
    file = FindPathIgnoringCase(folder + name + ".jpg");
  }
  if (!file) {
    if (const std::optional<std::string> line = valueOf("LINEA")) file = FindPathIgnoringCase(folder + *line + ".jpg");
  }
  // Without a picture the previous one stays.
  if (!file) return;
  QPixmap picture;
  // A file that cannot be read leaves the old picture in place and is not reported, so
  // GroupPictureLoaded names only a picture that is on display.
  if (!picture.load(Q(file->string()))) return;
  groupPicture_->setPixmap(picture);
  if (GroupPictureLoaded) GroupPictureLoaded(file->string());
}

}  // namespace zo
