#pragma once
// The application's message loop as the interpreter's debugger pause needs
// it. The GUI installs an implementation over its event loop; without one,
// posted messages are never processed and no pause begins.

#include <functional>

namespace zo {

class TLvMessageLoop {
 public:
  virtual ~TLvMessageLoop() = default;
  // Queues message to run when the application next processes its messages.
  virtual void Post(std::function<void()> message) = 0;
  // Processes the pending messages, waiting for one when none is pending.
  virtual void ProcessMessages() = 0;
};

}  // namespace zo
