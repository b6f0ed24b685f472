#pragma once
// The input dialog of the inputbox built-in: a prompt, an edit preset with a
// text (all of it selected) and the buttons "Ok" and "Cancel", laid out in
// dialog units of the dialog's font, fixed in size and centred on the screen.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zo {

class TLvInputDialog : public QDialog {
  Q_OBJECT

 public:
  // The most characters the edit takes.
  static constexpr int kMaxLength = 255;

  TLvInputDialog(QWidget* owner, const QString& title, const QString& prompt, const QString& text);

  QString Text() const;
  QLabel* Prompt() const { return prompt_; }
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QLabel* prompt_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The average width and the height of a character of the font: the width of
// the 52 letters "A" to "Z" and "a" to "z" divided by 52.
QSize AverageCharSize(const QFont& font);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Shows the dialog modally. Confirmed with "Ok": true, and text takes what
// was entered; otherwise false and text unchanged. owner may be none.
bool InputDialog(QWidget* owner, const QString& title, const QString& prompt, QString& text);

}  // namespace zo
