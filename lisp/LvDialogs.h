#pragma once
// TLvDialogs: the dialogs that rules may show (showmessage, messagebox,
// inputbox). The interpreter never opens a window itself: the GUI installs
// an implementation over its own dialogs with TLvLispCore::SetDialogs; tests
// and command-line drivers install scripted answers (TLvScriptedDialogs).
// A core without one shows nothing: message boxes answer 0 and input
// dialogs count as cancelled.

#include <string>

namespace zo {

// Message box styles: the buttons in the lowest four bits, the icon in the next four.
enum TLvMessageBoxStyle : int {
  kMbOk = 0,
  kMbOkCancel = 1,
  kMbAbortRetryIgnore = 2,
  kMbYesNoCancel = 3,
  kMbYesNo = 4,
  kMbRetryCancel = 5,
  kMbButtonsMask = 0x0F,
  kMbIconStop = 16,
  kMbIconQuestion = 32,
  kMbIconExclamation = 48,
  kMbIconInformation = 64,
  kMbIconMask = 0xF0,
};

// The numbers of the buttons a message box answers with.
enum TLvDialogButton : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

class TLvDialogs {
 public:
  virtual ~TLvDialogs() = default;
  // A modal message with the application's title as caption and one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal message box; the button pressed (TLvDialogButton).
  virtual int MessageBox(const std::string& message, const std::string& caption, int style) = 0;
  // A modal input dialog preset with text. Confirmed with "Ok": true, and
  // text takes what was entered; "Cancel" or closing: false, text unchanged.
  virtual bool InputDialog(const std::string& title, const std::string& prompt, std::string& text) = 0;
};

// The first button of a style's button set: the answer of Enter.
int DefaultButton(int style);

}  // namespace zo
