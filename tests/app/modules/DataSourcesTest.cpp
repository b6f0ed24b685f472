// The data sources written into the user's ODBC file, per engine: the
// definition lines, what is never written, and the sections of others kept.

#include <gtest/gtest.h>
#include <odbcinst.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "app/RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/modules/Hdbc.h"
#include "app/modules/OEAdministrator.h"
#include "app/modules/OdbcDataSources.h"
#include "platform/OdbcEnvironment.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using Sections = std::map<std::string, std::vector<std::string>>;

// Runs CreateDatabaseDsn on an odbc.ini in a temporary folder and checks what it leaves: the
// sections of the file, the fields of the connection and the messages to the user. SetUp points
// ODBCINI at that file; a test then fills settings_, calls CreateNet and reads the result back,
// through ReadIni for sections, as raw bytes where layout matters, or through unixODBC's installer
// library where its cache matters. One parameterised body covers the engines, and separate tests
// cover refusals, foreign sections, the home folder and the extra items.
class DataSourcesTest : public ::testing::Test {
 protected:
  // The overwrite flag 1 replaces a path that the shell or an earlier test left in ODBCINI, so the
  // tests write to their own file. DirDati ends in a slash because the file name is expected right
  // behind it, as in "/data/Tavrel.mdb".
  void SetUp() override {
    setenv("ODBCINI", Ini().c_str(), 1);
    ProgramLog().Open(folder_.path(), "dsn");
    settings_.DirDati = "/data/";
  }
  // The folder still exists here: gtest destroys the fixture, and folder_ with it, only after
  // TearDown has returned.
  void TearDown() override { ProgramLog().Open(folder_.path(), "closed"); }

  fs::path Ini() const { return folder_.path() / "odbc.ini"; }

  // The sections of the ODBC file with their lines, blank lines left out.
  Sections ReadIni() const {
    // A file that does not exist yields an empty map, because the stream fails to open and the
    // loop never runs. The "not written" cases rely on this.
    Sections sections;
    std::ifstream in(Ini());
    std::string section;
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      if (line.front() == '[') {
        // For "[R8ONet]" the bracket is found at 7, so six characters from position 1 give
        // "R8ONet".
        section = line.substr(1, line.find(']') - 1);
        // Naming the entry creates it, so a header without any lines still counts as a section.
        sections[section];
      } else {
        // Lines before the first header land under the empty name, and a header that occurs twice
        // gathers its lines in one entry, where a duplicate shows up as extra lines.
        sections[section].push_back(line);
      }
    }
    return sections;
  }

  bool CreateNet() { return CreateDatabaseDsn(administrator_, connection_, settings_); }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The connection is constructed from environment_, which must therefore stand before
  // it, and the folder outlives them all.
  test::TempFolder folder_;
  test::RecordingUserInterface userInterface_;
  TOdbcEnvironment environment_;
  THdbc connection_{environment_, "LvHdbcNet"};
  TOEAdministrator administrator_;
  TAppSettings settings_;
};

struct EngineCase {
  // Becomes the suffix of the test's name, so it must be unique and hold no blanks or punctuation.
  const char* name;
  const char* engine;
  const char* connectionType;
  const char* dontCreate;
  // When false, lines stays empty and the section must be absent, although CreateNet still
  // succeeds.
  bool written;
  std::vector<std::string> lines;  // of section R8ONet
  // The engine in capitals, whatever its spelling in the settings: "PostgreSQL" is expected as
  // "POSTGRESQL". It is checked even when nothing is written.
  const char* connectionDriver;
};

// gtest finds this through the namespace of EngineCase; without it a failure would show the bytes
// of the struct instead of the name.
void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.name; }

class EngineDsnTest : public DataSourcesTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineDsnTest, TheNetworkDataSourceOfTheEngine) {
  const EngineCase& c = GetParam();
  settings_.NetDatabaseDriverName = c.engine;
  settings_.SqlServerName = "host";
  settings_.SqlDatabaseName = "zo";
  settings_.SqlConnectionType = c.connectionType;
  settings_.SqlDontCreate = c.dontCreate;
  ASSERT_TRUE(CreateNet());
  // A definition skipped because of DONTCREATE is a success too, so it must not produce a message.
  EXPECT_TRUE(userInterface_.messages.empty());
  EXPECT_EQ(settings_.SqlOdbcDsn, "R8ONet");
  const Sections sections = ReadIni();
  if (c.written) {
    ASSERT_EQ(sections.count("R8ONet"), 1u);
    // Compares whole vectors, so the order of the keys counts and an extra line fails.
    EXPECT_EQ(sections.at("R8ONet"), c.lines);
  } else {
    EXPECT_EQ(sections.count("R8ONet"), 0u);
  }
  EXPECT_EQ(connection_.DataSourceName, "R8ONet");
  EXPECT_EQ(connection_.Driver, c.connectionDriver);
}

// The server and database names are set in every case, yet the ACCESS rows expect only the file
// path, built from DirDati. The DONTCREATE rows show that the value is honoured for ACCESS and SQL
// SERVER, has no effect on SQL NATIVE CLIENT, and does not count in lower case.
INSTANTIATE_TEST_SUITE_P(
    Engines, EngineDsnTest,
    ::testing::Values(
        EngineCase{"Access", "ACCESS", "", "", true,
                   {"Driver=SQLite3", "Database=/data/Tavrel.mdb", "NoCreat=1", "Timeout=5000"}, "ACCESS"},
        EngineCase{"SqlServerLowerCaseWindows", "sql server", "Windows", "", true,
                   {"Driver=FreeTDS", "Description=R8 SQL Server DSN", "Server=host", "Database=zo",
                    "Trusted_Connection=Yes"},
                   "SQL SERVER"},
        EngineCase{"SqlServerNoType", "SQL SERVER", "", "", true,
                   {"Driver=FreeTDS", "Description=R8 SQL Server DSN", "Server=host", "Database=zo",
                    "Trusted_Connection=No"},
                   "SQL SERVER"},
        EngineCase{"NativeClientIgnoresDontCreate", "SQL NATIVE CLIENT", "", "DONTCREATE", true,
                   {"Driver=FreeTDS", "Description=R8 Native Client SQL Server DSN", "Server=host", "Database=zo",
                    "Trusted_Connection=No"},
                   "SQL NATIVE CLIENT"},
        EngineCase{"PostgreSql", "PostgreSQL", "", "", true,
                   {"Driver=PostgreSQL Unicode", "Description=R8 PostgreSQL DSN", "Servername=host", "Database=zo",
                    "BoolsAsChar=0"},
                   "POSTGRESQL"},
        EngineCase{"AccessDontCreate", "ACCESS", "", "DONTCREATE", false, {}, "ACCESS"},
        EngineCase{"SqlServerDontCreate", "SQL SERVER", "", "DONTCREATE", false, {}, "SQL SERVER"},
        EngineCase{"DontCreateIsExact", "ACCESS", "", "dontcreate", true,
                   {"Driver=SQLite3", "Database=/data/Tavrel.mdb", "NoCreat=1", "Timeout=5000"}, "ACCESS"}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

// The refusal names the settings file and what in it is missing or wrong:
// before, a file of garbage or one without [Database] left the user guessing.
TEST_F(DataSourcesTest, AnUnknownEngineIsRefusedWithoutTouchingTheConnection) {
  // Marker values: if any of the refusals below changed the connection, the checks after the loop
  // would no longer find them.
  connection_.DataSourceName = "Before";
  connection_.Driver = "BEFORE";
  const fs::path settingsFile = folder_.path() / "Qx_Conf.ini";
  settings_.MainIniFile = settingsFile.string();
  const std::string missing = settingsFile.string() + ": the key NetDatabaseDriverName of section [Database] is missing";
  const auto unknown = [&](const std::string& value) {
    return settingsFile.string() + ": NetDatabaseDriverName=" + value +
           " of section [Database] is none of ACCESS, SQL SERVER, SQL NATIVE CLIENT, POSTGRESQL";
  };
  struct TCase {
    const char* file;
    const char* engine;  // as the settings loader reads it
    std::string detail;
  };
  // The engine is set by hand, as no loader runs here. Three files lack the key and expect "is
  // missing"; the last has the key with an empty value, which is reported as a wrong value and not
  // as a missing one.
  const TCase cases[] = {
      {"\x89PNG\r\n\x1a garbage\n", "STANDARD", missing},
      {"[Interfaccia]\nTavrelSkin=1\n", "STANDARD", missing},
      {"[Database]\nDirDati=/data/\n", "STANDARD", missing},
      {"[Database]\nNetDatabaseDriverName=ORACLE\n", "ORACLE", unknown("ORACLE")},
      {"[Database]\nNetDatabaseDriverName=\n", "", unknown("")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before CreateNet runs.
    std::ofstream(settingsFile, std::ios::binary | std::ios::trunc) << c.file;
    // The check below compares the whole list, so a message left from the previous case would fail
    // it.
    userInterface_.messages.clear();
    settings_.NetDatabaseDriverName = c.engine;
    EXPECT_FALSE(CreateNet());
    EXPECT_EQ(userInterface_.messages, std::vector<std::string>{"Unknown database engine/driver\n" + c.detail});
  }
  EXPECT_EQ(connection_.DataSourceName, "Before");
  EXPECT_EQ(connection_.Driver, "BEFORE");
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(DataSourcesTest, OtherSectionsOfTheFileAreKeptAndOurOwnReplaced) {
  // Our old section stands between two foreign ones, so both the text before it and the text after
  // it are put to the test.
  std::ofstream(Ini()) << "[Mine]\nDriver=PostgreSQL Unicode\nServername=elsewhere\n\n"
                          "[R8ONet]\nDriver=FreeTDS\nStale=1\n\n[Other]\nDriver=SQLite3\nDatabase=/x.db\n";
  settings_.NetDatabaseDriverName = "ACCESS";
  ASSERT_TRUE(CreateNet());
  const Sections sections = ReadIni();
  EXPECT_EQ(sections.at("Mine"), (std::vector<std::string>{"Driver=PostgreSQL Unicode", "Servername=elsewhere"}));
  EXPECT_EQ(sections.at("Other"), (std::vector<std::string>{"Driver=SQLite3", "Database=/x.db"}));
  EXPECT_EQ(sections.at("R8ONet").front(), "Driver=SQLite3");
  // The old section is replaced, not merged: a key that the new definition lacks must disappear.
  EXPECT_EQ(std::count(sections.at("R8ONet").begin(), sections.at("R8ONet").end(), "Stale=1"), 0);
}

TEST_F(DataSourcesTest, EveryByteOutsideOurSectionStaysAsTheUserWroteIt) {
  // Comments, blanks around "=", keys with spaces and a Latin-1 comment are the user's.
  const std::string before = "# my data sources, caf\xE9\n[Mine]\n; the shop's server\nKey With Space = value\n"
                             "Driver=PostgreSQL Unicode\n\n[R8ONet]\n; ours, rewritten at every start\n"
                             "Driver=FreeTDS\nStale=1\n\n[Other]\nDriver = SQLite3\n";
  // Only the key lines of our section differ from the text before. The comment inside it and the
  // blank line that ends it stay, and the new keys follow the comment.
  const std::string after = "# my data sources, caf\xE9\n[Mine]\n; the shop's server\nKey With Space = value\n"
                            "Driver=PostgreSQL Unicode\n\n[R8ONet]\n; ours, rewritten at every start\n"
                            "Driver=SQLite3\nDatabase=/srv/dati/citt\xC3\xA0/Tavrel.mdb\nNoCreat=1\nTimeout=5000\n\n"
                            "[Other]\nDriver = SQLite3\n";
  std::ofstream(Ini(), std::ios::binary) << before;
  settings_.NetDatabaseDriverName = "ACCESS";
  settings_.DirDati = "/srv/dati/città/";  // the driver takes the path as UTF-8 bytes
  ASSERT_TRUE(CreateNet());
  std::ostringstream text;
  // Read as raw bytes, since ReadIni drops blank lines and would hide a change in the layout.
  text << std::ifstream(Ini(), std::ios::binary).rdbuf();
  EXPECT_EQ(text.str(), after);
}

// unixODBC remembers what it read of its files; a data source defined again
// in the same run, in the same file or after ODBCINI changed, must be read anew.
TEST_F(DataSourcesTest, ADataSourceDefinedAgainIsReadAnewByTheDriverManager) {
  // Asks unixODBC and not the file, so a stale cached value would show. The default is empty, so a
  // key that is not found fails the comparison.
  const auto driverRead = [] {
    char driver[256] = "";
    SQLGetPrivateProfileString("R8ONet", "Driver", "", driver, sizeof driver, "odbc.ini");
    return std::string(driver);
  };
  settings_.NetDatabaseDriverName = "ACCESS";
  ASSERT_TRUE(CreateNet());
  EXPECT_EQ(driverRead(), "SQLite3");
  settings_.NetDatabaseDriverName = "POSTGRESQL";
  ASSERT_TRUE(CreateNet());
  EXPECT_EQ(driverRead(), "PostgreSQL Unicode");

  // A second file holding the same data source name: the value remembered from the first one,
  // "PostgreSQL Unicode", must not be returned.
  test::TempFolder other;
  setenv("ODBCINI", (other.path() / "odbc.ini").c_str(), 1);
  settings_.NetDatabaseDriverName = "ACCESS";
  ASSERT_TRUE(CreateNet());
  EXPECT_EQ(driverRead(), "SQLite3");
}

// Without ODBCINI the data sources go to .odbc.ini in $HOME, which is where
// "~/.odbc.ini" points, not to the account's home that unixODBC would take;
// the driver manager then reads them from there.
TEST_F(DataSourcesTest, WithoutOdbciniTheDataSourcesGoToTheHomeFolder) {
  // Declared before the two variables, so that these are destroyed first and HOME no longer needs
  // the folder when it is deleted.
  const test::TempFolder home;
  const test::ScopedEnv homeVariable("HOME", home.path().c_str());
  const test::ScopedEnv odbcIni("ODBCINI", nullptr);
  settings_.NetDatabaseDriverName = "ACCESS";
  ASSERT_TRUE(CreateNet());
  const fs::path file = home.path() / ".odbc.ini";
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  // Position 0 means that the new file begins with our header, with no blank line ahead of it.
  EXPECT_EQ(text.str().find("[R8ONet]"), 0u) << file;
  // Creating the data source is expected to set ODBCINI itself. The assertion stops the test on
  // null, which the string comparison below could not take.
  ASSERT_NE(std::getenv("ODBCINI"), nullptr);
  EXPECT_EQ(std::getenv("ODBCINI"), file.string());
  char driver[256] = "";
  SQLGetPrivateProfileString("R8ONet", "Driver", "", driver, sizeof driver, "odbc.ini");
  EXPECT_STREQ(driver, "SQLite3");
}

// The extra items may add keys to our section and nothing else: no line
// breaks, no section headers, no password.
TEST_F(DataSourcesTest, ExtraItemsCannotReachBeyondTheirOwnKey) {
  settings_.NetDatabaseDriverName = "POSTGRESQL";
  settings_.SqlOdbcDsn = "ZoNet";
  settings_.SqlUserName = "zo";
  settings_.SqlPassword = "se;cret";
  // Split at the semicolons this gives seven items, of which two survive: "Port=5433", and
  // "SSLmode = require" without its blanks. The password keys, the bracketed key, the item with
  // line breaks and the one without an equals sign are dropped.
  settings_.SqlOtherParams = "Port=5433; SSLmode = require ;PWD=other;[Evil]=1;A=1\n[Evil]\nB=2;NoEquals;Password=x";
  ASSERT_TRUE(CreateNet());
  const Sections sections = ReadIni();
  EXPECT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections.at("ZoNet"),
            (std::vector<std::string>{"Driver=PostgreSQL Unicode", "Description=R8 PostgreSQL DSN", "Servername=",
                                      "Database=", "BoolsAsChar=0", "Port=5433", "SSLmode=require"}));
  std::ostringstream text;
  text << std::ifstream(Ini()).rdbuf();
  // Looks for the tail of the password, which would also betray one that was cut at its semicolon.
  EXPECT_EQ(text.str().find("cret"), std::string::npos);
  EXPECT_EQ(text.str().find("other"), std::string::npos);
  // The password goes to the driver when connecting.
  EXPECT_EQ(connection_.ConnectionString(), "DSN=ZoNet;UID=zo;PWD={se;cret};");
}

TEST_F(DataSourcesTest, ADataSourceNameThatWouldOpenAnotherSectionIsRefused) {
  std::ofstream(Ini()) << "[Other]\nDriver=SQLite3\n";
  settings_.NetDatabaseDriverName = "ACCESS";
  // Each name holds a line break, a bracket or an equals sign, which the file's syntax would read
  // as something other than a plain section name.
  for (const char* name : {"Net]\n[Other", "Net\nDriver=x", "[Net]", "Net=1"}) {
    userInterface_.messages.clear();
    settings_.SqlOdbcDsn = name;
    EXPECT_FALSE(CreateNet()) << name;
    EXPECT_EQ(userInterface_.messages, std::vector<std::string>{"Errore nella creazione DSN MsAccess"});
  }
  // Neither a section of ours nor a changed line may remain after the four refusals.
  EXPECT_EQ(ReadIni(), (Sections{{"Other", {"Driver=SQLite3"}}}));
}

TEST_F(DataSourcesTest, TheDelimitedItemsStopAtTheFirstEmptyOne) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // Blanks around an item are trimmed. In "a=1;;b=2" the empty item in the middle ends the list,
  // so b=2 is lost, and a leading semicolon yields nothing at all.
  for (const Case& c : {Case{"", {}}, Case{"a=1", {"a=1"}}, Case{" a=1 ; b=2 ", {"a=1", "b=2"}},
                        Case{"a=1;;b=2", {"a=1"}}, Case{";a=1", {}}, Case{"a=1;", {"a=1"}}}) {
    // The entry already present shows that items are appended and the vector is not cleared first.
    std::vector<std::string> items = {"kept"};
    AddDelimitedItems(items, c.text);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(items, expected) << c.text;
  }
}

}  // namespace
}  // namespace zo
