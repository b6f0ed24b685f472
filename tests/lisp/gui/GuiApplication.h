#pragma once
// The one QApplication of a GUI test binary, made before the first test and
// destroyed after the last one (before the statics of Qt go). The tests run
// on Qt's offscreen platform unless QT_QPA_PLATFORM names another.

#include <QApplication>

namespace zo::test {

QApplication& GuiApplication();

}  // namespace zo::test
