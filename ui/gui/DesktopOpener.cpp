/*
 * Turns a target into a URL, by its leading slash or a strict parse, and hands it to the desktop,
 * logging failure of either step.
 */
#include "ui/gui/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/EngineLog.h"

namespace zo {

void OpenWithDesktop(const std::string& target) {
  const QString text = QString::fromStdString(target);
  const QUrl url = target.starts_with('/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
  if (!url.isValid() || !QDesktopServices::openUrl(url)) LogProc("OpenWithDesktop - cannot open " + target);
}

}  // namespace zo
