/*
 * Checks how the settings are gathered from the registry, the main INI file and the program's own
 * INI file, and what becomes of missing or unusable values. Most tests write a registry and an INI
 * text through the fixture, run a loader and compare the fields of settings_. The registry's
 * "Working" value leads to the main INI file, so a test without it gets NotInstalled. Some loads
 * also write: a catalogue installation changes the INI file, and the last tests cover that as well
 * as the interface settings, which use a structure of their own.
 */
#include "app/SettingsLoader.h"

#include "SettingsFixture.h"
#include "app/EngineLog.h"
#include "app/SettingsMirror.h"

namespace zo {
namespace {

using test::SettingsFixture;
using SettingsLoader = SettingsFixture;

const char* kSettingsKey = "\\SOFTWARE\\MarbelEngineering\\Qx_Conf";

TEST_F(SettingsLoader, AMissingInstallationEndsTheStartWithItsMessage) {
  // No "Working" value in either scope yet, so this fails before an INI file can be looked for.
  EXPECT_EQ(LoadGlobalSettings(settings_, environment_, programFile()), TSettingsResult::NotInstalled);
  SetRegistry(TRegistryScope::User, kSettingsKey, "Working", workingFolder().string() + "/");  // but no INI file
  EXPECT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::NotInstalled);
  // One message from each of the two failed loads.
  ASSERT_EQ(userInterface_.messages.size(), 2u);
  for (const std::string& message : userInterface_.messages)
    EXPECT_EQ(message, "Quenlux Configurator not installed. Plugin Halted...");
  // The name of the program's own INI file is set even when the installation is not found.
  EXPECT_EQ(settings_.ProgramIniFile, (programFolder() / "zo-configurator.INI").string());
}

TEST_F(SettingsLoader, CheckInstallationReadsTheUserScopeFirstThenTheMachineScope) {
  // Working only in the machine scope, without its final "/"; the INI name differs in case.
  SetRegistry(TRegistryScope::Machine, kSettingsKey, "Working", workingFolder().string());
  // An empty user value counts as none; otherwise it would hide the machine's folder.
  SetRegistry(TRegistryScope::User, kSettingsKey, "Working", "");  // empty: falls through
  std::ofstream(workingFolder() / "QX_CONF.INI") << "[Database]\n";
  SetRegistry(TRegistryScope::Machine, "\\SOFTWARE\\MarbelEngineering\\Tavrel\\Ar2", "CompoSpeciale", "2");
  EXPECT_TRUE(CheckInstallation(settings_, programFile()));
  // The file is found whatever the case of its name, and the path keeps the case used on disk,
  // with the missing "/" put in.
  EXPECT_EQ(settings_.MainIniFile, (workingFolder() / "QX_CONF.INI").string());
  // Nothing under the settings key yet, so the 2 comes from the Tavrel\Ar2 key.
  EXPECT_EQ(settings_.CompoSpeciale, 2);

  SetRegistry(TRegistryScope::Machine, kSettingsKey, "CompoSpeciale", "20");
  SetRegistry(TRegistryScope::User, kSettingsKey, "CompoSpeciale", "100");
  EXPECT_TRUE(CheckInstallation(settings_, programFile()));
  // With 2, 20 and 100 on offer, the user value under the settings key wins.
  EXPECT_EQ(settings_.CompoSpeciale, 100);
  SetRegistry(TRegistryScope::User, kSettingsKey, "CompoSpeciale", "many");
  EXPECT_TRUE(CheckInstallation(settings_, programFile()));
  // The unreadable user value does not fall back to the machine's 20. The 2 is read anew from the
  // Tavrel\Ar2 key, since settings_ held 100 before this call.
  EXPECT_EQ(settings_.CompoSpeciale, 2);  // not a number: the earlier value stays
}

// Each line of this text sets off one rule: backslashes become slashes, a folder gets its closing
// "/", an unusable number gives 0, and ".accdb" becomes ".mdb". Keys left out, such as DirDati,
// show the defaults.
TEST_F(SettingsLoader, TheDatabasePartWithItsDefaultsAndCorrections) {
  Install("[Database]\r\n"
          "DirNetFile=\\\\server\\net\r\n"
          "DirPrivata=/home/zo/private/\r\n"
          "ConfCode=default\r\n"
          "NetDatabaseDriverName=sql server\r\n"
          "SqlOdbcDsn=R8ONet\r\n"
          "SqlPrompt=1,5\r\n"
          "[Eseguibili]\r\n"
          "Lingua=9\r\n"
          "DefaultCapitolati=/texts/capitolati.accdb\r\n"
          "[Tavrel]\r\n"
          "CheckSpeciali=1\r\n"
          "CheckCatalogo=$10\r\n");
  ASSERT_EQ(LoadGlobalSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  // No DirDati in the file: the default "Error" stands out as a folder name and still ends in "/".
  EXPECT_EQ(settings_.DirDati, "Error/");
  EXPECT_EQ(settings_.DirNetFile, "//server/net/");
  EXPECT_EQ(settings_.DirPrivata, "/home/zo/private/");
  EXPECT_EQ(settings_.ConfCode, "default");
  EXPECT_EQ(settings_.DatabaseEngine(), TDatabaseEngine::SqlServer);
  EXPECT_EQ(settings_.SqlOdbcDsn, "R8ONet");
  // "1,5" is not a whole number, so the default 0 is taken, not the 1 before the comma.
  EXPECT_EQ(settings_.SqlPrompt, 0);
  // 9 is a readable number but not an accepted language, so it falls back to 0.
  EXPECT_EQ(settings_.Lingua, 0);
  EXPECT_EQ(settings_.DefaultCapitolati, "/texts/capitolati.mdb");
  EXPECT_EQ(settings_.DefaultComposizioni, "./Lds/");
  EXPECT_EQ(settings_.CheckSpeciali, 1);
  // The "$" marks hexadecimal: $10 is 16.
  EXPECT_EQ(settings_.CheckCatalogo, 16);
  EXPECT_EQ(settings_.CheckDayLight, 0);
  // ProgramFolder receives the working folder, not the folder of the program file, and the load
  // makes it the current folder too.
  EXPECT_EQ(environment_.ProgramFolder, workingFolder().string() + "/");
  EXPECT_EQ(std::filesystem::current_path(), workingFolder());
}

// Names match without regard to case. "STANDARD", the driver name the settings get when the file
// gives none, is no engine and gives Unknown like the empty name.
TEST(DatabaseEngine, TheAcceptedEngineNames) {
  EXPECT_EQ(DatabaseEngineOf("access"), TDatabaseEngine::Access);
  EXPECT_EQ(DatabaseEngineOf("SQL SERVER"), TDatabaseEngine::SqlServer);
  EXPECT_EQ(DatabaseEngineOf("Sql Native Client"), TDatabaseEngine::SqlNativeClient);
  EXPECT_EQ(DatabaseEngineOf("PostgreSQL"), TDatabaseEngine::PostgreSql);
  EXPECT_EQ(DatabaseEngineOf("STANDARD"), TDatabaseEngine::Unknown);
  EXPECT_EQ(DatabaseEngineOf(""), TDatabaseEngine::Unknown);
}

TEST_F(SettingsLoader, TheWholeMainFile) {
  Install("[Tavrel]\nVersioneTavrel=ver. 13.1.0\n"
          "[Database]\nConfCode=Default\nDirDati=/data\n"
          "[Eseguibili]\nDefaultDirPrincipale=/main/\nDefaultStazione=ST1\nDefaultUtilizzatore=U1\n"
          "TavrelListenerConfigDir=\\\\cache\\engine\\\nDefaultTransfer=C:\\Transfer\\\n"
          "[OpenGL]\nLuce1=7\nCoeffLuminanza=1.5\nBackRGB=1,1,1\n");
  // Called without LoadGlobalSettings: this load finds the installation and reads the [Database]
  // part by itself.
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  EXPECT_EQ(settings_.VersioneTavrel, "ver. 13.1.0");
  EXPECT_EQ(settings_.DirDati, "/data/");
  EXPECT_EQ(settings_.DefaultDirPrincipale, "/main/");
  EXPECT_EQ(settings_.DefaultStazione, "ST1");
  EXPECT_EQ(settings_.DefaultUtilizzatore, "U1");
  EXPECT_EQ(settings_.TavrelListenerConfigDir, "//cache/engine/");
  EXPECT_EQ(settings_.DefaultTransfer, "C:\\Transfer\\");  // only mirrored: kept as written
  // Absent from the file, like LuceDiffusa and Luce2 below, so these three show defaults.
  EXPECT_EQ(settings_.TavrelSitoWeb, "//server/dop/");
  EXPECT_EQ(settings_.LuceDiffusa, 11);
  EXPECT_EQ(settings_.Luce1, 7);
  EXPECT_EQ(settings_.Luce2, 3);
  EXPECT_EQ(settings_.CoeffLuminanza, 1.5);
  // Red is the lowest byte: 74 + 18,944 + 5,046,272 = 5,065,290.
  EXPECT_EQ(settings_.BackColor, 74 + 74 * 256 + 77 * 65536);  // whatever BackRGB says
  EXPECT_EQ(settings_.DefaultCapitolati, "");  // none given: no ".mdb" made of nothing
  EXPECT_EQ(settings_.NetDatabaseDriverName, "STANDARD");
  EXPECT_EQ(settings_.DatabaseEngine(), TDatabaseEngine::Unknown);
}

TEST_F(SettingsLoader, OtherConfigurationCodesClearTheSharedSetUp) {
  // Set beforehand to show that the load empties the field, rather than merely not reading it.
  settings_.DefaultStazione = "left over";
  Install("[Database]\nConfCode=LOCAL\n[Eseguibili]\nDefaultStazione=ST1\n[OpenGL]\nCoeffLuminanza=1,5\n");
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  // Under ConfCode=LOCAL neither the old value nor the ST1 of the file is kept; the test above
  // keeps ST1 under "Default".
  EXPECT_EQ(settings_.DefaultStazione, "");
  EXPECT_EQ(settings_.CoeffLuminanza, 1.0);  // a decimal comma is not a number here
}

// A catalogue's "Working" folder overrides the database named in the INI file, and the new name is
// written back there. Without that value both the setting and the file stay as they were.
TEST_F(SettingsLoader, TheCatalogueInstallationNamesTheTenderTextsDatabase) {
  Install("[Eseguibili]\nDefaultCapitolati=/texts/capitolati.mdb\n");
  const char* catalogue = "Software\\MarbelEngineering\\CatalogoQuenlux";

  // The key without "Working" leaves a valid database alone.
  SetRegistry(TRegistryScope::Machine, catalogue, "Other", "x");
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  EXPECT_EQ(settings_.DefaultCapitolati, "/texts/capitolati.mdb");
  EXPECT_EQ(ReadFile(mainIni()), "[Eseguibili]\nDefaultCapitolati=/texts/capitolati.mdb\n");

  // The machine scope is asked first.
  SetRegistry(TRegistryScope::User, catalogue, "Working", "/user/catalogue");
  // The order is the reverse of CheckInstallation, which asks the user scope first. Both scopes
  // hold a folder here so that the winner shows.
  SetRegistry(TRegistryScope::Machine, catalogue, "Working", "/machine/catalogue/");
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  EXPECT_EQ(settings_.DefaultCapitolati, "/machine/catalogue/DB/Quenlux.mdb");
  EXPECT_EQ(settings_.CatalogoWorking, "/machine/catalogue/");
  EXPECT_EQ(settings_.DefaultDirSecondaria, "/machine/catalogue/");
  // Only this value changes; the section and key lines around it keep their form.
  EXPECT_EQ(ReadFile(mainIni()), "[Eseguibili]\nDefaultCapitolati=/machine/catalogue/DB/Quenlux.mdb\n");
}

// Written as it stands, this folder name would add a second [Database] section with another
// DirDati to the file. The write is refused as a whole, the load still ends with Read, and the log
// names the file, section and key.
TEST_F(SettingsLoader, ACatalogueFolderWithALineBreakNeverReachesTheSettingsFile) {
  const std::string ini = "[Eseguibili]\nDefaultCapitolati=/texts/capitolati.mdb\n[Database]\nDirDati=/data/\n";
  Install(ini);
  SetRegistry(TRegistryScope::Machine, "Software\\MarbelEngineering\\CatalogoQuenlux", "Working",
              "/catalogue\n[Database]\nDirDati=/planted/\n");
  // Opened before the load, which is what writes the message.
  const auto log = ProgramLog().Open(root_.path(), "settings");
  ASSERT_TRUE(log);
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  // The log is read back as a file below, so its text must be on disk first.
  ProgramLog().Flush();
  EXPECT_EQ(ReadFile(mainIni()), ini);
  EXPECT_EQ(ReadFile(*log), "Unable to write " + mainIni().string() +
                                " ([Eseguibili] DefaultCapitolati): Invalid argument\n");
  EXPECT_EQ(settings_.DirDati, "/data/");
}

TEST_F(SettingsLoader, InterfaceSettingsWithTheirCorrections) {
  const auto ini = programFolder() / "zo-configurator.INI";
  TInterfaceSettings interface;
  // The third argument is the default of YOffsetMainWindow, hence the 57 below.
  LoadInterfaceSettings(interface, ini.string(), 57);  // no file: every default
  EXPECT_EQ(interface.YOffsetMainWindow, 57);
  EXPECT_EQ(interface.ControlFontName, "Ms Sans Serif");
  EXPECT_EQ(interface.GR_GLCOLORBITS, 24);
  EXPECT_EQ(interface.GR_GLBITMAPMULTIPLIER, 2.0);

  std::ofstream(ini) << "[interfaccia]\nGraphicCardType=\nTextHeightGlb=0\nTextWidthGlb=-3\n"
                        "ControlFontName=" << std::string(70, 'f') << "\nPromptBackColor=$FF\n"
                        "GR_GLCOLORBITS=32\nGR_GLDEPTHBUFFER=300\nGR_GLANTIALIASING=1\n"
                        "GR_GLPRNMAXRESOLUTION=600\nGR_GLBITMAPMULTIPLIER=2,5\n";
  // Values unlike both the defaults and the file's, so that an untouched field can be told from
  // one that was read or reset.
  interface.GR_GLANTIALIASING = 7;
  interface.GR_GLPRNMAXRESOLUTION = 5;
  LoadInterfaceSettings(interface, ini.string(), 57);
  // Present but empty counts as missing. Likewise the 0 and -3 below give the default text sizes.
  EXPECT_EQ(interface.GraphicCardType, "HIRES");
  EXPECT_EQ(interface.TextHeightGlb, 13);
  EXPECT_EQ(interface.TextWidthGlb, 11);
  // 70 letters given, the first 60 kept.
  EXPECT_EQ(interface.ControlFontName, std::string(60, 'f'));
  EXPECT_EQ(interface.PromptBackColor, 255);
  EXPECT_EQ(interface.GR_GLCOLORBITS, 32);
  EXPECT_EQ(interface.GR_GLDEPTHBUFFER, 16);  // 300 ends the reading here
  // The file says 1 and the next line's key says 600, yet both fields keep what they held before
  // the call: keys after the refused one are neither read nor set to defaults.
  EXPECT_EQ(interface.GR_GLANTIALIASING, 7);
  EXPECT_EQ(interface.GR_GLPRNMAXRESOLUTION, 5);

  // Opening the stream empties the old file, so the refused 300 is gone and the reading reaches
  // its end.
  std::ofstream(ini) << "[Interfaccia]\nGR_GLBITMAPMULTIPLIER=2,5\n";
  LoadInterfaceSettings(interface, ini.string(), 57);
  EXPECT_EQ(interface.GR_GLBITMAPMULTIPLIER, 2.0);
  // The 5 left from before is now replaced by the default, as the key is missing but was reached.
  EXPECT_EQ(interface.GR_GLPRNMAXRESOLUTION, 1000);
}

}  // namespace
}  // namespace zo
