#pragma once
// The settings record of the run: the values of the main INI file
// "Qx_Conf.ini" in the working folder, of the INI file beside the program, of
// the registry, and the workstation folders. Start-up fills it (see
// SettingsLoader.h); every subsystem reads it; the close mirrors it into the
// registry (SettingsMirror.h).
//
// The program folder and the temporary folder are not held here: their one
// owner is the environment block (EnvBlock()), whose ProgramFolder the
// settings load moves to the working folder.
//
// Database settings for the data layer: DatabaseEngine() tells the engine;
// the data source is SqlOdbcDsn; DirDati (data folder, user database and lock
// files) and DirPrivata (private folder, local database) end with "/";
// SqlServerName, SqlDatabaseName, SqlUserName, SqlConnectionType,
// SqlOtherParams and SqlDontCreate describe the network data source; and
// SqlPassword is the server password in clear, to be given to the driver when
// connecting and never written into a data-source definition or a file.

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

enum class TDatabaseEngine {
  Unknown,          // "STANDARD" or any other name: no network database can be set up
  Access,           // "ACCESS": a file database, served by the SQLite ODBC driver
  SqlServer,        // "SQL SERVER", through FreeTDS
  SqlNativeClient,  // "SQL NATIVE CLIENT", through FreeTDS
  PostgreSql        // "POSTGRESQL", through psqlODBC
};

// The engine named by an INI value, compared without case.
TDatabaseEngine DatabaseEngineOf(std::string_view driverName);

// Section "Interfaccia" of the INI file beside the program: fonts, colours
// (Windows colour values, red in the low byte) and OpenGL display settings.
struct TInterfaceSettings {
  std::string GraphicCardType = "HIRES";  // at most 30 characters
  std::int32_t YOffsetMainWindow = 0;     // vertical offset of the main window
  std::int32_t TextHeightGlb = 13;
  std::int32_t TextWidthGlb = 11;
  std::int32_t DialogTextHeightGlb = 20;
  std::int32_t DialogTextWidthGlb = 9;
  std::int32_t ControlFontHeight = 14;
  std::int32_t ControlFontWidth = 6;
  std::int32_t ControlFontWeight = 400;
  std::string ControlFontName = "MS Sans Serif";  // at most 60 characters
  std::int32_t ControlButtonYOffset = 6;
  std::int32_t ControlEditYOffset = 6;
  std::int32_t ControlFontWidthOffset = 1;
  std::int32_t PromptBackColor = 8421504;
  std::int32_t PromptForeColor = 65535;
  std::int32_t Gr_default_window_back = 12632256;
  std::int32_t Gr_default_window_fore = 255;
  std::int32_t Gr_default_char_back = 12632256;
  std::int32_t Gr_default_char_fore = 255;
  std::uint8_t GR_GLCOLORBITS = 24;
  std::uint8_t GR_GLDEPTHBUFFER = 16;
  std::uint8_t GR_GLANTIALIASING = 0;
  std::uint8_t GR_GLPRNFULLBITMAP = 0;
  std::int32_t GR_GLPRNMAXRESOLUTION = 1000;
  double GR_GLBITMAPMULTIPLIER = 2.0;
};

// The folders of the workstation record; each ends with "/" or is empty.
struct TWorkstationFolders {
  std::string DirTmp;
  std::string DirStampa;
  std::string DirSimboliDxf;
  std::string DirPiantineDxf;
  std::string DirTextures;
  std::string DirArredi;
  std::string DirFotografie;
  std::string DirDisegni;
  std::string DirAmbientazioni;
};

struct TAppSettings {
  // Files: the INI beside the program and the main INI in the working folder.
  std::string ProgramIniFile;
  std::string MainIniFile;
  std::int32_t CompoSpeciale = 0;

  // Section "Tavrel".
  std::string VersioneTavrel = "ver. 12.0.0";
  std::int32_t CheckCatalogo = 0;
  std::int32_t CheckGraficaAutoCad = 0;
  std::int32_t CheckDayLight = 0;
  std::int32_t CheckInquinamento = 0;
  std::int32_t CheckDatabaseUtente = 0;
  std::int32_t CheckReportFotometriche = 0;
  std::int32_t CheckComposizioni = 0;
  std::int32_t CheckSpeciali = 0;

  // Section "Database".
  std::string DirDati;
  std::string DirNetFile;
  std::string DirPrivata;
  std::string ConfCode;
  std::string NetDatabaseDriverName = "STANDARD";
  std::string SqlServerName;
  std::string SqlDatabaseName;
  std::string SqlOdbcDsn;
  std::string SqlUserName;
  std::string SqlOtherParams;
  std::int32_t SqlPrompt = 0;
  std::string SqlDontCreate;
  std::string SqlPassword;
  std::string SqlConnectionType;
  std::string SqlSchemaCacheDir;
  std::string BrokerNetDatabaseDriverName = "STANDARD";
  std::string SqlBrokerServerName;
  std::string SqlBrokerDatabaseName;
  std::string SqlBrokerOdbcDsn;
  std::string SqlBrokerUserName;
  std::string SqlBrokerOtherParams;
  std::string SqlBrokerPassword;

  // Section "Eseguibili".
  std::int32_t Lingua = 0;  // 0 Italian, 1 English, 2 German, 3 French, 4 Spanish
  std::string DefaultCapitolati;
  std::string DefaultComposizioni = "./Lds/";
  std::string DefaultTransfer;
  std::string Agenzia;
  std::string TavrelListenerConfigDir = "//server/cacheengine/";
  std::string TavrelSitoWeb = "//server/dop/";
  std::string MailFrom;
  std::string MailTo;
  std::string MailCC;
  std::string DefaultDirPrincipale;
  std::string DefaultStazione;
  std::string DefaultUtilizzatore;
  std::string DefaultImport;
  std::string DefaultExport;
  std::string DefaultExportProdotti;

  // Section "OpenGL".
  std::int32_t LuceDiffusa = 11;
  std::int32_t Luce1 = 3;
  std::int32_t Luce2 = 3;
  double CoeffLuminanza = 1.0;
  double BackR = 0.0;
  double BackG = 0.0;
  double BackB = 0.0;
  std::int32_t BackColor = 0;

  // From the catalogue installation's registry key, each ending with "/".
  std::string CatalogoWorking;
  std::string DefaultDirSecondaria;

  TInterfaceSettings Interface;
  TWorkstationFolders Workstation;

  TDatabaseEngine DatabaseEngine() const { return DatabaseEngineOf(NetDatabaseDriverName); }
};

// The settings record of the run.
TAppSettings& AppSettings();

}  // namespace zo
