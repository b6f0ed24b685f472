#pragma once
// The one application object of a GUI test process, on the offscreen platform
// (widgets and painting without a screen), whichever fixture asks first. It is
// never destroyed: at exit it would outlive Qt's own statics (the caches of
// pattern brushes, the input devices) and touch them.

#include <QApplication>

namespace zo::test {

inline void EnsureOffscreenApplication() {
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zo_app_gui_tests";
  static char* argv[] = {name, nullptr};
  static const QApplication* application = new QApplication(argc, argv);
  (void)application;
}

}  // namespace zo::test
