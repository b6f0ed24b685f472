#pragma once
// The messages of a piece of work held back and shown once it is done: the
// boxes of an opening come over the window that shows what was opened, not
// over the configuration of before.

#include <string>
#include <string_view>
#include <vector>

#include "app/UserInterface.h"

namespace zo {

class THeldMessages final : public TUserInterface {
 public:
  // Holds the messages from now on; the sound and the event pumping go on.
  THeldMessages();
  // Without ShowHeld the held messages are dropped with the holding.
  ~THeldMessages() override;
  THeldMessages(const THeldMessages&) = delete;
  THeldMessages& operator=(const THeldMessages&) = delete;

  // Ends the holding and shows the messages held, in their order.
  void ShowHeld();

  void ShowMessage(std::string_view text, TMessageKind kind) override;
  void ShowCaptionedMessage(std::string_view caption, std::string_view text) override;
  void Beep() override { previous_->Beep(); }
  void ProcessMessages() override { previous_->ProcessMessages(); }
  void ShowPrompt(std::string_view caption, std::string_view text) override;

 private:
  enum class TForm { Message, Captioned, Prompt };
  struct THeld {
    TForm Form;
    TMessageKind Kind;
    std::string Caption;
    std::string Text;
  };

  TUserInterface* previous_;
  bool holding_ = true;
  std::vector<THeld> held_;
};

}  // namespace zo
