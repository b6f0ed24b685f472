/*
 * Copies the current settings into the user's registry scope and finds the tender-texts database
 * of a separate catalogue installation. The two halves share only the TAppSettings object: the
 * lookup changes CatalogoWorking, DefaultDirSecondaria and DefaultCapitolati, and the mirror
 * writes the last two as they then stand. A lookup therefore has to run before the mirror for its
 * result to reach the registry. Only the lookup's path goes into the main INI file; the mirror
 * leaves that file alone.
 */
#include "app/SettingsMirror.h"

#include <optional>

#include "app/IniWriting.h"
#include "app/Registry.h"
#include "platform/FilePath.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/RegistryStore.h"

namespace zo {
namespace {

constexpr const char* kCatalogueKey = "Software\\MarbelEngineering\\CatalogoQuenlux";

// The "Working" value of the catalogue key, from the first scope that has the key.
std::optional<std::string> CatalogueWorking() {
  // Machine comes first, so a machine-wide installation wins over a user's own. The first scope
  // that has the key decides: a key without "Working" gives an empty text there, and the user
  // scope is not asked.
  for (const TRegistryScope scope : {TRegistryScope::Machine, TRegistryScope::User}) {
    const TRegistryStore store(TRegistryStore::DefaultFolder(), scope);
    if (store.IsReadable() && store.KeyExists(kCatalogueKey)) return store.ReadString(kCatalogueKey, "Working").value_or("");
  }
  return std::nullopt;
}

}  // namespace

// The values go as text into one store object, and the answer is that of the single Save at the
// end; no write is checked on its own.
bool SaveSettingsToRegistry(const TAppSettings& settings, const TEnvironmentBlock& environment) {
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  const std::string key = GetSettingsRegistryKey();
  const std::string database = key + "\\Database";
  const std::string directory = key + "\\Directory";
  const std::string executables = key + "\\Eseguibili";
  const std::string openGl = key + "\\OpenGL";

  store.WriteString(key, "Working", WithTrailingSlash(environment.ProgramFolder));
  store.WriteString(key, "Version", settings.VersioneTavrel);

  store.WriteString(database, "DirDati", WithTrailingSlash(settings.DirDati));
  store.WriteString(database, "DirNetFile", WithTrailingSlash(settings.DirNetFile));
  store.WriteString(database, "DirPrivata", WithTrailingSlash(settings.DirPrivata));
  store.WriteString(database, "ConfCode", settings.ConfCode);
  store.WriteString(database, "NetDatabaseDriverName", settings.NetDatabaseDriverName);
  store.WriteString(database, "SqlServerName", settings.SqlServerName);
  store.WriteString(database, "SqlDatabaseName", settings.SqlDatabaseName);
  store.WriteString(database, "SqlOdbcDsn", settings.SqlOdbcDsn);
  store.WriteString(database, "SqlUserName", settings.SqlUserName);
  store.WriteString(database, "SqlSchemaCacheDir", settings.SqlSchemaCacheDir);
  store.WriteString(database, "SqlOtherParams", settings.SqlOtherParams);
  store.WriteString(database, "SqlPrompt", std::to_string(settings.SqlPrompt));

  const TWorkstationFolders& folders = settings.Workstation;
  store.WriteString(directory, "Lds", settings.DefaultComposizioni);
  store.WriteString(directory, "PrintDir", folders.DirStampa);
  store.WriteString(directory, "TempDir", folders.DirTmp);
  store.WriteString(directory, "Symbols", folders.DirSimboliDxf);
  store.WriteString(directory, "Drawings", folders.DirPiantineDxf);
  store.WriteString(directory, "Furnitures", folders.DirArredi);
  store.WriteString(directory, "Textures", folders.DirTextures);
  store.WriteString(directory, "PhotoImages", folders.DirFotografie);
  store.WriteString(directory, "LayoutImages", folders.DirAmbientazioni);
  store.WriteString(directory, "DrawImages", folders.DirDisegni);

  store.WriteString(executables, "TavrelListenerConfigDir", settings.TavrelListenerConfigDir);
  store.WriteString(executables, "TavrelSitoWeb", settings.TavrelSitoWeb);
  store.WriteString(executables, "DefaultCapitolati", settings.DefaultCapitolati);
  store.WriteString(executables, "DefaultTransfer", settings.DefaultTransfer);
  store.WriteString(executables, "DefaultDirSecondaria", settings.DefaultDirSecondaria);
  store.WriteString(executables, "DefaultDirPrincipale", settings.DefaultDirPrincipale);
  store.WriteString(executables, "DefaultStazione", settings.DefaultStazione);
  store.WriteString(executables, "DefaultUtilizzatore", settings.DefaultUtilizzatore);
  store.WriteString(executables, "Lingua", std::to_string(settings.Lingua));

  store.WriteString(openGl, "LuceDiffusa", std::to_string(settings.LuceDiffusa));
  store.WriteString(openGl, "Luce1", std::to_string(settings.Luce1));
  store.WriteString(openGl, "Luce2", std::to_string(settings.Luce2));
  store.WriteString(openGl, "CoeffLuminanza", FormatFixed(settings.CoeffLuminanza, 2, '.'));
  // The decimal sign is fixed as a point because the comma parts the three colours: 0.5, 0.25 and
  // 1 give "0.50,0.25,1.00". With a decimal comma the parts could not be told apart.
  store.WriteString(openGl, "BackRGB",
                    FormatFixed(settings.BackR, 2, '.') + "," + FormatFixed(settings.BackG, 2, '.') + "," +
                        FormatFixed(settings.BackB, 2, '.'));
  return store.Save();
}

std::string GetCapitolatiDatabasePath(TAppSettings& settings, int /*language*/) {
  const std::optional<std::string> working = CatalogueWorking();
  // Without a "Working" folder there is no database to point at: keep what the settings say.
  if (!working || working->empty()) return {};
  // Both settings change here, so a call is more than a query. A folder that converts to
  // "/srv/cat" gives "/srv/cat/" and the path "/srv/cat/DB/Quenlux.mdb"; whether that file exists
  // is not checked.
  settings.CatalogoWorking = WithTrailingSlash(ToNativePath(*working));
  settings.DefaultDirSecondaria = settings.CatalogoWorking;
  return settings.CatalogoWorking + "DB/Quenlux.mdb";
}

void UpdateDefaultCapitolati(TAppSettings& settings) {
  const std::string path = GetCapitolatiDatabasePath(settings, settings.Lingua);
  // An empty path means the lookup changed nothing, so the settings and the INI file both keep
  // their DefaultCapitolati.
  if (path.empty()) return;
  // Set in memory before the file is touched, so that this run uses the path even when the INI
  // write fails.
  settings.DefaultCapitolati = path;
  TIniFile ini(settings.MainIniFile);
  WriteIniString(ini, "Eseguibili", "DefaultCapitolati", path);
}

}  // namespace zo
