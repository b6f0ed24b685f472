#pragma once
// The shell of the desktop: web addresses and local files opened with the
// program the desktop associates with them, judged by the opener's result.

#include <chrono>
#include <functional>
#include <string>

class QObject;

namespace zo {

// An absolute path opens as a local file, anything else as an address. The
// opener runs without blocking; when it cannot start or ends with a failure
// (xdg-open ends with 3 when no program takes the file) the engine log says
// so and notOpened runs. The opener belongs to owner and ends with it.
void OpenWithDesktop(const std::string& target, QObject* owner, std::function<void()> notOpened);

// The same opener, judged before the call returns: false when it cannot
// start or ends with a failure within `patience` (the engine log says why).
// One still running then has handed the target to a program the desktop runs
// in the foreground (a browser started afresh): it is left to run.
[[nodiscard]] bool OpenWithDesktopAndWait(const std::string& target, std::chrono::milliseconds patience);

}  // namespace zo
