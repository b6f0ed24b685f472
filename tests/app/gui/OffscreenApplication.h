#pragma once
// The one application object of a widget test process, on the offscreen
// platform, whichever test fixture asks first. It is never destroyed: at exit
// it would outlive the toolkit's own statics that its input devices use.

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
