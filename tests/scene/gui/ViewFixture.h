#pragma once
// One view as the main window builds it: a drive panel owning the scene,
// attached to a drawing panel whose GL panel draws the scene, in a shown
// window on the X server (the tests run under Xvfb with the xcb platform).

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "WindowWait.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"

namespace zo::test {

// The one application object of the process, never destroyed: at exit it
// would outlive Qt's own statics.
inline bool EnsureXcbApplication() {
  if (QApplication::instance() != nullptr) return true;
  if (std::getenv("DISPLAY") == nullptr) return false;
  qputenv("QT_QPA_PLATFORM", "xcb");
  static int argc = 1;
  static char name[] = "zo_scene_gui_tests";
  static char* argv[] = {name, nullptr};
  static const QApplication* application = new QApplication(argc, argv);
  (void)application;
  return true;
}

// A mouse move delivered at once: QTest's moves go through the X server's
// pointer and may arrive late or not at all.
inline void SendMove(QWidget* widget, QPoint point, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsureXcbApplication()) GTEST_SKIP() << "no X display: run under xvfb-run";
    window_ = std::make_unique<QWidget>();
    window_->resize(460, 300);
    drive_ = new TLvDrivePanel(window_.get(), folder_.path().string() + "/");
    drive_->setFixedWidth(60);
    draw_ = new TLvDrawPanel(window_.get(), 16);
    draw_->SetBarThick(0);
    draw_->SetBarDistance(0);
    draw_->SetSubType(kPanNormal);
    auto* layout = new QHBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(drive_);
    layout->addWidget(draw_);
    drive_->AttachDrawPanel(draw_);
    gl_ = draw_->GlPanel();
  }

  // Shows the window; with `scene`, the GL panel draws the scene and the
  // cube drawing is loaded into it.
  void Show(bool scene) {
    if (scene) {
      TOJO& ojo = *drive_->Scene();
      gl_->OnResize = [this, &ojo] { ojo.AttachGlPanel(gl_, {}, gl_->width(), gl_->height(), true); };
      gl_->OnGLDraw = [&ojo] { ojo.Render(true); };
      TDrawingRequest request;
      request.DxfFolder = std::string(ZO_TEST_DATA_DIR) + "/scene/";
      request.CxfFolder = folder_.path().string() + "/";
      request.FileName = "cube";
      request.Tag = 1;
      ASSERT_GE(ojo.AddDrawing(request), 0);
    }
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), zo::test::kWindowWaitMs));
    if (scene) {
      drive_->Scene()->AttachGlPanel(gl_, {}, gl_->width(), gl_->height(), false);
      drive_->Scene()->ZoomAll();
      gl_->RedrawNow();
      QCoreApplication::processEvents();
    }
  }

  TempFolder folder_;
  std::unique_ptr<QWidget> window_;
  TLvDrivePanel* drive_ = nullptr;
  TLvDrawPanel* draw_ = nullptr;
  TLvOglPanel* gl_ = nullptr;
};

}  // namespace zo::test
