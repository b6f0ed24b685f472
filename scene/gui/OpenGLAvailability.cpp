#include "scene/gui/OpenGLAvailability.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "app/EngineLog.h"

namespace zo {
namespace {

bool ContextCanBeMade() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  if (!context.create()) return false;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) return false;
  context.doneCurrent();
  return true;
}

}  // namespace

bool OpenGLAvailable() {
  const QString platform = QGuiApplication::platformName();
  // The offscreen platform makes contexts when an X display is at hand, but
  // it cannot show GL widgets: Qt crashes at their first paint.
  if (platform != "offscreen" && ContextCanBeMade()) return true;
  LogProc("OpenGL is not available on the display of platform " + platform.toStdString());
  return false;
}

}  // namespace zo
