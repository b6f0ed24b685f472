#pragma once
// TLvQtDialogs: the dialogs of rules as Qt shows them, for the GUI to install
// in its interpreter core (TLvLispCore::SetDialogs). They are owned by the
// application's active window, or stand alone when there is none.

#include "lisp/LvDialogs.h"

#include <QMessageBox>

namespace zo {

class TLvQtDialogs : public TLvDialogs {
 public:
  void ShowMessage(const std::string& text) override;
  int MessageBox(const std::string& message, const std::string& caption, int style) override;
  bool InputDialog(const std::string& title, const std::string& prompt, std::string& text) override;
};

// The buttons and the icon of a message box style.
QMessageBox::StandardButtons MessageBoxButtons(int style);
QMessageBox::Icon MessageBoxIcon(int style);
// The number a message box answers for a button; kIdCancel for none.
int DialogButtonId(QMessageBox::StandardButton button);

}  // namespace zo
