#pragma once
// A user interface that records what the code under test tells the user.

#include <string>
#include <vector>

#include "app/UserInterface.h"

namespace zo::test {

class RecordingUserInterface final : public TUserInterface {
 public:
  RecordingUserInterface() { InstallUserInterface(this); }
  ~RecordingUserInterface() override { InstallUserInterface(nullptr); }

  void ShowMessage(std::string_view text, TMessageKind kind) override {
    messages.emplace_back(text);
    kinds.push_back(kind);
  }
  void ShowCaptionedMessage(std::string_view caption, std::string_view text) override {
    ShowMessage(text, TMessageKind::Plain);
    captions.emplace_back(caption);
  }
  void Beep() override { ++beeps; }
  void ProcessMessages() override { ++pumps; }
  void ShowPrompt(std::string_view caption, std::string_view text) override {
    prompts.emplace_back(std::string(caption) + "|" + std::string(text));
  }

  std::vector<std::string> messages;
  std::vector<TMessageKind> kinds;
  std::vector<std::string> captions;  // of the captioned messages
  std::vector<std::string> prompts;  // caption + "|" + text
  int beeps = 0;
  int pumps = 0;
};

}  // namespace zo::test
