/*
 * Checks the copy of the settings that is kept in the user's registry. The test fills an INI file
 * and a catalogue key, runs both loads, adds the workstation folders by hand and saves. It then
 * compares everything found under the settings key with a full expected list, so an extra value
 * fails as surely as a missing one. It runs once for each user locale, because numbers must be
 * read and written with a point whatever the locale's decimal mark.
 */
#include "app/SettingsMirror.h"

#include <map>
#include <sstream>

#include "SettingsFixture.h"
#include "UserLocale.h"
#include "app/SettingsLoader.h"

namespace zo {
namespace {

// Begins with a backslash, while the section names in the registry file do not; MirroredValues
// puts it back so that the two sides compare.
const std::string kMirroredKey = "\\SOFTWARE\\MarbelEngineering\\Qx_Conf";

// The fixture already is a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsMirror : public test::SettingsFixture, public ::testing::WithParamInterface<test::LocaleCase> {
 protected:
  // Every value of the registry file under the settings key and its sub-keys, by "key\name".
  std::map<std::string, std::string> MirroredValues() const {
    std::map<std::string, std::string> values;
    // The text serves only to list keys and names, as the values are then fetched through the
    // store. That way an unexpected entry is found too.
    std::istringstream text(ReadFile(TRegistryStore(TRegistryStore::DefaultFolder(), TRegistryScope::User).Path()));
    const TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    std::string line, key;
    while (std::getline(text, line)) {
      if (line.starts_with('[')) {
        // Drops the brackets: "[SOFTWARE\X]" gives "SOFTWARE\X".
        key = line.substr(1, line.size() - 2);
      } else if (key.starts_with("SOFTWARE\\MarbelEngineering\\Qx_Conf")) {
        // For a line starting "Lingua"= with its quotes, the closing quote is at 7, so 6
        // characters are taken from position 1.
        const std::string name = line.substr(1, line.find("\"=") - 1);
        values["\\" + key + "\\" + name] = store.ReadString(key, name).value_or("<unreadable>");
      }
    }
    return values;
  }
};

TEST_P(SettingsMirror, WritesEveryValueAsTheSettingsHoldIt) {
  const test::UserLocale locale(GetParam().Name);
  // Proves that the locale is in force; without it the run would say nothing about a decimal
  // comma.
  ASSERT_EQ(test::UserLocale::DecimalPoint(), GetParam().DecimalPoint);

  Install("[Tavrel]\nVersioneTavrel=v14.2\nCheckCatalogo=1\n"
          "[Database]\nDirDati=/data\nDirNetFile=\\\\server\\net\nDirPrivata=/private/\nConfCode=Default\n"
          "NetDatabaseDriverName=SQL SERVER\nSqlServerName=db.local\nSqlDatabaseName=Zo\nSqlOdbcDsn=ZoNet\n"
          "SqlUserName=zo\nSqlSchemaCacheDir=/cache\nSqlOtherParams=Encrypt=yes\nSqlPrompt=2\n"
          "SqlPassword=Secret9\nSqlDontCreate=DONTCREATE\nSqlConnectionType=tcp\nSqlBrokerServerName=broker\n"
          "[Eseguibili]\nTavrelListenerConfigDir=\\\\cache\\engine\\\nTavrelSitoWeb=\\\\web\\dop\\\n"
          "DefaultCapitolati=/texts/capitolati.accdb\nDefaultTransfer=C:\\Transfer\\\nDefaultDirPrincipale=/main/\n"
          "DefaultStazione=ST1\nDefaultUtilizzatore=U1\nLingua=3\nDefaultComposizioni=/lds/\n"
          "[OpenGL]\nLuceDiffusa=12\nLuce1=4\nLuce2=5\nCoeffLuminanza=1.257\nBackRGB=1,1,1\n");
  SetRegistry(TRegistryScope::Machine, "Software\\MarbelEngineering\\CatalogoQuenlux", "Working", "/catalogue");
  // This load comes first and the INI load second; the save then needs what both have put into
  // settings_ and environment_.
  ASSERT_EQ(LoadGlobalSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  ASSERT_EQ(LoadIniSettings(settings_, environment_, programFile()), TSettingsResult::Read);
  // Filled by position, so the order must follow the fields. The plans folder is mirrored as
  // "Drawings" and the drawings folder as "DrawImages".
  settings_.Workstation = {"/ws/tmp/",    "/ws/print/",  "/ws/symbols/", "/ws/plans/",  "/ws/textures/",
                           "/ws/furniture/", "/ws/photos/", "/ws/drawings/", "/ws/layouts/"};
  ASSERT_TRUE(SaveSettingsToRegistry(settings_, environment_));

  const std::string k = kMirroredKey + "\\";
  const std::string database = kMirroredKey + "\\Database\\";
  const std::string directory = kMirroredKey + "\\Directory\\";
  const std::string executables = kMirroredKey + "\\Eseguibili\\";
  const std::string openGl = kMirroredKey + "\\OpenGL\\";
  // Values appear as corrected by the load: DirDati has its "/", the catalogue has replaced
  // DefaultCapitolati, and CoeffLuminanza 1.257 is rounded to 1.26. BackRGB comes from the fixed
  // colour, not the file's 1,1,1: 74/255 is 0.29 and 77/255 is 0.30.
  const std::map<std::string, std::string> expected = {
      {k + "Working", workingFolder().string() + "/"},
      {k + "Version", "v14.2"},
      {database + "DirDati", "/data/"},
      {database + "DirNetFile", "//server/net/"},
      {database + "DirPrivata", "/private/"},
      {database + "ConfCode", "Default"},
      {database + "NetDatabaseDriverName", "SQL SERVER"},
      {database + "SqlServerName", "db.local"},
      {database + "SqlDatabaseName", "Zo"},
      {database + "SqlOdbcDsn", "ZoNet"},
      {database + "SqlUserName", "zo"},
      {database + "SqlSchemaCacheDir", "/cache"},
      {database + "SqlOtherParams", "Encrypt=yes"},
      {database + "SqlPrompt", "2"},
      {directory + "Lds", "/lds/"},
      {directory + "PrintDir", "/ws/print/"},
      {directory + "TempDir", "/ws/tmp/"},
      {directory + "Symbols", "/ws/symbols/"},
      {directory + "Drawings", "/ws/plans/"},
      {directory + "Furnitures", "/ws/furniture/"},
      {directory + "Textures", "/ws/textures/"},
      {directory + "PhotoImages", "/ws/photos/"},
      {directory + "LayoutImages", "/ws/layouts/"},
      {directory + "DrawImages", "/ws/drawings/"},
      {executables + "TavrelListenerConfigDir", "//cache/engine/"},
      {executables + "TavrelSitoWeb", "\\\\web\\dop\\"},
      {executables + "DefaultCapitolati", "/catalogue/DB/Quenlux.mdb"},
      {executables + "DefaultTransfer", "C:\\Transfer\\"},
      {executables + "DefaultDirSecondaria", "/catalogue/"},
      {executables + "DefaultDirPrincipale", "/main/"},
      {executables + "DefaultStazione", "ST1"},
      {executables + "DefaultUtilizzatore", "U1"},
      {executables + "Lingua", "3"},
      {openGl + "LuceDiffusa", "12"},
      {openGl + "Luce1", "4"},
      {openGl + "Luce2", "5"},
      {openGl + "CoeffLuminanza", "1.26"},
      {openGl + "BackRGB", "0.29,0.29,0.30"},
  };
  // A map drops a repeated key silently; the count shows that no two entries above share one.
  ASSERT_EQ(expected.size(), 38u);
  // Nothing more: not the password, the connection type, "SqlDontCreate", the broker keys or the module flags.
  EXPECT_EQ(MirroredValues(), expected);

  // The password lives only in its own registry value, never in the mirror or the INI file.
  const std::string registry = ReadFile(TRegistryStore(TRegistryStore::DefaultFolder(), TRegistryScope::User).Path());
  // First and last position agree only when the text does not occur twice.
  EXPECT_EQ(registry.find("Secret9"), registry.rfind("Secret9"));
  // Install wrote the password into this file, so the load must have taken it out.
  EXPECT_EQ(ReadFile(mainIni()).find("Secret9"), std::string::npos);
}

// The locale's name becomes part of the test name, which shows the locale a failure belongs to.
INSTANTIATE_TEST_SUITE_P(UserLocales, SettingsMirror, ::testing::ValuesIn(test::kUserLocales), test::LocaleCaseName);

}  // namespace
}  // namespace zo
