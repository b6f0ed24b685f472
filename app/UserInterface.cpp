/*
 * Keeps the installed interface and the pump depth in function-local statics, which exist from
 * their first use, whatever the order of static initialisation. A console version answers while no
 * interface is installed.
 */
#include "app/UserInterface.h"

#include <iostream>

namespace zo {
namespace {

class TConsoleUserInterface final : public TUserInterface {
 public:
  void ShowMessage(std::string_view text, TMessageKind) override { std::cerr << text << '\n'; }
  void Beep() override {}
  void ProcessMessages() override {}
};

int& PumpDepth() {
  static int depth = 0;
  return depth;
}

TUserInterface*& InstalledUserInterface() {
  static TUserInterface* installed = nullptr;
  return installed;
}

}  // namespace

void InstallUserInterface(TUserInterface* userInterface) { InstalledUserInterface() = userInterface; }

TUserInterface& UserInterface() {
  static TConsoleUserInterface console;
  TUserInterface* installed = InstalledUserInterface();
  return installed ? *installed : console;
}

void ProcessMessagesOnce() {
  // The guard lowers the depth again even when ProcessMessages throws.
  struct TDepthGuard {
    TDepthGuard() { ++PumpDepth(); }
    ~TDepthGuard() { --PumpDepth(); }
  } guard;
  UserInterface().ProcessMessages();
}

int MessagePumpDepth() { return PumpDepth(); }

}  // namespace zo
