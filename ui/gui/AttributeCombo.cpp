#include "ui/gui/AttributeCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <array>

#include "platform/FilePath.h"

namespace zo {

namespace {

struct TPictureRow {
  const char* Name;
  int Width;
  int Height;
};

constexpr std::array<TPictureRow, 8> kPictureRows{{{"TOPOLOGIA", 55, 35},
                                                   {"ALIMENT", 41, 25},
                                                   {"LINEA", 41, 25},
                                                   {"MONTAGGIO", 41, 25},
                                                   {"PROFILO", 41, 25},
                                                   {"SCHERMO", 41, 25},
                                                   {"TIPOLAMP", 41, 25},
                                                   {"TSORGE", 41, 25}}};

// A value that is not allowed: mid grey (4.5:1 on white, readable) in
// italics, set apart from the allowed values in black.
const QColor kNotAllowedGrey(0x76, 0x76, 0x76);

}  // namespace

bool ComboPicturesFor(const std::string& attributeName, TComboPictures& pictures) {
  if (attributeName.rfind("DISPO", 0) == 0) {
    pictures = {QSize(55, 34), "DISPO"};
    return true;
  }
  for (const TPictureRow& row : kPictureRows)
    if (attributeName == row.Name) {
      pictures = {QSize(row.Width, row.Height), row.Name};
      return true;
    }
  return false;
}

TAttrCombo::TAttrCombo(const std::string& attributeName, const std::string& picturesFolder, QWidget* parent)
    : QComboBox(parent) {
  setObjectName(QString::fromStdString(attributeName));
  TComboPictures pictures;
  if (!picturesFolder.empty() && ComboPicturesFor(attributeName, pictures)) {
    folder_ = picturesFolder;
    family_ = pictures.Family;
    pictureSize_ = pictures.Size;
  }
  setItemDelegate(new TAttrComboDelegate(this));
  connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void TAttrCombo::ShowTextsWhole() {
  setToolTip(currentText());
  QAbstractItemView* list = view();
  const int frame = 2 * list->frameWidth();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(list->sizeHintForColumn(0) + frame + scrollBar);
}

int TAttrCombo::WidthShowingEveryText(int least) const {
  int widest = 0;
  for (int row = 0; row < count(); ++row) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(row)));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style writes the text one pixel in from each side of the edit field.
  const int room =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
  return std::max(least, width() - room + widest);
}

const QPixmap& TAttrCombo::PictureOf(const std::string& value) {
  auto [entry, added] = pictures_.try_emplace(value);
  if (added) {
    if (const auto file = FindPathIgnoringCase(folder_ + family_ + "/" + value + ".bmp"))
      entry->second.load(QString::fromStdString(file->string()));
  }
  return entry->second;
}

void TAttrCombo::showPopup() {
  remembered_ = currentIndex();
  QComboBox::showPopup();
}

TAttrComboDelegate::TAttrComboDelegate(TAttrCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

void TAttrComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  // The style draws the item's panel and selection; the text is drawn below, once.
  QStyleOptionViewItem base = option;
  initStyleOption(&base, index);
  base.text.clear();
  base.features &= ~QStyleOptionViewItem::HasDisplay;
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);
  painter->save();
  const bool allowed = index.data(kAllowedRole).toBool();
  QColor colour = option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text);
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  if (!allowed && !selected)
    colour = kNotAllowedGrey;
  else if (allowed && index.row() == combo_->Remembered() && !selected)
    colour = Qt::black;
  painter->setPen(colour);
  QFont font = option.font;
  font.setBold(false);
  font.setItalic(!allowed);
  painter->setFont(font);
  const QString text = index.data(Qt::DisplayRole).toString();
  QRect r = option.rect;
  if (combo_->HasPictures()) {
    const QPixmap& picture = combo_->PictureOf(index.data(kValueTextRole).toString().toStdString());
    if (!picture.isNull()) painter->drawPixmap(QRect(r.topLeft() + QPoint(1, 1), combo_->PictureSize()), picture);
    r.setLeft(r.left() + combo_->PictureSize().width() + 10);
  } else {
    r.setLeft(r.left() + 2);
  }
  painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
  painter->restore();
}

QSize TAttrComboDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (combo_->HasPictures()) {
    size.setHeight(37);
    size.setWidth(size.width() + combo_->PictureSize().width() + 10);
  }
  return size;
}

TAttrEdit::TAttrEdit(const QString& text, const QString& typingHint, QWidget* parent)
    : QLineEdit(text, parent), typingHint_(typingHint) {
  // A read-only value (article, power, flux) is there to be read: its text
  // is dark grey, about 6.5:1 on the greyed field, not the faint grey of an
  // unavailable control; the greyed field still says that it takes no typing.
  QPalette readable = palette();
  readable.setColor(QPalette::Disabled, QPalette::Text, QColor(0x55, 0x55, 0x55));
  setPalette(readable);
  connect(this, &QLineEdit::textChanged, this, &TAttrEdit::ShowHint);
  ShowHint();
}

int TAttrEdit::WidthShowingText(int least) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  // The edit keeps two pixels each side of its text, and one for the cursor;
  // a few more keep the last letter off the frame.
  const int room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() - margins.left() -
                   margins.right() - 5;
  return std::max(least, width() - room + fontMetrics().horizontalAdvance(text()) + 4);
}

void TAttrEdit::ShowHint() { setToolTip(isEnabled() ? typingHint_ : text()); }

void TAttrEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) ShowHint();
}

void TAttrEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A box or dialog of a command or of the engine takes the focus as the
  // active window: a value entered then would land inside that work.
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      left_ = true;
      if (Left) Left();
      break;
    default:
      break;
  }
}

void TAttrEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    left_ = false;
    if (parentWidget()) parentWidget()->setFocus();
    // Where the focus cannot move (a window not active) the edit is left all the same.
    if (!left_ && Left) Left();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace zo
