// zo-viewer [--script FILE] FOLDER NAME...
// A small window with one view: the navigation panel beside a drawing panel
// with rulers, showing the part drawings NAME... of FOLDER (DXF drawings and
// their compiled drawings; each is compiled when needed) as a view of the
// main window shows them, with the views' mouse handling: the tools of the
// navigation panel, Shift with the left button turning the trackball, the
// wheel zooming, and the hint of the drawing under the mouse or the world
// point under it in the status bar. For checks by hand and screenshots.
//
// With --script the window runs the commands of FILE once it is shown (see
// ViewerScript.h), prints what they ask for and closes.
//
// Output: one line "viewer drawings=D" on standard output once the window is
// shown, then the lines of the script; the engine-log lines of compiling and
// loading go to standard error. Exit code: that of the window's event loop
// (0 when it is closed or the script has run); 1 when a drawing is missing,
// no work folder can be made or a script line cannot be run; 2 for a wrong
// command line.

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ViewerHost.h"
#include "ViewerScript.h"
#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/NumericLocale.h"
#include "app/gui/GraphicsResources.h"
#include "app/gui/StatusTexts.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/ViewHandlers.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> script;
  bool scripted = false;
  if (args.size() >= 2 && args[0] == "--script") {
    std::ifstream in(args[1]);
    if (!in) {
      std::cerr << "zo-viewer: cannot read " << args[1] << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) script.push_back(line);
    scripted = true;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) {
    std::cerr << "usage: zo-viewer [--script FILE] FOLDER NAME...\n";
    return 2;
  }
  QApplication application(argc, argv);
  zo::UseCNumericLocale();
  // The views show the program's cursors without its graphics start-up.
  zo::RegisterProgramCursors(zo::GrResources());
  QTemporaryDir work;
  if (!work.isValid() || !zo::ProgramLog().Open(work.path().toStdString(), "zo-viewer")) {
    std::cerr << "zo-viewer: cannot create a work folder\n";
    return 1;
  }
  std::string folder = args[0];
  if (folder.back() != '/') folder += '/';
  const std::vector<std::string> names(args.begin() + 1, args.end());

  QWidget window;
  window.setWindowTitle("zo-viewer");
  window.resize(900, 640);
  auto* drive = new zo::TLvDrivePanel(&window, work.path().toStdString() + "/");
  drive->setFixedWidth(60);
  auto* draw = new zo::TLvDrawPanel(&window, zo::AppSettings().Interface.GR_GLDEPTHBUFFER);
  auto* views = new QHBoxLayout;
  views->setContentsMargins(0, 0, 0, 0);
  views->setSpacing(0);
  views->addWidget(drive);
  views->addWidget(draw, 1);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(views, 1);
  layout->addWidget(new zo::TPanelStatusBar("StatusBar", {40, 40, 40, 600}, &window));
  drive->AttachDrawPanel(draw);

  zo::TViewerHost host(window, names);
  zo::TViewCommandState commands;
  zo::TViewHandlers handlers(host, commands);
  handlers.Attach(*drive);
  zo::TOJO& scene = *drive->Scene();
  zo::TLvOglPanel* gl = draw->GlPanel();
  // The views of the main window show their part drawings; their boxes give
  // the hints here.
  scene.SetShowSymbols(true);
  scene.SetPickMask(zo::kDefaultPickMask | zo::PickBit(9));
  for (std::size_t i = 0; i < names.size(); ++i) {
    zo::TDrawingRequest request;
    request.DxfFolder = folder;
    request.CxfFolder = folder;
    request.FileName = names[i];
    request.Tag = static_cast<std::int32_t>(i + 1);
    if (scene.AddDrawing(request) < 0) {
      std::cerr << "zo-viewer: no drawing " << names[i] << " in " << folder << "\n";
      return 1;
    }
  }
  window.show();
  QTimer::singleShot(0, &window, [&] {
    scene.AttachGlPanel(gl, {}, gl->width(), gl->height(), false);
    drive->ApplyViewPreset(0);
    std::cout << "viewer drawings=" << scene.DrawingCount() << std::endl;
    if (!scripted) return;
    // The fit completes at the first drawing and the rulers settle after it.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      gl->RedrawNow();
    }
    QCoreApplication::processEvents();
    QApplication::exit(zo::RunViewerScript(script, window, *drive) ? 0 : 1);
  });
  const int code = QApplication::exec();
  zo::ProgramLog().Flush();
  return code;
}
