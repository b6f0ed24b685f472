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
  void Beep() override { ++beeps; }
  void ProcessMessages() override { ++pumps; }

  std::vector<std::string> messages;
  std::vector<TMessageKind> kinds;
  int beeps = 0;
  int pumps = 0;
};

}  // namespace zo::test
