#pragma once
// The one application object of the test process: on the X server when there
// is one (the drawing needs its OpenGL), else on the offscreen platform.
// Never destroyed: at exit it would outlive Qt's own statics.

#include <QApplication>
#include <cstdlib>

namespace zo::test {

inline void EnsureReportApplication() {
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") != nullptr ? "xcb" : "offscreen");
  static int argc = 1;
  static char name[] = "zo_export_gui_tests";
  static char* argv[] = {name, nullptr};
  static const QApplication* application = new QApplication(argc, argv);
  (void)application;
}

}  // namespace zo::test
