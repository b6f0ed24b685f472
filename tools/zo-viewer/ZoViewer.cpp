// zo-viewer FOLDER NAME...
// A small window with one view: the navigation panel beside a drawing panel
// with rulers, showing the part drawings NAME... of FOLDER (DXF drawings and
// their compiled drawings; each is compiled when needed) as a view of the
// main window shows them. For checks by hand and screenshots.
//
// Output: one line "viewer drawings=D" on standard output once the window is
// shown; the engine-log lines of compiling and loading go to standard error.
// Exit code: that of the window's event loop (0 when it is closed); 1 when a
// drawing is missing or no work folder can be made; 2 for a wrong command
// line.

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zo-viewer FOLDER NAME...\n";
    return 2;
  }
  QApplication application(argc, argv);
  QTemporaryDir work;
  if (!work.isValid() || !zo::ProgramLog().Open(work.path().toStdString(), "zo-viewer")) {
    std::cerr << "zo-viewer: cannot create a work folder\n";
    return 1;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';

  QWidget window;
  window.setWindowTitle("zo-viewer");
  window.resize(900, 640);
  auto* drive = new zo::TLvDrivePanel(&window, work.path().toStdString() + "/");
  drive->setFixedWidth(60);
  auto* draw = new zo::TLvDrawPanel(&window, zo::AppSettings().Interface.GR_GLDEPTHBUFFER);
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(drive);
  layout->addWidget(draw, 1);
  drive->AttachDrawPanel(draw);

  zo::TOJO& scene = *drive->Scene();
  zo::TLvOglPanel* gl = draw->GlPanel();
  gl->OnResize = [&scene, gl] { scene.AttachGlPanel(gl, {}, gl->width(), gl->height(), true); };
  gl->OnGLDraw = [&scene] { scene.Render(true); };
  // The views of the main window show their part drawings.
  scene.SetShowSymbols(true);
  for (int i = 2; i < argc; ++i) {
    zo::TDrawingRequest request;
    request.DxfFolder = folder;
    request.CxfFolder = folder;
    request.FileName = argv[i];
    request.Tag = i - 1;
    if (scene.AddDrawing(request) < 0) {
      std::cerr << "zo-viewer: no drawing " << argv[i] << " in " << folder << "\n";
      return 1;
    }
  }
  window.show();
  QTimer::singleShot(0, &window, [&] {
    scene.AttachGlPanel(gl, {}, gl->width(), gl->height(), false);
    drive->ApplyViewPreset(0);
    std::cout << "viewer drawings=" << scene.DrawingCount() << std::endl;
  });
  const int code = QApplication::exec();
  zo::ProgramLog().Flush();
  return code;
}
