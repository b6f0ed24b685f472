#pragma once
// The splash of the start-up, run by the global data module once its
// databases are ready. The GUI installs the routine that shows the splash and
// logs the user in; without one there is no splash and no login.

#include <functional>

namespace zo {

// Answers false when the login was refused: the start-up must end.
using TSplashRunner = std::function<bool()>;

void InstallSplashRunner(TSplashRunner runner);

// The installed routine's answer, true without one.
bool RunSplash();

}  // namespace zo
