#include "lisp/gui/LvQtMessageLoop.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zo {

void TLvQtMessageLoop::Post(std::function<void()> message) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(message), Qt::QueuedConnection);
}

// The debugger pause calls this in a loop until its stop message has run, so
// it must sleep while nothing is pending instead of spinning.
void TLvQtMessageLoop::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

}  // namespace zo
