#pragma once
// The command that downloads the instruction sheets of the configured
// product: the configurator service names them, the user picks a folder,
// the sheets are fetched into it. The busy cursor shows while the service
// is asked and the sheets come, never over the folder browser or a message;
// the window goes on meanwhile.

#include <string>
#include <string_view>

#include "ui/model/InstructionSheets.h"

class QWidget;

namespace zo {

class TConfigEngine;

// The folder browser: "Select a directory", folders only, no button for a
// new folder, starting at the root of the file system.
TFolderChooser SheetFolderBrowser(QWidget* parent);

// The download for the product attribute's value from the service at
// `endpoint` and the sheet cache at `sheetCache`. The service's answer and
// the sheets come beside the window, under a progress dialog with Cancel
// over `parent`; replacing files in the folder is asked first.
void RunInstructionSheetDownload(const TConfiguratorServiceEndpoint& endpoint, const std::string& sheetCache,
                                 std::string_view productAttribute, const TFolderChooser& chooseFolder,
                                 QWidget* parent);

// The menu command: the service and the sheet cache as the settings file
// names them, for the value of the descriptor's second attribute.
void DownloadInstructionSheetsCommand(const TConfigEngine& engine, const std::string& iniFile, QWidget* parent);

}  // namespace zo
