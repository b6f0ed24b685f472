#pragma once
// The run-time controls of the attribute panel: the combo of a list
// attribute, whose items draw the values that are not allowed in grey italics and
// may show each value's picture, and the edit of a measure, which reports
// when the user leaves it.

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>
#include <functional>
#include <map>
#include <string>

namespace zo {

// Item data of a combo item: the value's number, its attribute, whether the
// value is allowed now.
inline constexpr int kValueIndexRole = Qt::UserRole;
inline constexpr int kAttributeRole = Qt::UserRole + 1;
inline constexpr int kAllowedRole = Qt::UserRole + 2;
inline constexpr int kValueTextRole = Qt::UserRole + 3;

// The picture list of an image combo, chosen by the attribute's name: its
// picture size and the folder its pictures live in; none for other names.
struct TComboPictures {
  QSize Size;
  std::string Family;
};
bool ComboPicturesFor(const std::string& attributeName, TComboPictures& pictures);

class TAttrCombo : public QComboBox {
  Q_OBJECT

 public:
  // With a folder, each item shows the picture of its value from it.
  TAttrCombo(const std::string& attributeName, const std::string& picturesFolder, QWidget* parent);

  // The item current when the list was last opened, drawn in black.
  int Remembered() const { return remembered_; }
  void SetRemembered(int index) { remembered_ = index; }
  bool HasPictures() const { return !family_.empty(); }
  QSize PictureSize() const { return pictureSize_; }
  // The picture of a value; null when its file is missing or unreadable.
  const QPixmap& PictureOf(const std::string& value);

  // After the items change: the open list as wide as its widest item, and
  // the current item's whole text in the tooltip, for texts the combo cuts.
  void ShowTextsWhole();
  // The width at which the closed combo shows every item's text whole; at
  // least `least`.
  int WidthShowingEveryText(int least) const;

  void showPopup() override;

 private:
  int remembered_ = -1;
  std::string folder_;
  std::string family_;
  QSize pictureSize_;
  std::map<std::string, QPixmap> pictures_;
};

// Draws a combo's items: mid grey italics for a value that is not allowed, black for
// the remembered item, the picture before the text in an image combo.
class TAttrComboDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TAttrComboDelegate(TAttrCombo* combo);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TAttrCombo* combo_;
};

// The edit of a measure: Enter hands the focus to the page, leaving the
// edit; the user leaving it (a click elsewhere in the window, Tab) calls
// Left. A focus taken by a menu, a box or another window does not: the
// value typed stays pending (isModified) until the window settles it before
// its next command. Its tooltip asks for typing only while it takes typing;
// disabled, it shows the whole value instead.
class TAttrEdit : public QLineEdit {
  Q_OBJECT

 public:
  TAttrEdit(const QString& text, const QString& typingHint, QWidget* parent);
  std::function<void()> Left;
  // The width at which its text shows whole; at least `least`.
  int WidthShowingText(int least) const;

 protected:
  void changeEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowHint();

  QString typingHint_;
  bool left_ = false;  // the user left the edit since the last Enter
};

}  // namespace zo
