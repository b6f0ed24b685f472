/*
 * Takes the place of the program's user interface on construction and queues the boxes asked for,
 * each with its form and copied texts. ShowHeld puts the earlier interface back and replays the
 * queue through it; the destructor only puts it back, if that has not been done.
 */
#include "ui/gui/HeldMessages.h"

namespace zo {

THeldMessages::THeldMessages() : previous_(&UserInterface()) { InstallUserInterface(this); }

THeldMessages::~THeldMessages() {
  if (holding_) InstallUserInterface(previous_);
}

void THeldMessages::ShowHeld() {
  if (!holding_) return;
  holding_ = false;
  // The earlier interface returns before the replay, so a box requested meanwhile goes to it and
  // cannot grow held_ under the loop.
  InstallUserInterface(previous_);
  for (const THeld& message : held_) {
    switch (message.Form) {
      case TForm::Message:
        previous_->ShowMessage(message.Text, message.Kind);
        break;
      case TForm::Captioned:
        previous_->ShowCaptionedMessage(message.Caption, message.Text);
        break;
      case TForm::Prompt:
        previous_->ShowPrompt(message.Caption, message.Text);
        break;
    }
  }
  held_.clear();
}

void THeldMessages::ShowMessage(std::string_view text, TMessageKind kind) {
  held_.push_back({TForm::Message, kind, {}, std::string(text)});
}

void THeldMessages::ShowCaptionedMessage(std::string_view caption, std::string_view text) {
  held_.push_back({TForm::Captioned, TMessageKind::Plain, std::string(caption), std::string(text)});
}

void THeldMessages::ShowPrompt(std::string_view caption, std::string_view text) {
  held_.push_back({TForm::Prompt, TMessageKind::Plain, std::string(caption), std::string(text)});
}

}  // namespace zo
