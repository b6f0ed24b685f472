// zo-configure's "ldt" on a demo workspace: a 3,000 mm ZO is cut into
// modules of 1,120, 1,400 and 560 mm, each with a board of one LED840 lamp
// (740 lm, 5 W) per 280 mm and 0.5 W of losses.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "EulumdatReader.h"
#include "ScopedEnv.h"
#include "config/ProgramRun.h"
#include "photometry/CurveData.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

TEST(ExportCommandsTest, LdtWritesTheFilesOfTheConfiguredSources) {
  test::TempFolder folder;
  const std::string odbcIni = (folder.path() / "odbc.ini").string();
  const test::ScopedEnv odbc("ODBCINI", odbcIni.c_str());
  const std::string work = (folder.path() / "work").string();
  const std::string out = (folder.path() / "out").string();
  ASSERT_EQ(test::RunProgram(folder, "zo-demo", "'" + work + "'").Exit, 0);
  const test::TRun run = test::RunProgram(folder, "zo-configure", "--working '" + work + "'",
                                          "load ZO\nset LUNGHEZZA 3000\nreeval\nldt " + out + "\n");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Out.find("ldt sources 3 flux 8140 watts 56.5\n"
                         "1 SOURCE_1.LDT lamp LED840 lamps 4 flux 2960 watts 20.5 curve ZD-COS\n"
                         "2 SOURCE_2.LDT lamp LED840 lamps 5 flux 3700 watts 25.5 curve ZD-COS\n"
                         "3 SOURCE_3.LDT lamp LED840 lamps 2 flux 1480 watts 10.5 curve ZD-COS\n"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(test::TLdtReader::ReadFile(out + "/SOURCE_2.LDT").LampSets[0].TotalFlux, 3700);

  // A folder that takes no file (here one below a file) says so per source.
  const std::string blocked = out + "/SOURCE_1.LDT/sub";
  const test::TRun refused = test::RunProgram(folder, "zo-configure", "--working '" + work + "'",
                                              "load ZO\nreeval\nldt " + blocked + "\n");
  ASSERT_EQ(refused.Exit, 0) << refused.Err;
  EXPECT_NE(refused.Out.find("log WriteEulumdatFile: cannot write " + blocked + "/SOURCE_1.LDT\nldt sources 1 "),
            std::string::npos)
      << refused.Out;

  const test::TRun bare = test::RunProgram(folder, "zo-configure", "", "ldt " + out + "\n");
  EXPECT_EQ(bare.Out, "ldt needs --working\n");
}

// Rewrites every section of the demo's cosine curve ZD-COS (Id 1) in the
// workspace's network database with `value` at each of its 37 gamma angles.
void StoreCosineCurveValues(const std::string& work, double value) {
  TCurveData block;
  for (int k = 0; k < 37; ++k) {
    block.SetAngle(k, 5.0 * k);
    block.SetValue(k, value);
  }
  TOdbcEnvironment environment;
  TOdbcConnection connection(environment, "test");
  connection.Connect("Driver=SQLite3;Database=" + work + "/Data/Tavrel.mdb;");
  TOdbcStatement(connection).Execute("UPDATE FOTOSEZI SET Dati = ? WHERE Id = 1",
                                     {TBlob(block.Bytes().begin(), block.Bytes().end())});
}

// A curve whose values are not light (all negative; or a garbled block near
// the largest stored real) is refused: each source says so in the export
// log, no file is written, and the DIALux export fails instead of
// delivering the luminaire.
TEST(ExportCommandsTest, LdtRefusesACurveThatIsNotLight) {
  test::TempFolder folder;
  const std::string odbcIni = (folder.path() / "odbc.ini").string();
  const test::ScopedEnv odbc("ODBCINI", odbcIni.c_str());
  const std::string work = (folder.path() / "work").string();
  const std::string out = (folder.path() / "out").string();
  ASSERT_EQ(test::RunProgram(folder, "zo-demo", "'" + work + "'").Exit, 0);
  const struct {
    double value;
    int code;
  } cases[] = {{-300, -23}, {1.7e38, -22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    StoreCosineCurveValues(work, c.value);
    const test::TRun run = test::RunProgram(folder, "zo-configure", "--working '" + work + "' --lang 1",
                                            "load ZO\nreeval\nldt " + out + "\nexport\n");
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("log WriteEulumdatFile: curve ZD-COS refused, result " + std::to_string(c.code) +
                           ", SOURCE_1.LDT not written\n"),
              std::string::npos)
        << run.Out;
    EXPECT_FALSE(std::filesystem::exists(out + "/SOURCE_1.LDT"));
    EXPECT_NE(run.Out.find("export failed ZO"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("exported "), std::string::npos) << run.Out;
  }
}

}  // namespace
}  // namespace zo
