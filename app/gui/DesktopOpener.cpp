/*
 * Hands a path or an address to xdg-open in a child process and turns the way that process ends
 * into a result. Both entry points first reduce the target to one checked argument and create the
 * process with its streams on the null device. One of them then reports failure through signals
 * and a callback, while the other blocks and returns a bool.
 */
#include "app/gui/DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>

#include "app/EngineLog.h"

namespace zo {
namespace {

void LogNotOpened(const std::string& target, const std::string& why) {
  LogProc("OpenWithDesktop - cannot open " + target + ": " + why);
}

// The opener's argument: a path, or an address with its scheme; nothing that
// reads as an option of the opener.
std::optional<QString> OpenerArgument(const std::string& target) {
  const QString text = QString::fromStdString(target);
  // A leading slash goes through unparsed, so a path such as /tmp/50%.pdf keeps its percent sign;
  // it cannot begin with a dash either.
  if (target.starts_with('/')) return text;
  const QUrl address(text, QUrl::StrictMode);
  // Text without a scheme, such as --help, parses as a relative address and is turned away here.
  if (!address.isValid() || address.scheme().isEmpty()) return std::nullopt;
  return address.toString(QUrl::FullyEncoded);
}

QProcess* NewOpener(QObject* owner) {
  auto* opener = new QProcess(owner);
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  return opener;
}

}  // namespace

void OpenWithDesktop(const std::string& target, QObject* owner, std::function<void()> notOpened) {
  const auto failed = [target, notOpened = std::move(notOpened)](const std::string& why) {
    LogNotOpened(target, why);
    if (notOpened) notOpened();
  };
  const std::optional<QString> argument = OpenerArgument(target);
  if (!argument) {
    failed("not an address");
    return;
  }
  QProcess* opener = NewOpener(owner);
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash is reported by finished
    failed("xdg-open did not start");
    // No finished signal follows FailedToStart, so the process object has to be released here;
    // deleteLater, because it is still emitting.
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failed](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0)
                       failed("xdg-open ended with " + std::to_string(exitCode));
                     opener->deleteLater();
                   });
  opener->start("xdg-open", {*argument});
}

bool OpenWithDesktopAndWait(const std::string& target, std::chrono::milliseconds patience) {
  const std::optional<QString> argument = OpenerArgument(target);
  if (!argument) {
    LogNotOpened(target, "not an address");
    return false;
  }
  std::unique_ptr<QProcess> opener(NewOpener(nullptr));
  opener->start("xdg-open", {*argument});
  if (!opener->waitForStarted()) {
    LogNotOpened(target, "xdg-open did not start");
    return false;
  }
  if (!opener->waitForFinished(static_cast<int>(patience.count()))) {
    // Still running: it ends on its own, or with the program.
    QProcess* running = opener.release();
    // Ownership passes from the unique_ptr to the application object, because destroying a
    // QProcess kills a child that is still running.
    running->setParent(QCoreApplication::instance());
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
  }
  const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
  if (!opened) LogNotOpened(target, "xdg-open ended with " + std::to_string(opener->exitCode()));
  return opened;
}

}  // namespace zo
