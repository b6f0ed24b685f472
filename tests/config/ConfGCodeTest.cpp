// The code-table look-ups over a SQLite code table: exact keys, the two
// wildcard forms, collected values, and the run-wide cache of answers. The
// cache lives as long as the process, so every test asks about record types
// of its own.

#include <string>
#include <vector>

#include "ConfSetsFixture.h"
#include "config/ConfBuiltins.h"
#include "config/DMConf.h"

namespace zo::test {
namespace {

class ConfGCodeTest : public ConfSetsFixture {
 protected:
  ConfGCodeTest() {
    std::string keys;
    for (int k = 1; k <= 30; ++k) keys += ", F" + std::to_string(k) + " VARCHAR(40)";
    Admin("DROP TABLE A2_GCOD");
    Admin("CREATE TABLE A2_GCOD (Tiporecord VARCHAR(40) NOT NULL, Progressivo INTEGER NOT NULL,"
          " Codice VARCHAR(60), Disegno VARCHAR(60), StrMemo TEXT" +
          keys + ", PRIMARY KEY (Tiporecord, Progressivo))");
    conf.Lisp().SetWarningProcedure([this](const std::string& line) { warnings.push_back(line); });
  }

  // A row whose keys F1, F2 ... are given in order; the others stay empty.
  void Code(const std::string& type, int sequence, const std::string& code, const std::string& drawing,
            const std::string& memo, const std::vector<std::string>& keys) {
    std::string columns, marks;
    std::vector<TVariant> values{type, sequence, code, drawing, memo};
    for (std::size_t k = 0; k < keys.size(); ++k) {
      columns += ", F" + std::to_string(k + 1);
      marks += ", ?";
      values.emplace_back(keys[k]);
    }
    Admin("INSERT INTO A2_GCOD (Tiporecord, Progressivo, Codice, Disegno, StrMemo" + columns +
              ") VALUES (?, ?, ?, ?, ?" + marks + ")",
          values);
  }

  void Open() {
    ASSERT_TRUE(conf.OpenTables(layer));
    warnings.clear();
  }

  std::string Eval(const std::string& text) { return TLvCell::PrintString(conf.Lisp().EvalText(text, false)); }

  struct Case {
    const char* text;
    const char* result;
  };
  void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  }

  TDMConf conf;
  std::vector<std::string> warnings;
};

TEST_F(ConfGCodeTest, ExactKeysNeedTheFieldAfterTheLastValueEmpty) {
  Code("EX", 1, "C1", "D1", "M1", {"A", "B", "C"});
  Code("EX", 2, "C2", "D2", "M2", {" A ", "B "});
  Code("EX", 3, "C3", "D3", "M3", {"A", "B"});
  Code("EXO", 1, "O1", "", "", {"A", "B"});
  Open();
  ExpectAll({
      {"(LV_GCode (list \"EX\" \"A\" \"B\"))", "\"C2|D2\""},
      {"(LV_GCode (list \"EX\" \"A\" \"B\" \"C\") 1)", "\"C1\""},
      {"(LV_GCode (list \"EX\" \"A\" \"B\") 2)", "\"D2\""},
      {"(LV_GCode (list \"EX\" \"A\" \"B\") 3)", "\"M2\""},
      {"(LV_GCode (list \"EX\" \"A\" \"B\") 9)", "\"\""},
      {"(LV_GCode (list \"EX\" \"A\") 1)", "\"\""},
      {"(LV_GCode (list \"EXO\" \"A\" \"B\") 0)", "\"O1|\""},
      {"(progn (setq k \"B\") (LV_GCode (list \"EX\" \"A\" 'k) 1))", "\"C2\""},
      // No such record type: the empty text, also kept.
      {"(LV_GCode (list \"EXNONE\" \"A\"))", "\"\""},
  });
}

TEST_F(ConfGCodeTest, WildcardRunsAndWildcardSubsets) {
  // Held "*" at F1 and F3: not a cyclic run of four positions, a subset.
  Code("WC", 1, "SUB", "DS", "subset", {"*", "B", "*", "D"});
  // Held "*" at F2 and F3: a run.
  Code("WC", 2, "RUN", "DR", "run", {"A", "*", "*", "D"});
  // Runs wrap around: F4 and F1.
  Code("WR", 1, "WRAP", "", "", {"*", "B", "C", "*"});
  Code("WX", 5, "EXACT", "", "ex", {"A", "B"});
  Code("WX", 7, "ALL", "", "", {"*", "*"});
  Code("WX", 6, "", "", "", {"P", "Q"});
  Open();
  ExpectAll({
      {"(LV_GCode02 (list \"WC\" \"A\" \"B\" \"C\" \"D\") 1)", "\"RUN\""},
      {"(LV_GCode03 (list \"WC\" \"A\" \"B\" \"C\" \"D\") 1)", "\"SUB\""},
      {"(LV_GCode02 (list \"WR\" \"A\" \"B\" \"C\" \"D\") 1)", "\"WRAP\""},
      {"(LV_GCode02 (list \"WC\" \"A\" \"B\" \"C\" \"E\") 1)", "nil"},
      {"(LV_GCode03 (list \"WC\" \"A\" \"X\" \"C\" \"D\") 1)", "\"RUN\""},
      // A "*" asked for matches only a "*" held.
      {"(LV_GCode03 (list \"WC\" \"*\" \"Z\" \"*\" \"D\") 1)", "nil"},
      // Visited by code: the all-wildcard row comes first.
      {"(LV_GCode02 (list \"WX\" \"A\" \"B\") 1)", "\"ALL\""},
      {"(LV_GCode03 (list \"WX\" \"A\" \"B\") 1)", "\"EXACT\""},
      {"(LV_GCode02 (list \"WX\" \"M\" \"N\") 1)", "\"ALL\""},
      {"(LV_GCode03 (list \"WX\" \"M\" \"N\"))", "\"ALL|\""},
      {"(LV_GCode03 (list \"WX\" \"A\" \"B\") 4)", "(\"ex\" 5)"},
      {"(LV_GCode03 (list \"WC\" \"A\" \"B\" \"C\" \"D\") 4)", "(\"subset\" 1)"},
      {"(LV_GCode03 (list \"WC\" \"A\" \"B\" \"C\" \"D\") 3)", "\"subset\""},
      // An empty answer of the wildcard forms is nil.
      {"(LV_GCode03 (list \"WX\" \"P\" \"Q\") 1)", "nil"},
      {"(LV_GCode02 (list \"WX\" \"A\" \"B\") 7)", "nil"},
      // Too many key values: nil before the table is read.
      {"(LV_GCode02 (list \"WX\" 1 2 3 4 5 6 7))", "nil"},
      {"(LV_GCode03 (list \"WX\" 1 2 3 4 5 6 7 8 9 10 11))", "nil"},
  });
}

TEST_F(ConfGCodeTest, CollectedValuesAreDistinctInTheirFirstOrder) {
  Code("CL", 1, "X", "", "", {"A"});
  Code("CL", 2, "Y", "", "", {"B"});
  Code("CL", 3, "X", "", "", {"A", "Q"});
  Code("CL", 4, "Z", "", "", {"A", "Q"});
  Code("CL", 5, " ", "", "", {"A", "Q"});
  Open();
  ExpectAll({
      {"(LV_GCode01 (list \"CL\" \"codice\" (list \"F1\" \"A\")))", "\"(\"X\" \"Z\")\""},
      {"(LV_GCode01 '(\"CL\" \"codice\" (\"F1\" \"A\") (\"F2\" \"Q\")))", "\"(\"X\" \"Z\")\""},
      {"(LV_GCode01 (list \"CL\" \"codice\" (list \"F1\" \"B\")))", "\"(\"Y\")\""},
      {"(LV_GCode01 (list \"CL\" \"codice\" (list \"F1\" \"C\")))", "nil"},
      {"(LV_GCode01 (list \"CL\" \"codice\"))", "nil"},
      {"(LV_GCode01 (list \"CL\" \"nofield\" (list \"F1\" \"A\")))", "nil"},
  });
}

TEST_F(ConfGCodeTest, TheCacheAnswersRepeatedQuestionsPerModeAndKeepsLongTextsWhole) {
  const std::string memo(300, 'm');
  Code("CA", 1, "K1", "P1", memo + "\xC3\xA8", {"A"});
  Open();
  const std::string memoCall = "(LV_GCode (list \"CA\" \"A\") 3)";
  const std::string expectedMemo = "\"" + memo + "\xC3\xA8\"";
  EXPECT_EQ(Eval(memoCall), expectedMemo);
  EXPECT_EQ(Eval("(LV_GCode (list \"CA\" \"A\") 1)"), "\"K1\"");
  EXPECT_EQ(Eval("(LV_GCode03 (list \"CA\" \"A\") 1)"), "\"K1\"");

  // The rows go and the table is read anew: the questions asked before keep
  // their answers, in their own modes and in any letter case.
  Admin("DELETE FROM A2_GCOD");
  conf.Gcod()->Close();
  ExpectAll({
      {"(LV_GCode (list \"CA\" \"A\") 1)", "\"K1\""},
      {"(LV_GCode (list \"ca\" \"a\") 1)", "\"K1\""},
      {"(LV_GCode03 (list \"CA\" \"A\") 1)", "\"K1\""},
      {"(LV_GCode (list \"CA\" \"A\") 2)", "\"\""},
      {"(LV_GCode03 (list \"CA\" \"A\") 4)", "nil"},
  });
  EXPECT_EQ(Eval(memoCall), expectedMemo);
}

TEST_F(ConfGCodeTest, ArgumentErrorsAreRaisedAndFailuresGiveNil) {
  Code("AE", 1, "K", "", "", std::vector<std::string>(30, "A"));
  Open();
  struct ErrorCase {
    const char* text;
    const char* warning;
  };
  const ErrorCase cases[] = {
      {"(progn (LV_GCode \"AE\") 7)", "LV_GCode:Operando \"AE\" non valido in (\"AE\")"},
      {"(progn (LV_GCode03 (list \"AE\") \"1\") 7)",
       "LV_GCode03:Operando \"1\" non valido in ((LIST \"AE\") \"1\")"},
      {"(progn (LV_GCode02) 7)", "LV_GCode02:numero di argomenti errato : \"nil\""},
      {"(progn (LV_GCode01 (list \"AE\") 1) 7)", "LV_GCode01:numero di argomenti errato : \"((LIST \"AE\") 1)\""},
  };
  for (const ErrorCase& c : cases) {
    warnings.clear();
    EXPECT_EQ(Eval(c.text), "nil") << c.text;
    ASSERT_FALSE(warnings.empty()) << c.text;
    EXPECT_NE(warnings.back().find(c.warning), std::string::npos) << warnings.back();
  }
  // 31 values reach a field F31 the table lacks: nil, and nothing cached.
  std::string many = "(LV_GCode (list \"AE\"";
  for (int k = 1; k <= 30; ++k) many += " \"A\"";
  EXPECT_EQ(Eval(many + "))"), "nil");
  // Without a code table every look-up is nil.
  SetConfCodeTable(nullptr);
  EXPECT_EQ(Eval("(LV_GCode (list \"AE\" \"B\") 1)"), "nil");
  EXPECT_EQ(Eval("(LV_GCode01 (list \"AE\" \"codice\" (list \"F1\" \"A\")))"), "nil");
}

}  // namespace
}  // namespace zo::test
