#pragma once
// TLvQtMessageLoop: the interpreter's message loop over the application's
// event loop, for the GUI to install in its interpreter core
// (TLvLispCore::SetMessageLoop). Posted messages run as queued events.

#include "lisp/LvMessageLoop.h"

namespace zo {

class TLvQtMessageLoop : public TLvMessageLoop {
 public:
  void Post(std::function<void()> message) override;
  void ProcessMessages() override;
};

}  // namespace zo
