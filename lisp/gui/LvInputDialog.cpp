/*
 * Builds a modal question with one line of text, sized from the dialog font, and hands the answer
 * back to the caller. InputDialog creates the dialog on the stack, blocks in exec and copies the
 * edit's text out only after acceptance. The constructor places the widgets from top to bottom,
 * each starting from the geometry of the one above, so the order of its steps matters.
 */
#include "lisp/gui/LvInputDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdint>
#include <cstdlib>

namespace zo {

// Adding half the divisor before dividing rounds the magnitude, and the sign is put back last. For
// 50 * 7 / 4, (700 + 4) / 8 gives 88 for the exact 87.5; with -50 it gives -88.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t quotient = (2 * std::llabs(product) + std::llabs(c)) / (2 * std::llabs(c));
  return static_cast<int>((product < 0) != (c < 0) ? -quotient : quotient);
}

QSize AverageCharSize(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

TLvInputDialog::TLvInputDialog(QWidget* owner, const QString& title, const QString& prompt, const QString& text)
    : QDialog(owner),
      prompt_(new QLabel(prompt, this)),
      edit_(new QLineEdit(this)),
      ok_(new QPushButton(QStringLiteral("Ok"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(title);
  setModal(true);
  const QSize unit = AverageCharSize(font());
  const int w = unit.width();
  const int h = unit.height();
  const int left = MulDiv(8, w, 4);
  const int width = MulDiv(164, w, 4);

  prompt_->setWordWrap(true);
  prompt_->move(left, MulDiv(8, h, 8));
  // The height depends on the word wrap set above; a label that reports no height for this width
  // gets one line's height.
  prompt_->resize(width, prompt_->heightForWidth(width) > 0 ? prompt_->heightForWidth(width) : h);

  // The limit comes before the text, so a longer preset is cut to it.
  edit_->setMaxLength(kMaxLength);
  edit_->setText(text);
  edit_->selectAll();
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it and
  // 5 is the gap in pixels.
  edit_->setGeometry(left, prompt_->geometry().bottom() + 1 + 5, width, edit_->sizeHint().height());

  const int buttonTop = edit_->geometry().bottom() + 1 + 15;
  const QSize buttonSize(MulDiv(50, w, 4), MulDiv(14, h, 8));
  ok_->setGeometry(QRect(QPoint(MulDiv(38, w, 4), buttonTop), buttonSize));
  ok_->setDefault(true);
  cancel_->setGeometry(QRect(QPoint(MulDiv(92, w, 4), buttonTop), buttonSize));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(MulDiv(180, w, 4), buttonTop + buttonSize.height() + 13);
  // Centring needs the final size, hence after setFixedSize.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  edit_->setFocus();
}

QString TLvInputDialog::Text() const { return edit_->text(); }

bool InputDialog(QWidget* owner, const QString& title, const QString& prompt, QString& text) {
  TLvInputDialog dialog(owner, title, prompt, text);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.Text();
  return true;
}

}  // namespace zo
