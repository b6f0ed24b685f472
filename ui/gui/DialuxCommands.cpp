#include "ui/gui/DialuxCommands.h"

#include <filesystem>
#include <system_error>

#include "app/Registry.h"
#include "app/UserInterface.h"
#include "app/modules/FileErrorReason.h"
#include "ui/gui/WaitCursor.h"
#include "ui/model/ProgramText.h"

namespace zo {

namespace {

constexpr int kTextUldSaved = 205668;
constexpr int kTextUldNotSaved = 205708;
constexpr int kTextUldFilter = 205805;
constexpr int kTextDialuxMissing = 204503;
constexpr int kTextDialuxNotRunning = 205807;

}  // namespace

std::string RegisteredDialuxProgram() {
  std::string program;
  return RegReadString(kDialuxAppPathsKey, "", program) ? program : std::string();
}

bool IsDialuxInstalled() { return !RegisteredDialuxProgram().empty(); }

bool IsDialuxReachable() { return RegisteredDialuxProgram() == kDialuxStandIn; }

TDialuxCommands::TDialuxCommands(QWidget* parent, TSteps steps, TFileChooser chooser)
    : parent_(parent), steps_(std::move(steps)), chooser_(std::move(chooser)) {}

bool TDialuxCommands::CheckInstalled() const {
  if (IsDialuxInstalled()) return true;
  UserInterface().ShowMessage(
      ProgramText(kTextDialuxMissing, "DIALux not installed or Version DIALux not compatible"), TMessageKind::Plain);
  return false;
}

void TDialuxCommands::UseInDialux() {
  if (!CheckInstalled()) return;
  // A send that reaches no DIALux was a luminaire lost without a word.
  if (!IsDialuxReachable()) {
    UserInterface().ShowMessage(ProgramText(kTextDialuxNotRunning,
                                            "DIALux is not running: the luminaire was not sent. Start DIALux, or "
                                            "save the luminaire as a DIALux file."),
                                TMessageKind::Plain);
    return;
  }
  Ok("");
  if (steps_.HideEmptyLog) steps_.HideEmptyLog();
}

void TDialuxCommands::SaveDialuxFile() {
  if (!CheckInstalled()) return;
  TFileDialogRequest request;
  request.Save = true;
  const std::string kind = steps_.Text ? steps_.Text(kTextUldFilter) : std::string();
  request.Filter = QString::fromStdString(kind.empty() ? std::string("Configurator ZO DIALux") : kind) + "(*.uld)";
  request.DefaultSuffix = "uld";
  const QString file = chooser_(parent_, request);
  if (file.isEmpty()) return;
  const std::string path = file.toStdString();
  // The export ends in a bare failure when its file cannot be written: the
  // folder is asked first, and the user told which file and why.
  if (const std::error_code refused = ProbeFileCreation(path)) {
    TellFileNotSaved(path, refused);
    return;
  }
  // An export that put the model in the furniture folder wrote no .uld file.
  std::error_code error;
  if (Ok(path) && std::filesystem::is_regular_file(path, error)) {
    const std::string text = steps_.Text ? steps_.Text(kTextUldSaved) : std::string();
    UserInterface().ShowMessage((text.empty() ? "DIALux file saved as" : text) + " \"" + path + "\".",
                                TMessageKind::Plain);
  }
  if (steps_.HideEmptyLog) steps_.HideEmptyLog();
}

bool TDialuxCommands::Ok(const std::string& uldFilePath) {
  if (steps_.Commit) steps_.Commit();
  std::string name;
  bool exported = false;
  {
    const TWaitCursor wait;
    exported = steps_.Export && steps_.Export(uldFilePath, name);
  }
  if (exported) {
    if (steps_.PostResult) steps_.PostResult(name);
    return true;
  }
  // A file that could not be written (a disk that filled up during the
  // export) is named with the reason in the box: the log may not be in sight.
  const std::error_code fileError = steps_.FileError ? steps_.FileError() : std::error_code();
  if (!uldFilePath.empty() && fileError) {
    TellFileNotSaved(uldFilePath, fileError);
  } else {
    UserInterface().ShowMessage(steps_.UserText ? steps_.UserText(3) : std::string(), TMessageKind::Plain);
  }
  return false;
}

void TDialuxCommands::TellFileNotSaved(const std::string& path, const std::error_code& error) const {
  const std::string text = steps_.Text ? steps_.Text(kTextUldNotSaved) : std::string();
  UserInterface().ShowMessage((text.empty() ? "DIALux file not saved" : text) + " \"" + path + "\": " +
                                  FileErrorReason(error),
                              TMessageKind::Error);
}

}  // namespace zo
