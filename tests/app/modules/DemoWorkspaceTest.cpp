// The demo workspace as its builder makes it: the settings name the files it
// holds, every table has its catalogue row and its key columns exist, and
// every text has all five languages.

#include <stdlib.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WorkspaceFixture.h"
#include "app/data/TextCase.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Builds a demo workspace before each fixture test and checks it from the outside, by reading its
// settings file, databases, family descriptor and pictures. Rows runs a query on one database file
// and returns text, which the tests compare across sources: settings against files, catalogue rows
// against tables, and the descriptor's numbers and values against the texts and descriptions. Two
// tests use no fixture: one checks what the builder refuses and leaves behind, the other how the
// items of a server connection are parsed.
class DemoWorkspaceTest : public test::WorkspaceFixture {
 protected:
  // The override hides the base version, so without the explicit call the fixture's own
  // preparation would be skipped. It has to come before the workspace is made.
  void SetUp() override {
    WorkspaceFixture::SetUp();
    MakeWorkspace();
  }
  // Opens a connection of its own for each query and drops it on return, so no handle on the file
  // is left. NoCreat keeps the SQLite driver from making an empty database where the file is
  // missing. Every value comes back as text, so callers compare strings even for numbers.
  std::vector<std::vector<std::string>> Rows(const fs::path& database, const std::string& query) {
    TOdbcConnection connection(environment_, "check");
    connection.Connect("Driver=SQLite3;Database=" + database.string() + ";NoCreat=1;");
    TOdbcStatement statement(connection);
    statement.Execute(query);
    std::vector<std::vector<std::string>> rows;
    while (statement.Fetch()) {
      std::vector<std::string> row;
      for (const TVariant& value : statement.Row()) row.push_back(value.AsString());
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<fs::path> Databases() const {
    return {NetworkFile(), LocalFile(), Workspace() / "Data" / "TavrelU.mdb"};
  }
};

TEST_F(DemoWorkspaceTest, TheSettingsNameTheFilesOfTheWorkspace) {
  const TIniFile ini(Workspace() / "Qx_Conf.ini");
  // The slash at the end is part of the expected value: folders in the settings are joined to file
  // names by plain concatenation, as in the loop below.
  const std::string root = Workspace().string() + "/";
  EXPECT_EQ(ini.ReadString("Database", "NetDatabaseDriverName", ""), "ACCESS");
  EXPECT_EQ(ini.ReadString("Database", "ConfCode", ""), "DEFAULT");
  EXPECT_EQ(ini.ReadString("Eseguibili", "DefaultDirPrincipale", ""), root);
  const std::string data = ini.ReadString("Database", "DirDati", "");
  const std::string privateFolder = ini.ReadString("Database", "DirPrivata", "");
  for (const std::string& file : {data + "Tavrel.mdb", data + "TavrelU.mdb", privateFolder + "LvLoc.mdb",
                                  ini.ReadString("Eseguibili", "DefaultCapitolati", "")})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  // The login the start-up uses is a user of the demo.
  EXPECT_EQ(Rows(NetworkFile(), "SELECT Utente, Password FROM UTENTI WHERE Diritti > 0"),
            (std::vector<std::vector<std::string>>{{ini.ReadString("Tavrel", "Login", "Tavrel"),
                                                     ini.ReadString("Tavrel", "Password", "8461")}}));
  // The workspace made by SetUp is no longer empty, so building into it again must be refused.
  EXPECT_THROW(CreateDemoWorkspace(Workspace(), std::nullopt), std::runtime_error);
}

TEST(DemoWorkspaceFolder, AFolderWithFilesIsRefusedAndAFailedBuildLeavesNothing) {
  test::TempFolder folder;
  const fs::path user = folder.path() / "user";
  fs::create_directories(user);
  std::ofstream(user / "notes.txt") << "mine";
  EXPECT_THROW(CreateDemoWorkspace(user, std::nullopt), std::runtime_error);
  // The refusal must neither add files nor remove the user's own, so the one note is all there is.
  EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);

  // A folder the SQL cannot be read from fails midway: the empty folder given stays empty.
  const fs::path empty = folder.path() / "empty";
  fs::create_directories(empty);
  setenv("ZO_DEMO_SQL_DIR", (folder.path() / "no-sql").c_str(), 1);
  EXPECT_THROW(CreateDemoWorkspace(empty, std::nullopt), std::runtime_error);
  // The target did not exist before, so here the folder itself must be gone after the failure,
  // while the empty folder given above has to remain.
  EXPECT_THROW(CreateDemoWorkspace(folder.path() / "new", std::nullopt), std::runtime_error);
  // Unset before the final checks so that later tests in this process find the SQL again. The
  // lines above use EXPECT and not ASSERT, so a failed comparison still reaches this one.
  unsetenv("ZO_DEMO_SQL_DIR");
  EXPECT_TRUE(fs::is_empty(empty));
  EXPECT_FALSE(fs::exists(folder.path() / "new"));
}

// The table layer refuses a table without its catalogue row, and a key of
// columns the table lacks would fail every search.
TEST_F(DemoWorkspaceTest, EveryTableHasItsCatalogueRowAndItsKeyColumns) {
  std::map<std::string, std::string> keys;
  // The names are taken as the catalogue spells them but looked up in capitals below, so a row
  // written in lower case would count as missing.
  for (const auto& row : Rows(NetworkFile(), "SELECT TAB_Tabella, TAB_Primary FROM DB_TABLES")) keys[row[0]] = row[1];
  std::set<std::string> tables;
  for (const fs::path& database : Databases()) {
    // The name filter leaves out SQLite's internal tables, such as sqlite_sequence.
    for (const auto& row : Rows(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
      const std::string table = UpperCase(row[0]);
      tables.insert(table);
      // Fatal, because keys[table] below would otherwise insert an empty row for the missing
      // table.
      ASSERT_EQ(keys.count(table), 1u) << table << " has no catalogue row";
      std::set<std::string> columns;
      // In the result of table_info, field 0 is the column's position and field 1 its name.
      for (const auto& column : Rows(database, "PRAGMA table_info(\"" + row[0] + "\")")) columns.insert(UpperCase(column[1]));
      std::string key = keys[table];
      // Walks the names between semicolons. For "ID;LANG" the passes cover 0 to 2 and 3 to 7, then
      // from is 8 and the loop ends. An empty key or a trailing semicolon yields an empty name,
      // which fails as no column has it.
      for (std::size_t from = 0; from <= key.size();) {
        const std::size_t to = std::min(key.find(';', from), key.size());
        EXPECT_EQ(columns.count(UpperCase(key.substr(from, to - from))), 1u) << table << ": " << key;
        from = to + 1;
      }
    }
  }
  // The reverse check: the catalogue is read from the network database alone, but its tables may
  // lie in any of the three files.
  for (const auto& [table, key] : keys) EXPECT_EQ(tables.count(table), 1u) << "catalogue row without table: " << table;
}

TEST_F(DemoWorkspaceTest, EveryTextHasAllFiveLanguages) {
  const auto texts = Rows(NetworkFile(), "SELECT Id, Testi0, Testi1, Testi2, Testi3, Testi4 FROM A2_TRAD"
                                         " UNION ALL SELECT Id, Testi0, Testi1, Testi2, Testi3, Testi4 FROM A2_TRAU");
  // Without a lower bound, an empty result would pass the loop below unnoticed.
  ASSERT_GT(texts.size(), 200u);
  std::set<std::string> numbers;
  for (const auto& row : texts) {
    numbers.insert(row[0]);
    if (row[0] == "800") continue;  // the caption of the bare panels is empty in every language
    // Field 0 is the Id, so fields 1 to 5 hold Testi0 to Testi4; the message subtracts one to name
    // the column.
    for (std::size_t language = 1; language <= 5; ++language)
      EXPECT_NE(row[language], "") << "text " << row[0] << " language " << language - 1;
  }
  // The texts the start-up itself shows.
  for (const char* number : {"508", "621", "703", "711", "15200", "15201", "15228", "204143"})
    EXPECT_EQ(numbers.count(number), 1u) << number;
}

// What the family's descriptor names must be in the catalogue: a text for
// every caption number, five descriptions for every value of a group, list
// or structure attribute, and a picture for every line.
TEST_F(DemoWorkspaceTest, EveryCaptionValueAndLineOfTheFamilyIsInTheCatalogue) {
  std::set<std::string> texts;
  for (const auto& row : Rows(NetworkFile(), "SELECT Id FROM A2_TRAD")) texts.insert(row[0]);
  std::map<std::string, std::vector<std::string>> bodies;
  for (const auto& row : Rows(NetworkFile(), "SELECT Corpo, \"Descrizione italiano\", \"Descrizione inglese\","
                                             " \"Descrizione tedesco\", \"Descrizione francese\","
                                             " \"Descrizione spagnolo\" FROM CORPI"))
    bodies[UpperCase(row[0])] = {row.begin() + 1, row.end()};

  std::ifstream descriptor(Workspace() / "Lds" / "ZO.lds");
  std::string name, kind, values, line;
  int captions = 0, described = 0;
  bool inAttribute = false;
  // Judges an attribute once its END is reached, from the name, type and values gathered on the
  // way. Types other than these three are passed over.
  const auto attributeEnds = [&] {
    if (kind != "GERARCHIA_START" && kind != "STRUTTURA" && kind != "LISTINO") return;
    std::istringstream words(values);
    for (std::string value; words >> value;) {
      // This value needs no description and is left out of the count.
      if (value == "NESSUNO") continue;
      ++described;
      // The keys of bodies are in capitals while the value is taken as written, so a value in
      // lower case in the descriptor is not found.
      const auto body = bodies.find(value);
      // A fatal failure leaves only this lambda; the scan of the descriptor goes on with the next
      // attribute.
      ASSERT_NE(body, bodies.end()) << name << " " << value;
      for (const std::string& text : body->second) EXPECT_NE(text, "") << name << " " << value;
      if (name == "LINEA") {
        std::ifstream picture(Workspace() / "Drawings" / "LINEA" / (value + ".jpg"), std::ios::binary);
        char magic[2] = {};
        picture.read(magic, 2);
        // A JPEG begins with the bytes FF D8. If the picture is missing, magic keeps its zeros and
        // the check fails as well.
        EXPECT_EQ(std::string(magic, 2), "\xFF\xD8") << "the JPEG picture of " << value;
      }
    }
  };
  while (std::getline(descriptor, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    // An attribute section opens in the first column; a photometry's ATTRIB line is indented.
    if (line.rfind("ATTRIB", 0) == 0) {
      inAttribute = true;
      // Cleared so that an attribute lacking one of these lines does not inherit it from the one
      // before.
      name = kind = values = "";
    }
    if (word == "NAME") words >> name;
    if (word == "TYPE") words >> kind;
    if (word == "VALUES") std::getline(words, values);
    // An END that closes some other block is ignored, because only an ATTRIB line sets the flag.
    if (word == "END" && inAttribute) {
      attributeEnds();
      inAttribute = false;
    }
    if (word == "TDESCRIPTION") {
      std::string number;
      words >> number;
      ++captions;
      EXPECT_EQ(texts.count(number), 1u) << "caption " << number;
    }
  }
  // The two minimums catch a descriptor that is missing or no longer matches these keywords, which
  // would otherwise pass with nothing checked.
  EXPECT_GT(captions, 40);
  EXPECT_GT(described, 25);
}

TEST(DemoServer, TheConnectionItemsOfTheServer) {
  const auto server = TDemoServer::Parse("Server=db.local;Port=5433;Database=zo;UID=me;PWD=a=b");
  ASSERT_TRUE(server.has_value());
  EXPECT_EQ(server->Item("Server"), "db.local");
  EXPECT_EQ(server->Item("Port"), "5433");
  // Only the first equals sign separates key and value, so a password may contain more of them.
  EXPECT_EQ(server->Item("PWD"), "a=b");
  EXPECT_EQ(server->Item("Other"), "");
  // Server and Database must both be there and not empty, and one item without an equals sign
  // spoils the whole text.
  for (const char* refused : {"", "Server=x", "Database=zo", "Server=x;Database=zo;junk", "Server=;Database=zo"})
    EXPECT_FALSE(TDemoServer::Parse(refused).has_value()) << refused;
}

}  // namespace
}  // namespace zo
