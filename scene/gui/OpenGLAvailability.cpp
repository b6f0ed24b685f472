#include "scene/gui/OpenGLAvailability.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "app/EngineLog.h"

namespace zo {

bool OpenGLAvailable() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  if (context.create()) {
    surface.setFormat(context.format());
    surface.create();
    if (context.makeCurrent(&surface)) {
      context.doneCurrent();
      return true;
    }
  }
  LogProc("OpenGL is not available on the display of platform " + QGuiApplication::platformName().toStdString());
  return false;
}

}  // namespace zo
