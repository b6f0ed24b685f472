#pragma once
// How long a GUI test waits for a window to be shown or activated. Qt's own
// five seconds are missed now and then when sanitizer builds of several
// window tests share one X server; the wait ends as soon as the window is up.

namespace zo::test {

inline constexpr int kWindowWaitMs = 30000;

}  // namespace zo::test
