// zo-configure's "ldt" on a demo workspace: a 3,000 mm ZO is cut into
// modules of 1,120, 1,400 and 560 mm, each with a board of one LED840 lamp
// (740 lm, 5 W) per 280 mm and 0.5 W of losses.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "EulumdatReader.h"
#include "ScopedEnv.h"
#include "config/ProgramRun.h"
#include "photometry/CurveData.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// A demo workspace of its own, with its data sources in a file of its own,
// and the folder the light files go to.
class ExportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(test::RunProgram(folder, "zo-demo", "'" + work + "'").Exit, 0); }

  test::TempFolder folder;
  const std::string odbcIni = (folder.path() / "odbc.ini").string();
  const test::ScopedEnv odbc{"ODBCINI", odbcIni.c_str()};
  const std::string work = (folder.path() / "work").string();
  const std::string out = (folder.path() / "out").string();
};

TEST_F(ExportCommandsTest, LdtWritesTheFilesOfTheConfiguredSources) {
  // 3,080 mm, the length of three modules, which the rules keep as given.
  const test::TRun run = test::RunProgram(folder, "zo-configure", "--working '" + work + "'",
                                          "load ZO\nset LUNGHEZZA 3080\nreeval\nldt " + out + "\n");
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
  ASSERT_EQ(refused.Exit, 3) << refused.Err;
  EXPECT_NE(refused.Out.find("log WriteEulumdatFile: cannot write " + blocked + "/SOURCE_1.LDT\nldt sources 1 "),
            std::string::npos)
      << refused.Out;
  // The listing names no lamp nor flux for a file it did not write, nor
  // counts its light in the totals.
  EXPECT_NE(refused.Out.find("\nldt sources 1 flux - watts -\n1 SOURCE_1.LDT not written\n"), std::string::npos)
      << refused.Out;

  const test::TRun bare = test::RunProgram(folder, "zo-configure", "", "ldt " + out + "\n");
  EXPECT_EQ(bare.Out, "ldt needs --working\n");
  EXPECT_EQ(bare.Exit, 3);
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

// Runs SQL on the workspace's network database.
void ExecuteOnNetwork(const std::string& work, const std::string& sql) {
  TOdbcEnvironment environment;
  TOdbcConnection connection(environment, "test");
  connection.Connect("Driver=SQLite3;Database=" + work + "/Data/Tavrel.mdb;");
  TOdbcStatement(connection).Execute(sql);
}

// Every curve that does not load fails its source, whatever the reason: the
// curve's code, the result and the reason go to the export log and the
// engine log, no file is written, and the DIALux export fails instead of
// delivering a luminaire without light (or copying its model as if it were
// a placeholder).
TEST_F(ExportCommandsTest, ACurveThatDoesNotLoadFailsTheExport) {
  const std::filesystem::path database = work + "/Data/Tavrel.mdb";
  const std::filesystem::path pristine = folder.path() / "Tavrel.mdb";
  std::filesystem::copy_file(database, pristine);

  // The demo's ZD-COS: 24 sections of 37 values at 5°, planes every 15°.
  const auto values = [&](double v) { return [this, v] { StoreCosineCurveValues(work, v); }; };
  const auto sql = [&](std::string text) { return [this, text] { ExecuteOnNetwork(work, text); }; };
  const struct {
    const char* what;
    std::function<void()> change;
    int code;
    std::string reason;
  } cases[] = {
      {"all negative", values(-300), -23, "no value reaches 0.01 cd/klm"},
      {"all 1e-30", values(1e-30), -23, "no value reaches 0.01 cd/klm"},
      {"a garbled block near the largest real", values(1.7e38), -22,
       "a value that is not a number or lies beyond 1e7 cd/klm"},
      {"a cut data block", sql("UPDATE FOTOSEZI SET Dati = substr(Dati, 1, 100) WHERE Id = 1"), -9,
       "a section row or its data block cannot be read"},
      {"a section count of 0", sql("UPDATE FOTOMETR SET \"Numero sezioni\" = 0 WHERE Id = 1"), -6,
       "the section count or a section number is outside 1..360"},
      {"a section count of 361", sql("UPDATE FOTOMETR SET \"Numero sezioni\" = 361 WHERE Id = 1"), -6,
       "the section count or a section number is outside 1..360"},
      {"a section count of 12 with 24 rows", sql("UPDATE FOTOMETR SET \"Numero sezioni\" = 12 WHERE Id = 1"), -6,
       "a section row numbered 13 outside 1..12"},
      {"a negative plane spacing", sql("UPDATE FOTOMETR SET \"Distanza piani\" = -15 WHERE Id = 1"), -7,
       "the plane spacing is missing or outside 0..180°"},
      {"a zero catalogue flux", sql("UPDATE FOTOMETR SET \"Flusso catalogo\" = 0 WHERE Id = 1"), -18,
       "the catalogue flux is missing or below 1e-8 lm"},
      {"one of 24 rows deleted", sql("DELETE FROM FOTOSEZI WHERE Id = 1 AND \"Numero sezione\" = 7"), -6,
       "section 7 of 24 has no row"},
      {"37 values of 10°", sql("UPDATE FOTOSEZI SET Passo = 10 WHERE Id = 1"), -9,
       "section 1 of 24 holds 37 values of 10°, up to gamma 360°"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(pristine, database, std::filesystem::copy_options::overwrite_existing);
    c.change();
    const test::TRun run = test::RunProgram(folder, "zo-configure", "--working '" + work + "' --lang 1",
                                            "load ZO\nreeval\nldt " + out + "\nexport\n");
    ASSERT_EQ(run.Exit, 3) << run.Err;
    const std::string line = "WriteEulumdatFile: curve ZD-COS refused, result " + std::to_string(c.code) + " (" +
                             c.reason + "), SOURCE_1.LDT not written\n";
    EXPECT_NE(run.Out.find("log " + line), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find(line), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out + "/SOURCE_1.LDT"));
    EXPECT_NE(run.Out.find("export failed ZO"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("exported "), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("model copied"), std::string::npos) << run.Out;
  }
}

// Three modules of which one cannot be written (its product has more lamps
// than a lamp set of the file holds): the listing and the log name that
// source and why, the export delivers nothing, and the session ends with a
// status a script can tell. Line breaks in the catalogue's one-line texts
// are no such fault: the files are written on their lines and read back.
TEST_F(ExportCommandsTest, ASourceThatCannotBeWrittenFailsTheExportByName) {
  const std::string session = "load ZO\nset LUNGHEZZA 3080\nreeval\nldt " + out + "\nexport\n";

  ExecuteOnNetwork(work, "UPDATE PRODLAMP SET \"Numero lampade\" = 1200 WHERE \"Numero lampade\" = 5");
  const test::TRun run = test::RunProgram(folder, "zo-configure", "--working '" + work + "' --lang 1", session);
  EXPECT_EQ(run.Exit, 3) << run.Err;
  const std::string line = "WriteEulumdatFile: curve ZD-COS refused, result -17 (1200 lamps, more than the 1000 a "
                           "lamp set of the file can hold), SOURCE_2.LDT not written\n";
  EXPECT_NE(run.Out.find("log " + line), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n1 SOURCE_1.LDT lamp LED840 lamps 4 "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n2 SOURCE_2.LDT not written\n3 SOURCE_3.LDT lamp LED840 lamps 2 "), std::string::npos)
      << run.Out;
  EXPECT_FALSE(std::filesystem::exists(out + "/SOURCE_2.LDT"));
  EXPECT_NE(run.Out.find("\nexport failed "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("\nexported "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("model copied"), std::string::npos) << run.Out;
  // Nor are the pictures it copied for the luminaire left behind.
  EXPECT_EQ(run.Out.find(".jpg\n"), std::string::npos) << run.Out;

  ExecuteOnNetwork(work, "UPDATE PRODLAMP SET \"Numero lampade\" = 5 WHERE \"Numero lampade\" = 1200");
  ExecuteOnNetwork(work, "UPDATE PRODOTTI SET \"Nome apparecchio\" = 'Zo' || char(13) || char(10) || 'LED', "
                         "Responsabile = 'Laboratorio' || char(10) || 'Zo'");
  const test::TRun wrapped = test::RunProgram(folder, "zo-configure", "--working '" + work + "' --lang 1", session);
  EXPECT_EQ(wrapped.Exit, 0) << wrapped.Out << wrapped.Err;
  EXPECT_NE(wrapped.Out.find("\nexported "), std::string::npos) << wrapped.Out;
  const test::TLdtFile file = test::TLdtReader::ReadFile(out + "/SOURCE_2.LDT");
  EXPECT_EQ(file.LuminaireName, "Zo LED");
  EXPECT_TRUE(file.DateUser.ends_with("/Laboratorio Zo")) << file.DateUser;
}

}  // namespace
}  // namespace zo
