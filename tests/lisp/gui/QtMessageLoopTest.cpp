/*
 * Posts closures to a Qt message loop and lets ProcessMessages run them, first alone and then
 * under the debugger pause of a core. Both tests call GuiApplication() before they build the loop,
 * and the second hands the loop to the core before posting.
 */
#include "GuiApplication.h"

#include "lisp/LvLispCore.h"
#include "lisp/gui/LvQtMessageLoop.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zo::test {
namespace {

TEST(QtMessageLoop, PostedMessagesRunInOrderWhenTheEventsAreProcessed) {
  GuiApplication();
  TLvQtMessageLoop loop;
  std::vector<int> ran;
  loop.Post([&] { ran.push_back(1); });
  loop.Post([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty()) << "nothing runs at the post";
  loop.ProcessMessages();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// The debugger pause of a core runs inside the application's event loop: a
// stop posted later by a timer ends it.
TEST(QtMessageLoop, TheDebuggerPauseEndsWithAStopPostedFromTheEventLoop) {
  GuiApplication();
  TLvQtMessageLoop loop;
  TLvLispCore core;
  core.SetMessageLoop(&loop);
  std::vector<std::string> states;
  core.OnDebug = [&](TLvDebugState state) {
    states.push_back(state == TLvDebugState::dsDebugStarted ? "started" : "stopped");
    // The stop is armed only once the start is reported, so it must arrive through the event loop
    // some 20 ms into the pause.
    if (state == TLvDebugState::dsDebugStarted)
      QTimer::singleShot(20, [&core] { core.PostDebugMessage(kDebugStopMessage); });
  };
  core.PostDebugMessage(kDebugStartMessage);
  while (states.size() < 2) loop.ProcessMessages();
  EXPECT_EQ(states, (std::vector<std::string>{"started", "stopped"}));
  EXPECT_FALSE(core.Debugging());
  core.SetMessageLoop(nullptr);
}

}  // namespace
}  // namespace zo::test
