#pragma once
// The one application object of the widget tests, on the X server of the
// run; never destroyed, as at exit it would outlive Qt's own statics.

#include <QApplication>
#include <cstdlib>

namespace zo::test {

inline bool EnsurePanelApplication() {
  if (QApplication::instance() != nullptr) return true;
  if (std::getenv("DISPLAY") == nullptr) return false;
  qputenv("QT_QPA_PLATFORM", "xcb");
  static int argc = 1;
  static char name[] = "zo_ui_gui_tests";
  static char* argv[] = {name, nullptr};
  static const QApplication* application = new QApplication(argc, argv);
  (void)application;
  return true;
}

}  // namespace zo::test
