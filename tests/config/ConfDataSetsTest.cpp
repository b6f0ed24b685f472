// The data-set built-ins as rules use them: a SELECT on the network
// database opened into a slot, then walked, searched, edited and posted.
// Built twice: on SQLite here and on PostgreSQL in postgres/.

#include <fstream>
#include <string>
#include <vector>

#include "ConfSetsFixture.h"
#include "TempFolder.h"
#include "config/ConfBuiltins.h"
#include "config/DMConf.h"

namespace zo::test {
namespace {

// Runs rule texts through the Lisp core of a configuration object and compares their printed
// values with expected strings. SetUp starts a database on the engine chosen at build time, fills
// LAMPS with three rows and collects the core's warnings. Each test opens the tables, closes the
// slots, then sends its calls in order. The calls share one conf, so the slot, row and edit state
// one call leaves behind is what the next one meets.
class ConfDataSetsTest : public ::testing::Test, public TDataWorld {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so no database is started and the test body does not run.
    if (ZO_TEST_ENGINE == TEngine::PostgreSQL && !TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
    Start(ZO_TEST_ENGINE);
    CreateConfTables(*this);
    // The expected values below depend on these rows. Two are LED, so a family filter gives 2 rows
    // and Watts tells them apart; 900.5 and 2000.25 are exact in binary and print back unchanged.
    Admin("CREATE TABLE LAMPS (Code VARCHAR(20) PRIMARY KEY, Family VARCHAR(10), Watts INTEGER,"
          " Flux DOUBLE PRECISION)");
    Admin("INSERT INTO LAMPS VALUES ('L1', 'HALO', 50, 900.5), ('L2', 'LED', 20, 2000.25), ('L3', 'LED', 30, 3100)");
    conf.Lisp().SetWarningProcedure([this](const std::string& line) { warnings.push_back(line); });
  }
  // The schema folder is set outside the fixture's members, so it is emptied here. The test of
  // failing calls expects no folder whichever test ran before it.
  ~ConfDataSetsTest() override { SetConfSchemaFolder(""); }

  // Values are compared as printed text: a string keeps its quotes, so an empty field is "\"\""
  // and differs from "nil".
  std::string Eval(const std::string& text) { return TLvCell::PrintString(conf.Lisp().EvalText(text, false)); }

  struct Case {
    const char* text;
    const char* result;
  };
  // Order matters, because a case may rely on the state left by the one before. A mismatch is
  // reported with its rule text and the later cases still run.
  void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  }

  TDMConf conf;
  std::vector<std::string> warnings;
};

// Follows slot 3 through one session. Locate goes back from L3 to L2, so it does not search only
// forward. Writing a field answers the value it replaces: Watts gives 30 while 99 goes in, and 99
// is read after the post. The appended L9 has no Watts, which reads as 0, and the cancel brings
// that 0 back after 1 was written. L9 raises the count to 4, yet the reopened SELECT counts 3: the
// posted row stays in the slot's set and is not in LAMPS.
TEST_F(ConfDataSetsTest, AWalkOpensNavigatesLocatesEditsAndPosts) {
  ASSERT_TRUE(conf.OpenTables(layer));
  Eval("(LVLQ_CloseAll)");
  ExpectAll({
      {"(LVLQ_OpenQuery 3 \"ZUZEZOV\" 1 \"SELECT Code, Family, Watts, Flux FROM LAMPS ORDER BY Code\")", "T"},
      {"(LVLQ_RecordCount 3)", "3"},
      {"(LVLQ_Field 3 \"Code\")", "\"L1\""},
      {"(LVLQ_Bof 3)", "T"},
      {"(LVLQ_Next 3)", "T"},
      {"(list (LVLQ_Field 3 \"code\") (LVLQ_Field 3 \"Watts\") (LVLQ_Field 3 \"Flux\"))", "(\"L2\" 20 2000.25)"},
      {"(LVLQ_Last 3)", "T"},
      {"(LVLQ_Field 3 \"Code\")", "\"L3\""},
      {"(progn (LVLQ_Next 3) (LVLQ_Eof 3))", "T"},
      {"(LVLQ_Prior 3)", "T"},
      // Two key fields, names in any case, values in any case and partial.
      {"(LVLQ_Locate 3 \"family;WATTS\" \"led\" 20)", "T"},
      {"(LVLQ_Field 3 \"Code\")", "\"L2\""},
      {"(LVLQ_Locate 3 \"Code\" \"l3\")", "T"},
      {"(LVLQ_Field 3 \"Code\")", "\"L3\""},
      // Not found: nil, and the current row stays.
      {"(LVLQ_Locate 3 \"Family\" \"NEON\")", "nil"},
      {"(LVLQ_Field 3 \"Code\")", "\"L3\""},
      {"(LVLQ_Locate 3 \"Nofield\" \"x\")", "nil"},
      // Written only while the row is being changed; the old value comes back.
      {"(LVLQ_Field 3 \"Watts\" 99)", "30"},
      {"(LVLQ_Field 3 \"Watts\")", "30"},
      {"(LVLQ_Edit 3)", "T"},
      {"(LVLQ_Field 3 \"Watts\" 99)", "30"},
      {"(LVLQ_Field 3 \"Family\" \"OLED\")", "\"LED\""},
      {"(LVLQ_Post 3)", "T"},
      {"(list (LVLQ_Field 3 \"Watts\") (LVLQ_Field 3 \"Family\"))", "(99 \"OLED\")"},
      {"(LVLQ_Append 3)", "T"},
      {"(LVLQ_Field 3 \"Code\" \"L9\")", "\"\""},
      {"(LVLQ_Post 3)", "T"},
      {"(LVLQ_RecordCount 3)", "4"},
      {"(LVLQ_Edit 3)", "T"},
      {"(LVLQ_Field 3 \"Watts\" 1)", "0"},
      {"(LVLQ_Cancel 3)", "T"},
      {"(LVLQ_Field 3 \"Watts\")", "0"},
      {"(LVLQ_Field 3 \"Nofield\")", "nil"},
      // A slot keeps the database of its first query.
      {"(LVLQ_OpenQuery 3 \"FOTOLOC\" 1 \"SELECT Code FROM LAMPS\")", "T"},
      {"(LVLQ_RecordCount 3)", "3"},
      {"(LVLQ_TableAttach 3 \"DM\" \"LAMPS\")", "nil"},
      {"(LVLQ_CloseQuery 3)", "T"},
      {"(LVLQ_CloseQuery 3)", "nil"},
      {"(LVLQ_RecordCount 3)", "nil"},
  });
}

// Separates two kinds of failure. A query that cannot be opened or a slot without data answers nil
// and the rule goes on; a bad slot number or argument count ends the rule with a warning.
TEST_F(ConfDataSetsTest, FailuresGiveNilAndBadSlotsAreArgumentErrors) {
  ASSERT_TRUE(conf.OpenTables(layer));
  Eval("(LVLQ_CloseAll)");
  ExpectAll({
      {"(LVLQ_OpenQuery 4 \"ZUZEZOV\" 5 \"SELECT Code FROM LAMPS\")", "nil"},
      {"(LVLQ_RecordCount 4)", "nil"},
      {"(LVLQ_OpenQuery 4 \"ZUZEZOV\" 1 \"SELECT Nothing FROM Nowhere\")", "nil"},
      {"(LVLQ_OpenQuery 5 \"NOALIAS\" 1 \"SELECT Code FROM LAMPS\")", "nil"},
      // No schema folder set: no file is read.
      {"(LVLQ_OpenQuery 6 \"ZUZEZOV\" 3 \"lamps.sql\")", "nil"},
      // A slot never used: nil, leaving an empty record that a close removes.
      {"(LVLQ_Eof 7)", "nil"},
      {"(LVLQ_Next 7)", "nil"},
      {"(LVLQ_Edit 7)", "nil"},
      {"(LVLQ_CloseQuery 7)", "T"},
      {"(LVLQ_CloseQuery 7)", "nil"},
      {"(LVLQ_CloseQuery 8)", "nil"},
      {"(LVLQ_CloseAll)", "T"},
  });
  struct ErrorCase {
    const char* text;
    const char* warning;
  };
  // The 7 shows whether the rule was stopped: had the built-in merely answered nil, progn would go
  // on and give 7. The expected nil therefore means the error ended the whole progn. Slots -1 and
  // 1024 are both refused, as is a number given as a string.
  const ErrorCase cases[] = {
      {"(progn (LVLQ_Eof 1024) 7)", "LVLQ_Eof:Operando 1024 non valido in (1024)"},
      {"(progn (LVLQ_Field -1 \"Code\") 7)", "LVLQ_Field:Operando -1 non valido in (-1 \"Code\")"},
      {"(progn (LVLQ_Eof \"3\") 7)", "LVLQ_Eof:Operando \"3\" non valido in (\"3\")"},
      {"(progn (LVLQ_CloseAll 1) 7)", "LVLQ_CloseAll:numero di argomenti errato : \"(1)\""},
      {"(progn (LVLQ_Locate 1 \"A\") 7)", "LVLQ_Locate:numero di argomenti errato : \"(1 \"A\")\""},
  };
  for (const ErrorCase& c : cases) {
    // Cleared for each case, so that the last warning can only come from this rule.
    warnings.clear();
    EXPECT_EQ(Eval(c.text), "nil") << c.text;
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(warnings.empty()) << c.text;
    // Looks for the message inside the line, which may carry other text around it.
    EXPECT_NE(warnings.back().find(c.warning), std::string::npos) << warnings.back();
  }
}

TEST_F(ConfDataSetsTest, SqlFromAFileOfTheSchemaFolder) {
  ASSERT_TRUE(conf.OpenTables(layer));
  Eval("(LVLQ_CloseAll)");
  TempFolder folder;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // query reads it. The statement spans three CRLF lines, and its filter leaves L2 and L3, hence
  // the count of 2.
  std::ofstream(folder.path() / "lamps.sql") << "SELECT Code\r\nFROM LAMPS\r\nWHERE Family = 'LED'\r\n";
  SetConfSchemaFolder(folder.path().string() + "/");
  ExpectAll({
      {"(LVLQ_OpenQuery 2 \"ZUZEZOV\" 3 \"lamps.sql\" 1)", "T"},
      {"(LVLQ_RecordCount 2)", "2"},
      {"(LVLQ_OpenQuery 2 \"ZUZEZOV\" 3 \"missing.sql\")", "nil"},
      {"(LVLQ_CloseAll)", "T"},
  });
}

}  // namespace
}  // namespace zo::test
