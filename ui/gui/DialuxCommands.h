#pragma once
// The DIALux menu's two commands: use the configured luminaire in DIALux
// (send it into the open project) and save it as a .uld file. Both need
// DIALux installed, then run the Ok command: commit the composition on
// screen, export it, and hand the result to the host, or show user text 3
// when the export failed. The export log stays in sight only when it says
// something.

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/gui/ConfigDocumentCommands.h"

class QWidget;

namespace zo {

// The registry key whose default value names DIALux's program.
inline constexpr std::string_view kDialuxAppPathsKey =
    "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DIALux.exe";

// The program this system registers as DIALux (zo-demo --register): the
// luminaire-data stand-in, which takes the luminaires sent to it itself.
inline constexpr std::string_view kDialuxStandIn = "zo-uld-recorder";

// The default value of the App Paths key, from the user scope and else the
// machine scope; empty when none is set.
std::string RegisteredDialuxProgram();

// The default value of the App Paths key is set.
bool IsDialuxInstalled();

// Whether a luminaire sent from here reaches a running DIALux: only this
// system's stand-in, registered as DIALux, takes one.
bool IsDialuxReachable();

class TDialuxCommands {
 public:
  struct TSteps {
    // The composition on screen committed for the export.
    std::function<void()> Commit;
    // The export: the luminaire saved to the file, or sent when the path is
    // empty; the luminaire's name given back. False when it failed.
    std::function<bool(const std::string& uldFilePath, std::string& luminaireName)> Export;
    // The host receives the name of a successful export.
    std::function<void(const std::string& luminaireName)> PostResult;
    // Hides the export log when it holds no line.
    std::function<void()> HideEmptyLog;
    // User text by number (text 3 tells that the export failed).
    std::function<std::string(int)> UserText;
    // Standard text by number (text 205668 tells where the file was saved).
    std::function<std::string(int)> Text;
    // Why the last export's file could not be written; empty when it was,
    // or when the export failed before it.
    std::function<std::error_code()> FileError;
  };

  TDialuxCommands(QWidget* parent, TSteps steps, TFileChooser chooser = ChooseFileWithDialog);

  // muUsainDIALux.
  void UseInDialux();
  // muSalvafileDIALux; a file saved is confirmed with its name.
  void SaveDialuxFile();
  // btOk: commit, export, result. True when the export succeeded.
  bool Ok(const std::string& uldFilePath);

 private:
  bool CheckInstalled() const;
  // "DIALux file not saved", the file and why, in a box.
  void TellFileNotSaved(const std::string& path, const std::error_code& error) const;

  QWidget* parent_;
  TSteps steps_;
  TFileChooser chooser_;
};

}  // namespace zo
