// The demo family on a fresh demo workspace: both descriptors compile and
// load, and the rules of ZO give the modules, parts, sources and photometry
// a product engineer works out by hand.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class DemoFamily : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    if (const char* old = getenv("ODBCINI")) savedOdbcIni_ = old;
    setenv("ODBCINI", (folder_->path() / "odbc.ini").c_str(), 1);
    work_ = folder_->path() / "work";
    const TRun made = RunProgram(*folder_, "zo-demo", "'" + work_.string() + "'");
    ASSERT_EQ(made.Exit, 0) << made.Err;
  }
  static void TearDownTestSuite() {
    if (savedOdbcIni_) {
      setenv("ODBCINI", savedOdbcIni_->c_str(), 1);
    } else {
      unsetenv("ODBCINI");
    }
    delete folder_;
  }

  // The answers of zo-configure to "load ZO" followed by the commands.
  static std::vector<std::string> Answers(const std::string& commands) {
    const TRun run = RunProgram(*folder_, "zo-configure", "--working '" + work_.string() + "'", "load ZO\n" + commands);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err.find("LispWarning"), std::string::npos) << run.Err;
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = run.Out.find('\n'); end != std::string::npos; end = run.Out.find('\n', from)) {
      lines.push_back(run.Out.substr(from, end - from));
      from = end + 1;
    }
    return lines;
  }

  static TempFolder* folder_;
  static fs::path work_;
  static std::optional<std::string> savedOdbcIni_;
};

TempFolder* DemoFamily::folder_ = nullptr;
fs::path DemoFamily::work_;
std::optional<std::string> DemoFamily::savedOdbcIni_;

TEST_F(DemoFamily, BothDescriptorsCompileAndLoad) {
  const TRun run = RunProgram(*folder_, "zo-configure", "--working '" + work_.string() + "'", "load ZO\nload ZOMINI\n");
  EXPECT_EQ(run.Out, "loaded ZO\nloaded ZOMINI\n") << run.Err;
}

TEST_F(DemoFamily, TheLengthIsCutIntoTheClosestStandardModules) {
  // Modules of 560, 840, 1,120 and 1,400 mm; ties go to the longest first module.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"560", "(560)"},
      {"600", "(560)"},  // 40 mm from 560, 240 from 840
      {"1120", "(1120)"},
      {"1680", "(1120 560)"},
      {"1960", "(1400 560)"},
      {"3000", "(1120 1400 560)"},  // 3,080 is 80 mm away, 2,800 200 mm
      {"4480", "(1120 1400 1400 560)"},
      {"5600", "(1400 1400 1400 1400)"},
  };
  std::string commands;
  for (const auto& [length, modules] : cases)
    commands += "eval (progn (setq LUNGHEZZA \"" + length + "\") (zo-modules))\n";
  const std::vector<std::string> answers = Answers(commands);
  ASSERT_EQ(answers.size(), cases.size() + 1);
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(answers[k + 1], "=> " + cases[k].second) << "length " << cases[k].first;
}

TEST_F(DemoFamily, DrawingRulesPlaceEachModulesPartsWithTheirCodes) {
  const std::vector<std::string> answers = Answers(
      "eval (setq LUNGHEZZA \"3080\" LINEA \"ZO50\" FINITURA \"029\" OTTICA \"WW\" SORGENTE \"LED840HO\")\n"
      "eval (progn (setq INSERT$ \"MOD2\") (LV_EF \"ZO_DISEGNO_PROFILO\"))\n"
      "eval (progn (setq INSERT$ \"OTT3\") (LV_EF \"ZO_DISEGNO_OTTICA\"))\n"
      "eval (progn (setq INSERT$ \"LED4\") (LV_EF \"ZO_DISEGNO_LED\"))\n"
      "eval (progn (setq INSERT$ \"TESTB\" TESTATE \"TPC\") (LV_EF \"ZO_DISEGNO_TESTATA\"))\n"
      "eval (progn (setq INSERT$ \"SOSP2\" MONTAGGIO \"SOSP\" SOSPENSIONE \"KS3000\") (LV_EF \"ZO_DISEGNO_SOSPENSIONE\"))\n"
      "eval (progn (setq INSERT$ \"STAFFA1\") (LV_EF \"ZO_DISEGNO_STAFFA\"))\n"
      "eval (progn (setq SOURCE$ \"LED3\") (LV_EF \"ZO_SORGENTE\"))\n"
      "eval (LV_EF \"ZO_TUPLA\")\n");
  ASSERT_EQ(answers.size(), 10u);
  // Modules 1,120 + 1,400 + 560: module 2 starts at 1,120, module 3 at 2,520.
  EXPECT_EQ(answers[2], "=> ((COLOR \"029\") (GRFILE \"ZO50_P1400.dxf\") (CODE \"ZP50140\") (POSITION (1120 0 0)))");
  EXPECT_EQ(answers[3], "=> ((GRFILE \"ZO50_WW0560.dxf\") (CODE \"ZO50W056\") (POSITION (2520 0 0)))");
  EXPECT_EQ(answers[4], "=> nil");  // no fourth module
  EXPECT_EQ(answers[5],
            "=> ((POSITION (3080 0 0)) (ROTATION (Z 180)) (COLOR \"029\") (GRFILE \"ZO50_CAP.dxf\") (CODE \"ZT50C\"))");
  // The far cable 150 mm from the end, on top of the 70 mm profile, drawn 3 m long.
  EXPECT_EQ(answers[6], "=> ((POSITION (2930 0 70)) (CODE \"ZKS3000\") (SCALE (1 1 3)))");
  EXPECT_EQ(answers[7], "=> nil");  // a bracket only on the wall
  EXPECT_EQ(answers[8], "=> (\"LED3\" 2800 0 0 0 0 -1 \"FLUSSO\")");  // middle of the 560 module
  // Wall-washer is optic 4, LED840HO source 4: tuple 16, flux 1.5 times the standard board's.
  EXPECT_EQ(answers[9], "=> (16 \"ZD-WW\" 1.5)");
}

TEST_F(DemoFamily, ConstraintRulesFollowProfileAndMounting) {
  const std::vector<std::string> answers = Answers(
      "eval (progn (setq LINEA \"ZO35\" VALUE$ \"4000\") (LV_EF \"ZO_VINCOLI_LUNGHEZZA\") (list MIN$ MAX$ DEFAULT$))\n"
      "eval (progn (setq LINEA \"ZO70\" VALUE$ \"600\") (LV_EF \"ZO_VINCOLI_LUNGHEZZA\") (list MIN$ MAX$ DEFAULT$))\n"
      "eval (progn (setq MONTAGGIO \"PLAF\") (LV_EF \"ZO_VINCOLI_OTTICA\") ON$)\n"
      "eval (progn (setq MONTAGGIO \"PARETE\") (LV_EF \"ZO_VINCOLI_OTTICA\") ON$)\n"
      "eval (progn (setq LINEA \"ZO35\") (LV_EF \"ZO_VINCOLI_SORGENTE\") OFF$)\n"
      "eval (progn (setq LINEA \"ZO35\") (LV_EF \"ZO_VINCOLI_ALIMENTATORE\") ON$)\n");
  ASSERT_EQ(answers.size(), 7u);
  EXPECT_EQ(answers[1], "=> (560 3360 \"3360\")");
  EXPECT_EQ(answers[2], "=> (840 5600 \"840\")");
  EXPECT_EQ(answers[3], "=> (\"OPAL\" \"MPR\" \"DARK\")");
  EXPECT_EQ(answers[4], "=> (\"OPAL\" \"MPR\" \"DARK\" \"WW\")");
  EXPECT_EQ(answers[5], "=> (\"LED830HO\" \"LED840HO\")");
  EXPECT_EQ(answers[6], "=> (\"ONOFF\" \"DALI\")");
}

}  // namespace
}  // namespace zo::test
