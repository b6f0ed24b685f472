/*
 * Fills the settings structures from the registry and INI files. Both main loaders start with
 * CheckInstallation, which finds the main INI file through the registry, then call
 * EnterWorkingFolder and read the keys through a TSettingsReader, sharing the helpers for the
 * database keys. LoadInterfaceSettings stands apart: it reads the INI file it is given and needs
 * neither the registry nor the working folder. Missing or unusable values mostly fall back to
 * defaults, so the loaders fail only when the installation is not found.
 */
#include "app/SettingsLoader.h"

#include <system_error>

#include "app/FileUtilities.h"
#include "app/Registry.h"
#include "app/SettingsMirror.h"
#include "app/SqlPassword.h"
#include "app/UserInterface.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/IniFile.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

constexpr const char* kMainIniName = "Qx_Conf.ini";
constexpr const char* kPasswordValueName = "KklxqsAmwQqxqlts";
// Lingua is therefore valid from 0 to 4.
constexpr int kLanguages = 5;

// Reads of one INI file with the conversions the settings need.
class TSettingsReader {
 public:
  explicit TSettingsReader(const std::string& path) : ini_(path) {}

  // Gives write access to the file, which the const read methods do not; a caller that needs it
  // must hold a non-const reader.
  TIniFile& Ini() { return ini_; }

  std::string Text(const char* section, const char* key, std::string_view defaultValue = "") const {
    return ini_.ReadString(section, key, defaultValue);
  }
  // A path value: Windows separators become "/".
  std::string Path(const char* section, const char* key, std::string_view defaultValue = "") const {
    return ToNativePath(Text(section, key, defaultValue));
  }
  // A folder value that always ends with "/".
  std::string Folder(const char* section, const char* key, std::string_view defaultValue) const {
    return WithTrailingSlash(Path(section, key, defaultValue));
  }
  std::int32_t Integer(const char* section, const char* key, std::int32_t defaultValue) const {
    return ini_.ReadInteger(section, key, defaultValue);
  }
  // A real with "." as decimal point; a text that is no number, or one too large, keeps the default.
  double Real(const char* section, const char* key, double defaultValue) const {
    // The two failures arrive differently: a text that is no number gives an empty optional, one
    // too large throws. A missing key reads as the empty text and so takes the default as well.
    try {
      return ParseRealText(Text(section, key)).value_or(defaultValue);
    } catch (const ENumberOverflow&) {
      return defaultValue;
    }
  }

 private:
  TIniFile ini_;
};

// Reading a settings file makes its folder the current folder and the program folder of the run.
void EnterWorkingFolder(const TAppSettings& settings, TEnvironmentBlock& environment) {
  const std::filesystem::path folder = std::filesystem::path(settings.MainIniFile).parent_path();
  std::error_code ignored;
  // From here on relative paths, such as the "./Lds/" default of DefaultComposizioni, are resolved
  // against the INI file's folder. If the change fails, the process stays where it was, but
  // ProgramFolder is still set below.
  std::filesystem::current_path(folder, ignored);
  environment.ProgramFolder = WithTrailingSlash(folder.string());
}

// Both loaders read these keys of section "Database".
void ReadDatabaseFolders(TAppSettings& settings, const TSettingsReader& reader) {
  // A missing key gives the relative folder "Error/", not an empty text, so the gap shows in the
  // paths built from it.
  settings.DirDati = reader.Folder("Database", "DirDati", "Error");
  settings.DirNetFile = reader.Folder("Database", "DirNetFile", "Error");
  settings.DirPrivata = reader.Folder("Database", "DirPrivata", "Error");
}

// The reader is not const here because the password read is handed the INI file itself through
// Ini().
void ReadDataSource(TAppSettings& settings, TSettingsReader& reader) {
  settings.NetDatabaseDriverName = reader.Text("Database", "NetDatabaseDriverName", "STANDARD");
  settings.SqlServerName = reader.Text("Database", "SqlServerName");
  settings.SqlDatabaseName = reader.Text("Database", "SqlDatabaseName");
  settings.SqlOdbcDsn = reader.Text("Database", "SqlOdbcDsn");
  settings.SqlUserName = reader.Text("Database", "SqlUserName");
  settings.SqlOtherParams = reader.Text("Database", "SqlOtherParams");
  settings.SqlPrompt = reader.Integer("Database", "SqlPrompt", 0);
  settings.SqlDontCreate = reader.Text("Database", "SqlDontCreate");
  // The stored text is passed on together with its section and key, and the result of the call,
  // not the raw INI text, becomes the setting.
  settings.SqlPassword = Cmdb_ReadSqlPassword(reader.Ini(), "Database", "SqlPassword",
                                              reader.Text("Database", "SqlPassword"), kPasswordValueName);
  settings.SqlConnectionType = reader.Text("Database", "SqlConnectionType");
  settings.SqlSchemaCacheDir = reader.Text("Database", "SqlSchemaCacheDir");
}

// The tender-texts database is always an ".mdb" file, whatever extension the
// INI gives; no name stays no name.
std::string WithMdbExtension(const std::string& path) {
  // Without this test an empty path would become the file name ".mdb". Otherwise only the
  // extension changes: "/data/Testi.txt" becomes "/data/Testi.mdb".
  if (path.empty()) return path;
  const TFileNameParts parts = SplitFileName(path);
  return parts.Folder + parts.Name + ".mdb";
}

std::string CutToCharacters(const std::string& text, std::size_t count) { return Utf8Substr(text, 0, count); }

}  // namespace

// Sets both INI paths and CompoSpeciale, and returns whether the main INI file exists. A missing
// installation is told to the user here, so callers only pass the result on. The paths are set
// even when the result is false.
bool CheckInstallation(TAppSettings& settings, const std::filesystem::path& programFile) {
  settings.CompoSpeciale = 0;
  // The INI file sits beside the program under its name: "/opt/zo/conf" gives "/opt/zo/conf.INI".
  settings.ProgramIniFile = (programFile.parent_path() / (programFile.stem().string() + ".INI")).string();
  // Stands as the main file until the registry names a working folder; on its own it does not
  // count as installed.
  settings.MainIniFile = settings.ProgramIniFile;

  std::string value;
  if (RegReadString("\\SOFTWARE\\MarbelEngineering\\Tavrel\\Ar2", "CompoSpeciale", value) && !value.empty())
    settings.CompoSpeciale = ParseIntegerText(value).value_or(settings.CompoSpeciale);

  bool installed = false;
  if (RegReadString(GetSettingsRegistryKey(), "Working", value) && !value.empty()) {
    const std::filesystem::path mainIni = WithTrailingSlash(ToNativePath(value)) + kMainIniName;
    // The name on disk may differ in case from the one built here, which matters on a
    // case-sensitive file system. With no match the built path is kept, and the existence test
    // below then decides.
    settings.MainIniFile = FindPathIgnoringCase(mainIni).value_or(mainIni).string();
    installed = PlainFileExists(settings.MainIniFile);
  }

  // Read after the other key, so a number here wins. A text that is no number keeps the earlier
  // value: with 2 from the first key and "abc" here, CompoSpeciale stays 2.
  if (RegReadString(GetSettingsRegistryKey(), "CompoSpeciale", value) && !value.empty())
    settings.CompoSpeciale = ParseIntegerText(value).value_or(settings.CompoSpeciale);

  if (!installed) UserInterface().ShowMessage("Quenlux Configurator not installed. Plugin Halted...", TMessageKind::Plain);
  return installed;
}

// Reads the main INI file for the language, the data source and the Check switches, which
// LoadIniSettings leaves alone. It changes the current folder of the process as a side effect, so
// relative paths held by the caller change their meaning.
TSettingsResult LoadGlobalSettings(TAppSettings& settings, TEnvironmentBlock& environment,
                                   const std::filesystem::path& programFile) {
  if (!CheckInstallation(settings, programFile)) return TSettingsResult::NotInstalled;
  EnterWorkingFolder(settings, environment);
  TSettingsReader reader(settings.MainIniFile);

  ReadDatabaseFolders(settings, reader);
  settings.Lingua = reader.Integer("Eseguibili", "Lingua", 0);
  if (settings.Lingua < 0 || settings.Lingua >= kLanguages) settings.Lingua = 0;  // no texts exist for it
  settings.ConfCode = reader.Text("Database", "ConfCode");
  ReadDataSource(settings, reader);

  settings.CheckCatalogo = reader.Integer("Tavrel", "CheckCatalogo", 0);
  settings.CheckGraficaAutoCad = reader.Integer("Tavrel", "CheckGraficaAutoCad", 0);
  settings.CheckDayLight = reader.Integer("Tavrel", "CheckDayLight", 0);
  settings.CheckInquinamento = reader.Integer("Tavrel", "CheckInquinamento", 0);
  settings.CheckDatabaseUtente = reader.Integer("Tavrel", "CheckDatabaseUtente", 0);
  settings.CheckReportFotometriche = reader.Integer("Tavrel", "CheckReportFotometriche", 0);
  settings.CheckComposizioni = reader.Integer("Tavrel", "CheckComposizioni", 0);
  settings.CheckSpeciali = reader.Integer("Tavrel", "CheckSpeciali", 0);

  // Path runs first so that the folder is split off at "/" even when the INI file has Windows
  // separators.
  settings.DefaultCapitolati = WithMdbExtension(reader.Path("Eseguibili", "DefaultCapitolati"));
  settings.DefaultComposizioni = reader.Path("Eseguibili", "DefaultComposizioni", "./Lds/");
  return TSettingsResult::Read;
}

// Reads the wider set of keys: transfer, mail, broker and view settings besides the database ones
// shared with LoadGlobalSettings. Lingua and the Check switches are not read, so they keep the
// values they had before the call.
TSettingsResult LoadIniSettings(TAppSettings& settings, TEnvironmentBlock& environment,
                                const std::filesystem::path& programFile) {
  if (!CheckInstallation(settings, programFile)) return TSettingsResult::NotInstalled;
  EnterWorkingFolder(settings, environment);
  TSettingsReader reader(settings.MainIniFile);

  // The current value serves as the default, so a missing key leaves the version as it was.
  settings.VersioneTavrel = reader.Text("Tavrel", "VersioneTavrel", settings.VersioneTavrel);
  ReadDatabaseFolders(settings, reader);
  settings.ConfCode = reader.Text("Database", "ConfCode");
  ReadDataSource(settings, reader);

  settings.DefaultCapitolati = WithMdbExtension(reader.Path("Eseguibili", "DefaultCapitolati"));
  settings.DefaultTransfer = reader.Text("Eseguibili", "DefaultTransfer");
  settings.Agenzia = reader.Text("Eseguibili", "Agenzia");
  // Read as a path, so backslashes are converted, while TavrelSitoWeb below is taken exactly as
  // written.
  settings.TavrelListenerConfigDir = reader.Path("Eseguibili", "TavrelListenerConfigDir", "//server/cacheengine/");
  settings.TavrelSitoWeb = reader.Text("Eseguibili", "TavrelSitoWeb", "//server/dop/");
  settings.MailFrom = reader.Text("Eseguibili", "MailFrom");
  settings.MailTo = reader.Text("Eseguibili", "MailTo");
  settings.MailCC = reader.Text("Eseguibili", "MailCC");

  settings.BrokerNetDatabaseDriverName = reader.Text("Database", "BrokerNetDatabaseDriverName", "STANDARD");
  settings.SqlBrokerServerName = reader.Text("Database", "SqlBrokerServerName");
  settings.SqlBrokerDatabaseName = reader.Text("Database", "SqlBrokerDatabaseName");
  settings.SqlBrokerOdbcDsn = reader.Text("Database", "SqlBrokerOdbcDsn");
  settings.SqlBrokerUserName = reader.Text("Database", "SqlBrokerUserName");
  settings.SqlBrokerOtherParams = reader.Text("Database", "SqlBrokerOtherParams");
  settings.SqlBrokerPassword = reader.Text("Database", "SqlBrokerPassword");

  // The shared set-up's station and user count only under the configuration code DEFAULT.
  const bool sharedSetUp = EqualsIgnoringCase(settings.ConfCode, "DEFAULT");
  // Under another code the three fields are emptied, not skipped, so values from an earlier load
  // cannot linger. The comparison ignores case: "default" counts too.
  settings.DefaultDirPrincipale = sharedSetUp ? reader.Path("Eseguibili", "DefaultDirPrincipale") : "";
  settings.DefaultStazione = sharedSetUp ? reader.Text("Eseguibili", "DefaultStazione") : "";
  settings.DefaultUtilizzatore = sharedSetUp ? reader.Text("Eseguibili", "DefaultUtilizzatore") : "";
  settings.DefaultImport = reader.Text("Eseguibili", "DefaultImport");
  settings.DefaultExport = reader.Text("Eseguibili", "DefaultExport");
  settings.DefaultExportProdotti = reader.Text("Eseguibili", "DefaultExportProdotti");

  settings.LuceDiffusa = reader.Integer("OpenGL", "LuceDiffusa", 11);
  settings.Luce1 = reader.Integer("OpenGL", "Luce1", 3);
  settings.Luce2 = reader.Integer("OpenGL", "Luce2", 3);
  // The light values above are whole numbers; this one is a real and needs "." as its decimal
  // point.
  settings.CoeffLuminanza = reader.Real("OpenGL", "CoeffLuminanza", 1.0);
  // The views always use this background, whatever "BackRGB" says.
  settings.BackR = 0.294;
  settings.BackG = 0.294;
  settings.BackB = 0.302;
  // Packs the colour with red in the lowest byte, then green, then blue. The casts cut off the
  // fraction: 0.294 * 255 = 74.97 gives 74 and 0.302 * 255 = 77.01 gives 77, so the result is 74 +
  // 74 * 256 + 77 * 65536 = 5065290.
  settings.BackColor = static_cast<std::int32_t>(settings.BackR * 255) +
                       static_cast<std::int32_t>(settings.BackG * 255) * 256 +
                       static_cast<std::int32_t>(settings.BackB * 255) * 65536;

  // Comes last, when the settings it is given already hold everything read above.
  UpdateDefaultCapitolati(settings);
  return TSettingsResult::Read;
}

// Reads the display settings from the program's INI file. The caller supplies
// menuAndCaptionHeight, which is used only as the default for YOffsetMainWindow.
void LoadInterfaceSettings(TInterfaceSettings& settings, const std::string& programIniFile, int menuAndCaptionHeight) {
  const TSettingsReader reader(programIniFile);
  const char* section = "Interfaccia";
  settings.GraphicCardType = CutToCharacters(reader.Text(section, "GraphicCardType", "HIRES"), 30);
  // The default above covers a missing key; this covers one that is present but empty.
  if (settings.GraphicCardType.empty()) settings.GraphicCardType = "HIRES";
  settings.YOffsetMainWindow = reader.Integer(section, "YOffsetMainWindow", menuAndCaptionHeight);
  settings.TextHeightGlb = reader.Integer(section, "TextHeightGlb", 13);
  // Zero or negative global text sizes go back to the default; the dialog and control font sizes
  // further down are taken as read.
  if (settings.TextHeightGlb <= 0) settings.TextHeightGlb = 13;
  settings.TextWidthGlb = reader.Integer(section, "TextWidthGlb", 11);
  if (settings.TextWidthGlb <= 0) settings.TextWidthGlb = 11;
  settings.DialogTextHeightGlb = reader.Integer(section, "DialogTextHeightGlb", 20);
  settings.DialogTextWidthGlb = reader.Integer(section, "DialogTextWidthGlb", 9);
  settings.ControlFontHeight = reader.Integer(section, "ControlFontHeight", 14);
  settings.ControlFontWidth = reader.Integer(section, "ControlFontWidth", 6);
  settings.ControlFontWeight = reader.Integer(section, "ControlFontWeight", 400);
  settings.ControlFontName = CutToCharacters(reader.Text(section, "ControlFontName", "Ms Sans Serif"), 60);
  settings.ControlButtonYOffset = reader.Integer(section, "ControlButtonYOffset", 6);
  settings.ControlEditYOffset = reader.Integer(section, "ControlEditYOffset", 6);
  settings.ControlFontWidthOffset = reader.Integer(section, "ControlFontWidthOffset", 1);
  settings.PromptBackColor = reader.Integer(section, "PromptBackColor", 8421504);
  settings.PromptForeColor = reader.Integer(section, "PromptForeColor", 65535);
  settings.Gr_default_window_back = reader.Integer(section, "Gr_default_window_back", 12632256);
  settings.Gr_default_window_fore = reader.Integer(section, "Gr_default_window_fore", 255);
  settings.Gr_default_char_back = reader.Integer(section, "Gr_default_char_back", 12632256);
  settings.Gr_default_char_fore = reader.Integer(section, "Gr_default_char_fore", 255);

  // A byte value out of range ends the reading there, as it always has.
  const std::pair<const char*, std::uint8_t TInterfaceSettings::*> bytes[] = {
      {"GR_GLCOLORBITS", &TInterfaceSettings::GR_GLCOLORBITS},
      {"GR_GLDEPTHBUFFER", &TInterfaceSettings::GR_GLDEPTHBUFFER},
      {"GR_GLANTIALIASING", &TInterfaceSettings::GR_GLANTIALIASING},
      {"GR_GLPRNFULLBITMAP", &TInterfaceSettings::GR_GLPRNFULLBITMAP},
  };
  // Matched to the table above by position, so a new entry there needs its default at the same
  // place here.
  const std::uint8_t byteDefaults[] = {24, 16, 0, 0};
  for (std::size_t i = 0; i < std::size(bytes); ++i) {
    const std::int32_t value = reader.Integer(section, bytes[i].first, byteDefaults[i]);
    // Leaves the whole function, not just the loop. With GR_GLDEPTHBUFFER at 300, GR_GLCOLORBITS
    // is already stored, while the depth buffer, the two bytes after it and the two GR_GL values
    // below the loop keep what they held before the call. The caller's structure must therefore
    // start with usable values.
    if (value < 0 || value > 255) return;
    settings.*bytes[i].second = static_cast<std::uint8_t>(value);
  }
  settings.GR_GLPRNMAXRESOLUTION = reader.Integer(section, "GR_GLPRNMAXRESOLUTION", 1000);
  settings.GR_GLBITMAPMULTIPLIER = reader.Real(section, "GR_GLBITMAPMULTIPLIER", 2.0);
}

}  // namespace zo
