#pragma once
// The user interface of the running program: message boxes, the beep and
// the event pump of Qt, for the non-visual code that must reach the user.

#include "app/UserInterface.h"

class QWidget;

namespace zo {

class TGuiUserInterface final : public TUserInterface {
 public:
  void ShowMessage(std::string_view text, TMessageKind kind) override;
  void Beep() override;
  void ProcessMessages() override;
  void ShowCaptionedMessage(std::string_view caption, std::string_view text) override;
  void ShowPrompt(std::string_view caption, std::string_view text) override;
  bool SetMainStatusText(std::string_view text) override;
  // A TMainFormMessage event, handled in the main form's turn of the event loop.
  void PostMainFormMessage(int code) override;

  // The form whose status bar takes the main status texts (not owned).
  void SetMainForm(QWidget* form) { mainForm_ = form; }

 private:
  QWidget* mainForm_ = nullptr;
};

}  // namespace zo
