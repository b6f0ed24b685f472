// The workstation record: written for the shared set-up, read into the
// settings, and the prompts when it is missing.

#include "WorkspaceFixture.h"
#include "app/modules/WorkstationConfiguration.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// Follows the workstation record from the settings file into CONFIGUR of the local database and
// from there into AppSettings(). Tests change the file or the table first, then call Load(), which
// starts the modules and the main form, or call the loading function directly to see its bare
// result. For the code DEFAULT with a main folder set, the row is written before it is read;
// otherwise it has to exist already. Column() reads the table over a connection of its own, so it
// shows what was really stored.
class WorkstationTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    MakeWorkspace();
  }
  // Starts, with the settings the main form reads, and loads the record.
  bool Load() {
    ProgramLog().Open(ProgramFolder(), "zo-configurator");  // each load's own trail
    // A second Load() in one test keeps the open chain and repeats only the main form's part. A
    // test that wants a complete new start resets chain_ first.
    if (!chain_) {
      if (Start() != TStartupResult::Ready) return false;
    }
    // StartMainForm() returns Ready even when the record is missing, so only the log line tells
    // that it was loaded.
    return Chain().StartMainForm() == TStartupResult::Ready && Logged("Workstation record loaded: " + AppSettings().ConfCode);
  }
  // The values of one column of CONFIGUR, by code.
  std::map<std::string, std::string> Column(const std::string& column) {
    TOdbcConnection connection(environment_, "check");
    connection.Connect("Driver=SQLite3;Database=" + LocalFile().string() + ";NoCreat=1;");
    TOdbcStatement statement(connection);
    // The column names contain blanks and need the double quotes; callers pass the bare name.
    statement.Execute("SELECT \"Codice configurazione\", \"" + column + "\" FROM CONFIGUR");
    std::map<std::string, std::string> values;
    while (statement.Fetch()) values[statement.Value(0).AsString()] = statement.Value(1).AsString();
    return values;
  }
  std::string Root() const { return Workspace().string() + "/"; }
};

TEST_F(WorkstationTest, TheSharedSetUpAppendsItsRowAndReadsItBack) {
  // With no row left, the load has to append one instead of editing.
  Sql(LocalFile(), {"DELETE FROM CONFIGUR"});
  SetIni("DefaultDirPrincipale", "/srv/zo", "Eseguibili");  // no closing separator
  ASSERT_TRUE(Load());
  EXPECT_TRUE(userInterface_.prompts.empty());
  // The missing separator is added: "/srv/zo" becomes "/srv/zo/Temp/".
  EXPECT_EQ(Column("Dir tmp"), (std::map<std::string, std::string>{{"DEFAULT", "/srv/zo/Temp/"}}));
  EXPECT_EQ(Column("Dir curve ESTERNI").at("DEFAULT"), "Tavrel");
  EXPECT_EQ(Column("Dir curve INTERNI").at("DEFAULT"), "ACCESS");
  EXPECT_EQ(Column("Descrizione").at("DEFAULT"), "Default");
  // This folder follows the workspace, not the main folder set above.
  EXPECT_EQ(Column("Dir database lavoro").at("DEFAULT"), Root() + "Data/");

  const TAppSettings& settings = AppSettings();
  EXPECT_EQ(settings.Workstation.DirTmp, "/srv/zo/Temp/");
  EXPECT_EQ(settings.Workstation.DirStampa, "/srv/zo/Out/");
  EXPECT_EQ(settings.Workstation.DirSimboliDxf, "/srv/zo/Symbols/");
  EXPECT_EQ(settings.Workstation.DirPiantineDxf, "/srv/zo/Drawings/");
  EXPECT_EQ(settings.Workstation.DirTextures, "/srv/zo/Textures/");
  EXPECT_EQ(settings.Workstation.DirArredi, "/srv/zo/Furnitures/");
  EXPECT_EQ(settings.DefaultComposizioni, "/srv/zo/Lds/");
}

TEST_F(WorkstationTest, ASecondWriteEditsTheSameRowAndKeepsTheCurveColumns) {
  ASSERT_TRUE(Load());
  // The curve columns are filled only when the row is appended, so 'mine' has to survive the
  // second load, while 'old' is replaced.
  Sql(LocalFile(), {"UPDATE CONFIGUR SET \"Dir curve INTERNI\" = 'mine', \"Dir tmp\" = 'old'"});
  ASSERT_TRUE(Load());
  EXPECT_EQ(Column("Dir curve INTERNI"), (std::map<std::string, std::string>{{"DEFAULT", "mine"}}));
  EXPECT_EQ(Column("Dir tmp").at("DEFAULT"), Root() + "Temp/");
}

TEST_F(WorkstationTest, WithoutAMainFolderNothingIsWrittenAndTheRowMustExist) {
  SetIni("DefaultDirPrincipale", "", "Eseguibili");
  // The mark shows that the load only read the row: a write would have replaced '/kept/'.
  Sql(LocalFile(), {"UPDATE CONFIGUR SET \"Dir tmp\" = '/kept/'"});
  ASSERT_TRUE(Load());
  EXPECT_EQ(AppSettings().Workstation.DirTmp, "/kept/");

  Sql(LocalFile(), {"DELETE FROM CONFIGUR"});
  // Without the reset, Load() would reuse the chain and skip the start.
  chain_.reset();
  EXPECT_FALSE(Load());
  EXPECT_TRUE(Column("Dir tmp").empty());
}

// A missing row: prompt 15200 from the search, then 703 from the main form,
// and the start goes on.
TEST_F(WorkstationTest, AnotherCodeWithoutItsRowPromptsAndTheStartGoesOn) {
  SetIni("ConfCode", "STATION7");
  ASSERT_EQ(Start(), TStartupResult::Ready);
  EXPECT_EQ(Chain().StartMainForm(), TStartupResult::Ready);
  const std::string caption = TextById(508) + "|";
  EXPECT_EQ(userInterface_.prompts, (std::vector<std::string>{caption + TextById(15200), caption + TextById(703)}));
  // A missing text would read "x15200" on both sides of the comparison above and still match;
  // these checks prove that the demo data has both texts.
  EXPECT_NE(TextById(15200).substr(0, 1), "x");
  EXPECT_NE(TextById(703).substr(0, 1), "x");
  EXPECT_EQ(AppSettings().Workstation.DirTmp, "");
}

TEST_F(WorkstationTest, AMissingColumnFailsTheLoadWithoutAPrompt) {
  Sql(LocalFile(), {"ALTER TABLE CONFIGUR DROP COLUMN \"Dir arredi\""});
  // Without a main folder no row is written, so the missing column is met by the read.
  SetIni("DefaultDirPrincipale", "", "Eseguibili");
  ASSERT_EQ(Start(), TStartupResult::Ready);
  // Called directly, because the main form would add its own prompt 703 on a failure.
  EXPECT_FALSE(LoadWorkstationConfiguration(Chain().Layer(), AppSettings()));
  EXPECT_TRUE(userInterface_.prompts.empty());
}

TEST_F(WorkstationTest, ATableThatCannotBeOpenedFailsTheLoad) {
  Sql(LocalFile(), {"DROP TABLE CONFIGUR"});
  ASSERT_EQ(Start(), TStartupResult::Ready);
  EXPECT_FALSE(LoadWorkstationConfiguration(Chain().Layer(), AppSettings()));
  EXPECT_TRUE(userInterface_.prompts.empty());
}

// The local database out of reach: the shared set-up's folders follow from
// the settings all the same, a workstation of its own has none.
TEST_F(WorkstationTest, WithoutTheLocalDatabaseOnlyTheSharedSetUpHasItsFolders) {
  // The file still exists, but no longer in the Private folder where the program looks for it.
  std::filesystem::rename(LocalFile(), Workspace() / "LvLoc.mdb");
  SetIni("DefaultDirPrincipale", "/srv/zo", "Eseguibili");
  ASSERT_EQ(Start(), TStartupResult::Ready);
  EXPECT_EQ(Chain().StartMainForm(), TStartupResult::Ready);
  // Prompt 15200 is absent: it belongs to a search that finds no row, and here no table could be
  // searched.
  EXPECT_EQ(userInterface_.prompts, std::vector<std::string>{TextById(508) + "|" + TextById(703)});
  EXPECT_EQ(AppSettings().Workstation.DirPiantineDxf, "/srv/zo/Drawings/");
  EXPECT_EQ(AppSettings().Workstation.DirTmp, "/srv/zo/Temp/");
  EXPECT_EQ(AppSettings().DefaultComposizioni, "/srv/zo/Lds/");
  EXPECT_TRUE(Logged("Workstation record not loaded: the folders of the shared set-up are used"));

  // The first load has filled the folders; they are cleared so that the last check cannot see old
  // values.
  AppSettings().Workstation = TWorkstationFolders();
  AppSettings().ConfCode = "STATION7";
  EXPECT_FALSE(LoadWorkstationConfiguration(Chain().Layer(), AppSettings()));
  EXPECT_EQ(AppSettings().Workstation.DirPiantineDxf, "");
}

}  // namespace
}  // namespace zo
