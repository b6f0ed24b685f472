#pragma once
// The settings mirrored into the registry at close, and the tender-texts
// database found through the catalogue installation's registry key.

#include <string>

#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"

namespace zo {

// Writes the working folder, the version and the settings into the settings
// key and its sub-keys "Database", "Directory", "Eseguibili" and "OpenGL" of
// the user scope. The password, the connection type, "SqlDontCreate", the
// broker keys and the module flags are not mirrored. False when the store
// could not be written.
bool SaveSettingsToRegistry(const TAppSettings& settings, const TEnvironmentBlock& environment);

// The tender-texts database of the catalogue installation: its "Working"
// folder + "DB/Quenlux.mdb". The key "Software\MarbelEngineering\CatalogoQuenlux"
// is looked up in the machine scope first, then in the user scope. Sets
// CatalogoWorking and DefaultDirSecondaria to that folder. Empty when the key
// is missing or has no "Working" value. The language does not change the path.
std::string GetCapitolatiDatabasePath(TAppSettings& settings, int language);

// When the catalogue installation names a tender-texts database, it replaces
// DefaultCapitolati and is written into the main INI file (section
// "Eseguibili"); a failed write is told to the engine log, the run goes on.
void UpdateDefaultCapitolati(TAppSettings& settings);

}  // namespace zo
