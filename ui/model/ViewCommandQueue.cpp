/*
 * Runs queued view commands one at a time, guarding against nested drains.
 */
#include "ui/model/ViewCommandQueue.h"

namespace zo {

void TViewCommandQueue::Drain() {
  if (draining_) return;
  draining_ = true;
  try {
    while (!pending_.empty()) {
      const int code = pending_.front();
      // Removed before it runs, so a command that throws is not repeated.
      pending_.pop_front();
      switch (code) {
        case static_cast<int>(TViewCommand::PrepareSystemSheet):
        case static_cast<int>(TViewCommand::PrepareAssemblySheet):
        case static_cast<int>(TViewCommand::RebuildSide):
        case static_cast<int>(TViewCommand::RebuildGlobal):
          if (Run) Run(static_cast<TViewCommand>(code));
          break;
        default:
          break;
      }
    }
  } catch (...) {
    // Without this reset, later drains would return at once; commands still queued wait for the
    // next one.
    draining_ = false;
    throw;
  }
  draining_ = false;
}

}  // namespace zo
