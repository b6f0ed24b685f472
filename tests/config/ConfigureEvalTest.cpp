// zo-configure's eval command on the built-ins alone and on a demo workspace
// whose sets table holds a formula.

#include <gtest/gtest.h>

#include <optional>

#include "ProgramRun.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class ConfigureEval : public ::testing::Test {
 protected:
  // The programs write their data sources into the test's folder.
  ConfigureEval() {
    if (const char* old = getenv("ODBCINI")) savedOdbcIni_ = old;
    setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
  }
  ~ConfigureEval() override {
    if (savedOdbcIni_) {
      setenv("ODBCINI", savedOdbcIni_->c_str(), 1);
    } else {
      unsetenv("ODBCINI");
    }
  }

  // A demo workspace made by zo-demo; its registry and data sources stay in
  // the test's folder.
  fs::path MakeWorkspace() {
    const fs::path work = folder_.path() / "work";
    const TRun made = RunProgram(folder_, "zo-demo", "'" + work.string() + "'");
    EXPECT_EQ(made.Exit, 0) << made.Err;
    return work;
  }

  TempFolder folder_;
  std::optional<std::string> savedOdbcIni_;
};

TEST_F(ConfigureEval, EvaluatesRuleTextsWithTheConfigurationBuiltins) {
  const TRun run = RunProgram(folder_, "zo-configure", "",
                              "eval (LVMH_Hypot 3 4)\neval (LV_Uppercase \"ab\") (LV_Lowercase \"CD\")\n"
                              "eval (LV_FileExists 5)\neval (car\neval\n");
  // The operand LV_FileExists refuses and the unfinished list are rule
  // errors: they fail the session.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  EXPECT_EQ(run.Out, "=> 5\n=> \"cd\"\n=> nil\n=> nil\n=> nil\n");
  EXPECT_NE(run.Err.find("LispWarning(): LV_FileExists:Operando 5 non valido in (5)"), std::string::npos) << run.Err;
}

TEST_F(ConfigureEval, TheWorkingFolderGivesTheSetsTableToNamedFormulas) {
  const fs::path work = MakeWorkspace();
  {
    TOdbcEnvironment environment;
    TOdbcConnection connection(environment, "admin");
    connection.Connect("Driver=SQLite3;Database=" + (work / "Data" / "Tavrel.mdb").string() + ";NoCreat=1;");
    TOdbcStatement(connection).Execute(
        "INSERT INTO A2_SETS (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3, STS_SETTING)"
        " VALUES ('*', 'LV_FORMULA', 'AREA', '', '', '(setq side 3)\r\n(* side side)\r\n')");
  }
  const TRun run = RunProgram(folder_, "zo-configure", "--working '" + work.string() + "'",
                              "eval (LV_EF \"area\")\neval (LV_EvaluateFormula \"AREA\")\neval (LV_EF \"NONE\")\n"
                              "eval (list (LV_Trad 508) (LV_TradL 3 508) (LV_TradU 2) (LV_TradUL 1 2) (LV_Trad 99999))\n");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  // The demo settings choose English; language 3 is German and 1 Italian.
  EXPECT_EQ(run.Out,
            "=> 9\n=> 3\n=> nil\n"
            "=> (\"Attention\" \"Achtung\" \"Cancel\" \"Annulla\" \"x99999\")\n");
  EXPECT_NE(run.Err.find("Data modules ready"), std::string::npos) << run.Err;
}

TEST_F(ConfigureEval, AFolderWithoutAnInstallationHaltsTheStart) {
  const TRun run = RunProgram(folder_, "zo-configure", "--working '" + folder_.path().string() + "'", "eval 1\n");
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(run.Out, "");
}

}  // namespace
}  // namespace zo::test
