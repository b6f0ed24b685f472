#pragma once
// The attribute panel right of the views: five collapsible groups, each
// with a tree of pages and the pages themselves, generated from the loaded
// descriptor. The controls are built when the product changes and refilled
// after every re-evaluation; a value the user gives is stored, the engine
// re-evaluates and the form is asked to rebuild its views.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/model/AttributePanelPlan.h"
#include "ui/model/AttributeRefill.h"
#include "ui/model/ConfSaveString.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace zo {

class TAttrCombo;
class TCompositionViews;
class TConfigEngine;
class TAttrEdit;
class TR8Lb00;

// The controls of one record; null where they do not apply.
struct TAttribControlRec {
  TAttribControlPlan Plan;
  QTreeWidget* Tree = nullptr;
  QTreeWidgetItem* PageNode = nullptr;
  QLabel* Caption = nullptr;
  TAttrEdit* Edit = nullptr;
  QListWidget* CheckList = nullptr;
  QLabel* Minimum = nullptr;
  QLabel* Dash = nullptr;
  QLabel* Maximum = nullptr;
  TAttrCombo* Combo = nullptr;
};

class TAttributePanel : public QWidget {
  Q_OBJECT

 public:
  // Neither is owned; both outlive the panel. The views give the engine,
  // the drawings folder (product and value pictures) and the side and
  // element the trees choose.
  TAttributePanel(TCompositionViews& views, TModuleCheckLists& modules, QWidget* parent = nullptr);
  ~TAttributePanel() override;

  // Builds the controls when the product changed (destroying those of the
  // previous product), refills them in every case and shows the panel.
  // Nothing while ProductFound denies a product: the next call builds again.
  void IntControlCreate();
  // Empties the trees and records and destroys the controls.
  void IntControlFree();
  // The product picture of group 1 from LINEA and its companions.
  void UpdateGroupPicture();

  // Whether the catalogue has the loaded descriptor's product selected;
  // unset, a loaded descriptor with a name is enough.
  std::function<bool()> ProductFound;
  // An accepted value change: the form posts its two view rebuilds.
  std::function<void()> AttributeChanged;
  // Why a value the user chose was refused: the form's timed status text.
  std::function<void(const std::string& text)> ShowStatus;
  // A side chosen in the sides tree (the global view highlights it and the
  // side view is rebuilt), an element chosen in another tree.
  std::function<void(int side)> SideChosen;
  std::function<void(int element)> ElementChosen;
  // The product picture file loaded, for the report sheets.
  std::function<void(const std::string& file)> GroupPictureLoaded;
  // The width the panel needs so that no caption, value or limit is cut,
  // after every build and refill: the form keeps its column that wide.
  std::function<void(int width)> WidthNeeded;
  // The web page behind the product picture: its hint, opened by a click.
  std::function<std::string()> ProductPage;
  std::function<void(const std::string& address)> OpenAddress;

  // Set while a saved configuration is being applied.
  bool Loading = false;
  TSideSections SideSections{};

  // What the tests and the form look at.
  const std::vector<TAttribControlRec>& Records() const { return records_; }
  const TAttribControlRec* RecordOf(const std::string& name) const;
  QFrame* GroupPanel(int group) const;
  QTreeWidget* Tree(int group) const;
  QStackedWidget* Pages(int group) const;
  TR8Lb00* GroupTitle(int group) const;
  QLabel* GroupPicture() const { return groupPicture_; }
  const std::string& LastControlProductCode() const { return lastProduct_; }

  // The value-entry handlers of the run-time controls.
  void AttrEditExit(QLineEdit* edit);
  // A value typed into an edit and not yet entered is taken as Return takes
  // it (accepted and applied, or refused with its message and put back).
  void SettleTypedValue();
  void AttrComboChange(TAttrCombo* combo, int index);
  void AttrCheckListClick(QListWidget* box);
  // Selecting a page node of group g's tree (a press on it does the same).
  void TreeNodeChosen(QTreeWidget* tree, QTreeWidgetItem* item, bool pressed);
  // The first node of the sides tree and of the elements tree chosen: side 1, element 1.
  void SelectFirstNodes();
  // A side or element picked in a view: its node in the sides or elements
  // tree becomes the chosen one, as a click on it would make it. False when
  // the tree has no node for it.
  bool ChooseSide(int side);
  bool ChooseElement(int element);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ChooseTreeNode(QTreeWidget* tree, int number);
  struct TGroupFrame {
    QFrame* Panel = nullptr;
    QWidget* Title = nullptr;
    TR8Lb00* TitleLabel = nullptr;
    QWidget* Body = nullptr;
    QWidget* TreeBox = nullptr;
    QTreeWidget* Tree = nullptr;
    QStackedWidget* Pages = nullptr;
    std::vector<QScrollArea*> PageBoxes;
  };

  void BuildFrame();
  void BuildRecord(TAttribControlRec& record);
  QWidget* PlaceOn(const TAttribControlPlan& plan);
  void GrowGroup(const TAttribControlPlan& plan);
  void FillAttributeControl(TAttribControlRec& record);
  void FillTree(QTreeWidget* tree);
  void FillList(TAttribControlRec& record);
  void FillMeasure(TAttribControlRec& record);
  void FillCheckList(TAttribControlRec& record);
  void FitControls();
  void Changed();
  QWidget* PageContent(int group, int page) const;

  TCompositionViews& views_;
  TConfigEngine& engine_;
  TModuleCheckLists& modules_;
  QVBoxLayout* groupsLayout_ = nullptr;
  std::array<TGroupFrame, kPanelGroups> groups_;
  QLabel* groupPicture_ = nullptr;
  std::vector<TAttribControlRec> records_;
  std::vector<QPointer<QWidget>> controls_;  // what a build created, destroyed by the next
  std::string lastProduct_;
  bool filling_ = false;
  bool syncGroupPanels_ = true;
};

}  // namespace zo
