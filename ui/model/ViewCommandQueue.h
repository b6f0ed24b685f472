#pragma once
// The deferred commands of the main window's views: report previews and the
// rebuilds of the two views. The window posts one toolkit event per command
// and drains this queue when an event arrives, so the commands run in the
// order posted, each once, even when a command pumps the event loop and a
// later event arrives while it runs.

#include <cstddef>
#include <deque>
#include <functional>

namespace zo {

enum class TViewCommand {
  PrepareSystemSheet = 111,
  PrepareAssemblySheet = 112,
  RebuildSide = 201,
  RebuildGlobal = 202,
};

class TViewCommandQueue {
 public:
  // Runs one command; codes other than the four above never reach it.
  std::function<void(TViewCommand)> Run;

  void Post(int code) { pending_.push_back(code); }
  void Post(TViewCommand command) { Post(static_cast<int>(command)); }
  // Runs the pending commands oldest first; a call while one runs returns at
  // once and the running drain takes what was posted meanwhile.
  void Drain();
  std::size_t Pending() const { return pending_.size(); }

 private:
  std::deque<int> pending_;
  bool draining_ = false;
};

}  // namespace zo
