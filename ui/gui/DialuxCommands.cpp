#include "ui/gui/DialuxCommands.h"


#include "app/Registry.h"
#include "app/UserInterface.h"
#include "ui/gui/WaitCursor.h"

namespace zo {

bool IsDialuxInstalled() {
  std::string program;
  return RegReadString(kDialuxAppPathsKey, "", program) && !program.empty();
}

TDialuxCommands::TDialuxCommands(QWidget* parent, TSteps steps, TFileChooser chooser)
    : parent_(parent), steps_(std::move(steps)), chooser_(std::move(chooser)) {}

bool TDialuxCommands::CheckInstalled() const {
  if (IsDialuxInstalled()) return true;
  UserInterface().ShowMessage("DIALux not installed or Version DIALux not compatible", TMessageKind::Plain);
  return false;
}

void TDialuxCommands::UseInDialux() {
  if (!CheckInstalled()) return;
  Ok("");
  if (steps_.HideEmptyLog) steps_.HideEmptyLog();
}

void TDialuxCommands::SaveDialuxFile() {
  if (!CheckInstalled()) return;
  TFileDialogRequest request;
  request.Save = true;
  request.Filter = "Configurator ZO DIALux(*.uld)";
  request.DefaultSuffix = "uld";
  const QString file = chooser_(parent_, request);
  if (file.isEmpty()) return;
  Ok(file.toStdString());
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
  } else {
    UserInterface().ShowMessage(steps_.UserText ? steps_.UserText(3) : std::string(), TMessageKind::Plain);
  }
  return exported;
}

}  // namespace zo
