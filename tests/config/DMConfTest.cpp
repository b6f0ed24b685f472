// The configuration data module over a SQLite sets table: rows, formulas,
// rule variables.

#include <utility>
#include <vector>

#include "ConfSetsFixture.h"
#include "config/DMConf.h"

namespace zo::test {
namespace {

// Runs a TDMConf on the layer and sets table that ConfSetsFixture provides: tests insert rows or
// formulas, open the tables, then read settings back or evaluate rules against them. Rule values
// are compared as printed text, so a string shows its quotes and differs from a symbol of the same
// letters. GoogleTest builds a new fixture for each test, so none gets a conf opened by another.
class DMConfTest : public ConfSetsFixture {
 protected:
  TDMConf conf;
};

TEST_F(DMConfTest, SetRowsLoseOneTrailingLineEnd) {
  Row("D", "T", "crlf", "F1\r\n", "p1");
  // Only CR LF in that order counts as one line end. Here the last character alone goes, so
  // "F2\n\r" reads back as "F2\n", while "F1\r\n" above loses both.
  Row("D", "T", "lfcr", "F2\n\r");
  Row("D", "T", "inner", "a\r\nb");
  ASSERT_TRUE(conf.OpenTables(layer));
  // The dashes make an untouched slot visible: one overwritten with an empty text would no longer
  // compare equal.
  std::vector<std::string> parameters{"-", "-", "-"};
  std::string description, setting;
  ASSERT_TRUE(TDMConf::ReadSetRecord(conf.Sets(), "D", "T", "crlf", "", "", parameters, description, setting));
  EXPECT_EQ(setting, "F1");
  EXPECT_EQ(description, "about");
  // The table has only the first parameter field: the other slots stay.
  EXPECT_EQ(parameters, (std::vector<std::string>{"p1", "-", "-"}));
  ASSERT_TRUE(conf.ReadConfSet("D", "T", "lfcr", setting));
  EXPECT_EQ(setting, "F2\n");
  ASSERT_TRUE(conf.ReadConfSet("D", "T", "inner", setting));
  StripCrLf(setting);
  EXPECT_EQ(setting, "ab");
  EXPECT_FALSE(conf.ReadConfSet("D", "T", "none", setting));
  EXPECT_FALSE(TDMConf::ReadSetRecord(nullptr, "D", "T", "crlf", "", "", parameters, description, setting));
}

TEST_F(DMConfTest, FormulasOfTheSetsTableRunByName) {
  Formula("SETA", "(setq a 5)");
  // The middle call sets a to 5 again, so the products are 10 and 15. LV_EF answers with the last
  // expression's value, LV_EvaluateFormula with the first one's.
  Formula("TWICE", "(* a 2) (LV_EF \"SETA\") (* a 3)");
  Formula("FAILS", "(car 1 2)");
  ASSERT_TRUE(conf.OpenTables(layer));
  // NONE has no row in the table; the list must still go on to SETA, which the value of a proves.
  conf.RunFormulaList(false, {"NONE", "SETA"});
  EXPECT_EQ(TLvCell::PrintString(conf.EvalRule("ctx", "a")), "5");
  EXPECT_EQ(TLvCell::PrintString(conf.EvalRule("ctx", "(LV_EF \"TWICE\")")), "15");
  EXPECT_EQ(TLvCell::PrintString(conf.EvalRule("ctx", "(LV_EvaluateFormula \"TWICE\")")), "10");
  EXPECT_EQ(conf.EvalRule("FAILS", "(car 1 2)"), nullptr);
}

TEST_F(DMConfTest, RuleVariablesFromTexts) {
  struct Case {
    int kind;
    const char* name;
    const char* text;
    bool rule;            // SetRuleVariable, else SetLispVariable
    const char* printed;  // the variable's value, printed, under the name set
  };
  // These names hold no number or string yet, so the text decides: "T" becomes the symbol even for
  // a string kind, and "12,5" is refused as an integer but read as 12.5 for a real.
  const Case cases[] = {
      {kRuleString, "width", "nil", true, "\"\""},
      {kRuleNil, "GEN_LOOP_ENGINE$", "nil", false, "nil"},
      {kRuleInteger, "N1", "12,5", false, "nil"},
      {kRuleReal, "N2", "12,5", false, "12.5"},
      {kRuleInteger, "N3", "42", false, "42"},
      {kRuleString, "S1", "T", false, "T"},
      {kRuleString, "S2", "abc", false, "\"abc\""},
  };
  for (const Case& c : cases) {
    TLvCell* symbol = c.rule ? conf.SetRuleVariable(c.kind, c.name, c.text) : conf.SetLispVariable(c.kind, c.name, c.text);
    ASSERT_NE(symbol, nullptr) << c.name;
    EXPECT_EQ(TLvCell::PrintString(symbol->Value()), c.printed) << c.name;
  }
  // The variable was set as "width"; rules find it in upper case.
  EXPECT_EQ(TLvCell::PrintString(conf.EvalRule("", "WIDTH")), "\"\"");

  bool isTrue = false;
  std::string text;
  double number = 0;
  EXPECT_TRUE(conf.ReadRuleVariable("N2", isTrue, text, number));
  EXPECT_EQ(number, 12.5);
  EXPECT_FALSE(conf.ReadRuleVariable("UNSET_VARIABLE", isTrue, text, number));
  // ReadRuleVariable flattens the nested list into one text, while ReadRuleList keeps it as a
  // single entry with its parentheses. Unquoted symbols come back in upper case.
  conf.EvalRule("", "(setq L '(\"a\" 1.5 (b c)))");
  EXPECT_TRUE(conf.ReadRuleVariable("L", isTrue, text, number));
  EXPECT_EQ(text, "a 1.5 B C");
  std::vector<std::string> list;
  EXPECT_TRUE(conf.ReadRuleList("L", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "1.5", "(B C)"}));

  // Only a value other than T and nil, such as a message or a number, raises the error flag.
  const std::pair<const char*, bool> flags[] = {{"T", false}, {"nil", false}, {"\"bad\"", true}, {"3", true}};
  for (const auto& [value, expected] : flags) {
    conf.EvalRule("", std::string("(setq CONF_ERROR$ ") + value + ")");
    EXPECT_EQ(conf.ReadConfErrorFlag(), expected) << value;
  }
  conf.EvalRule("", "(setq GEN_LOOP_ENGINE$ T)");
  EXPECT_TRUE(conf.ReadGenLoopFlag());
}

// A value of the kind being set keeps its cell: "T" in a string variable
// stays the string, so rules comparing it with "T" still match; another
// kind, or a text that does not convert, gives a new value.
TEST_F(DMConfTest, VariablesOfTheSameKindAreUpdatedInPlace) {
  struct Step {
    int kind;
    const char* text;
    const char* printed;
  };
  // The order of steps matters, as each starts from the value the last one left. K is nil after
  // "x", so "t" then gives the symbol T; M holds an integer when "T" arrives, so it gets the
  // symbol and not a string.
  const std::pair<const char*, std::vector<Step>> variables[] = {
      {"L", {{kRuleString, "M", "\"M\""}, {kRuleString, "T", "\"T\""}, {kRuleString, "nil", "\"nil\""}}},
      {"K", {{kRuleInteger, "4", "4"}, {kRuleInteger, "7", "7"}, {kRuleInteger, "x", "nil"}, {kRuleInteger, "t", "T"}}},
      // An integer takes a number with decimals rounded, halves to even.
      {"J",
       {{kRuleInteger, "4", "4"}, {kRuleInteger, "12.6", "13"}, {kRuleInteger, "12,5", "12"}, {kRuleInteger, "-3.5", "-4"},
        {kRuleInteger, "13.5", "14"}, {kRuleInteger, "1e3", "1000"}, {kRuleInteger, "y", "nil"}}},
      {"R", {{kRuleReal, "1,5", "1.5"}, {kRuleReal, "1.500000001", "1.5"}, {kRuleReal, "2,5", "2.5"}}},
      {"M", {{kRuleInteger, "4", "4"}, {kRuleString, "T", "T"}, {kRuleString, "T", "T"}}},
  };
  for (const auto& [name, steps] : variables) {
    for (const Step& step : steps) {
      TLvCell* symbol = conf.SetLispVariable(step.kind, name, step.text);
      EXPECT_EQ(TLvCell::PrintString(symbol->Value()), step.printed) << name << " " << step.text;
    }
  }
  // Setting "M" first leaves a string in L, so the "T" that follows is stored as a string too and
  // the comparison holds.
  conf.SetRuleVariable(kRuleString, "l", "M");
  conf.SetRuleVariable(kRuleString, "l", "T");
  EXPECT_EQ(TLvCell::PrintString(conf.EvalRule("", "(= L \"T\")")), "T");
}

TEST_F(DMConfTest, AMissingSetsTableIsLoggedAndLeavesEveryRuleUnbound) {
  Admin("DROP TABLE A2_SETS");
  // Lists the connection's tables again after the drop, so that OpenTables finds A2_SETS gone.
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  EXPECT_FALSE(conf.OpenTables(layer));
  const std::string log = LogText();
  EXPECT_NE(log.find("Error A2_SETS do not exist..."), std::string::npos) << log;
  EXPECT_NE(log.find("Error Dmglobl.A2_SETS do not exist..."), std::string::npos) << log;
  std::string setting;
  // After a failed open, a read answers false just as it does for a missing row.
  EXPECT_FALSE(conf.ReadConfSet("*", "LV_FORMULA", "X", setting));
}

}  // namespace
}  // namespace zo::test
