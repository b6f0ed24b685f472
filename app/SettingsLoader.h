#pragma once
// Start-up reading of the settings. The global data module reads the
// database part before it connects (LoadGlobalSettings); the main form reads
// the whole main INI file again (LoadIniSettings); the first graphics start-up
// reads the INI file beside the program (LoadInterfaceSettings). A missing key
// or section gives the default; a value that is not a number where one is
// expected gives the default too.

#include <filesystem>
#include <string>

#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"

namespace zo {

enum class TSettingsResult {
  Read,         // the settings were read
  NotInstalled  // the installation is missing; the user was told and the run must end
};

// Locates both INI files: ProgramIniFile beside the program file (its name
// with ".INI"), MainIniFile = registry value "Working" + "Qx_Conf.ini" (until
// then ProgramIniFile), and reads CompoSpeciale from the registry. Without a
// "Working" value or without that file, shows "Quenlux Configurator not
// installed. Plugin Halted..." and answers false.
bool CheckInstallation(TAppSettings& settings, const std::filesystem::path& programFile);

// The database part: folders, language, engine and data-source values (the
// password through the registry), module flags, tender-texts database and
// descriptor folder. Makes the working folder the current folder and the
// environment's ProgramFolder.
TSettingsResult LoadGlobalSettings(TAppSettings& settings, TEnvironmentBlock& environment,
                                   const std::filesystem::path& programFile);

// The whole main INI file, as the main form reads it, then UpdateDefaultCapitolati.
TSettingsResult LoadIniSettings(TAppSettings& settings, TEnvironmentBlock& environment,
                                const std::filesystem::path& programFile);

// Section "Interfaccia" of the INI file beside the program; `menuAndCaptionHeight`
// is the default vertical offset of the main window. A byte value outside
// 0..255 ends the reading at that key: the keys after it keep their values.
void LoadInterfaceSettings(TInterfaceSettings& settings, const std::string& programIniFile, int menuAndCaptionHeight);

}  // namespace zo
