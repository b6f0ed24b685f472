#include "app/gui/DesktopOpener.h"

#include <QProcess>
#include <QUrl>
#include <string>

#include "app/EngineLog.h"

namespace zo {

void OpenWithDesktop(const std::string& target, QObject* owner, std::function<void()> notOpened) {
  const QString text = QString::fromStdString(target);
  const bool localFile = target.starts_with('/');
  const QUrl address(text, QUrl::StrictMode);
  const auto failed = [target, notOpened = std::move(notOpened)](const std::string& why) {
    LogProc("OpenWithDesktop - cannot open " + target + ": " + why);
    if (notOpened) notOpened();
  };
  // Only a path or an address with its scheme: nothing that reads as an option of the opener.
  if (!localFile && (!address.isValid() || address.scheme().isEmpty())) {
    failed("not an address");
    return;
  }
  auto* opener = new QProcess(owner);
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash is reported by finished
    failed("xdg-open did not start");
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failed](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0)
                       failed("xdg-open ended with " + std::to_string(exitCode));
                     opener->deleteLater();
                   });
  opener->start("xdg-open", {localFile ? text : address.toString(QUrl::FullyEncoded)});
}

}  // namespace zo
