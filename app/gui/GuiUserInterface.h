#pragma once
// The user interface of the running program: message boxes, the beep and
// the event pump of Qt, for the non-visual code that must reach the user.

#include "app/UserInterface.h"

namespace zo {

class TGuiUserInterface final : public TUserInterface {
 public:
  void ShowMessage(std::string_view text, TMessageKind kind) override;
  void Beep() override;
  void ProcessMessages() override;
};

}  // namespace zo
