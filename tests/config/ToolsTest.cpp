// The drivers zo-cddump and zo-configure, run as programs on files written
// by the engine.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DescriptorBuilder.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "config/LdsCdFile.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::Read;
using test::RunProgram;
using test::TRun;

// Builds one small descriptor with an attribute, an insert and an angle, and writes it compiled
// into a temporary folder before each test. The tests then run the programs on that folder and
// judge them by exit code, standard output and standard error.
class Tools : public ::testing::Test {
 protected:
  Tools() {
    TLdsTables& t = engine_.Tables();
    t.Header.Name = "ZO1";
    t.Header.Description = "Zo \"one\"";
    t.Counts.SymbolSections = 1;
    const int colour = build_.Attrib("COLOR", {"004", "085"});
    t.Attrib(colour).Flags = 1;
    const int body = build_.Insert("BODY");
    t.Insert(body).Rotations[0] = {90, 2, {1, 0, 0}};
    // Counts here are one past the last used index, so 2 means that only Rotations[0] is filled.
    // The dump accordingly lists a single rotation.
    t.Insert(body).RotationCount = 2;
    const int angle = build_.Angle("AZ", -90, 90, 0, 180);
    // Ties the angle to the insert. The dump shows it as 1:30:2:0,0,0:-1, which starts with the
    // insert's index and then the last argument, 30.
    build_.Acton(angle, body, 2, {0, 0, 0}, -1, 30);
    // The path given ends in .lds, but the file written is ZO1.cd beside it, which is what the
    // tests open.
    EXPECT_TRUE(LdsWriteCd(t, (folder_.path() / "ZO1.lds").string()));
  }

  test::TempFolder folder_;
  test::AllocatedEngine engine_;
  // Declared after engine_ because it is built from it; members are initialised in declaration
  // order.
  test::DescriptorBuilder build_{engine_};
};

TEST_F(Tools, DumpListsCountersAndRecordsInUse) {
  const TRun run = RunProgram(folder_, "zo-cddump", "'" + (folder_.path() / "ZO1.cd").string() + "'");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::vector<std::string> dump;
  for (std::string line; std::getline(lines, line);) dump.push_back(line);
  // Ten counters, the header, one attribute, its two values, one insert and one angle make 16
  // lines.
  ASSERT_EQ(dump.size(), 10U + 1 + 1 + 2 + 1 + 1);
  // The Next counters hold the next free index and records start at 1. One attribute gives
  // NextAttrib 2, two values give NextValue 3, and a table without records shows 1.
  const std::vector<std::string> counters = {
      "counter SymbolSections 1", "counter NextFotom 1",      "counter NextSource 1", "counter NextHook 1",
      "counter NextAttrib 2",     "counter NextValue 3",      "counter CondBlocksUsed 0",
      "counter NextInsert 2",     "counter NextInsertCond 1", "counter NextAngle 2"};
  EXPECT_EQ(std::vector<std::string>(dump.begin(), dump.begin() + 10), counters);
  // rfind with position 0 matches only at the start of the line, so the fields after this prefix
  // are left open. The quotes inside the description must come out escaped.
  EXPECT_EQ(dump[10].rfind("header name=\"ZO1\" date=0 description=\"Zo \\\"one\\\"\" center=0,0,0 ", 0), 0U);
  EXPECT_EQ(dump[11].rfind("attrib 1 name=\"COLOR\" kind=0 ", 0), 0U);
  EXPECT_NE(dump[11].find(" first=1 count=2 "), std::string::npos);
  EXPECT_EQ(dump[12], "value 1 text=\"004\" display=\"\" flag=1");
  EXPECT_EQ(dump[13], "value 2 text=\"085\" display=\"\" flag=1");
  EXPECT_EQ(dump[14].rfind("insert 1 file=\"\" name=\"BODY\" ", 0), 0U);
  EXPECT_NE(dump[14].find(" rotations=90:2:1,0,0 "), std::string::npos);
  EXPECT_EQ(dump[15].rfind("angle 1 name=\"AZ\" ", 0), 0U);
  EXPECT_NE(dump[15].find(" range=-90,90 map=0,180 kind=0 actons=1:30:2:0,0,0:-1"), std::string::npos);
}

TEST_F(Tools, DumpRefusesAFileTheEngineRefuses) {
  // Cutting the file to 100 bytes makes it end too early. The dump must then print no records at
  // all, only the reason on standard error.
  fs::resize_file(folder_.path() / "ZO1.cd", 100);
  const TRun run = RunProgram(folder_, "zo-cddump", "'" + (folder_.path() / "ZO1.cd").string() + "'");
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("refused: file troncato"), std::string::npos);
}

TEST_F(Tools, ConfigureLoadsDescriptors) {
  const std::string folder = folder_.path().string();
  // The blank line gives no answer, and neither the failed load nor the unknown command ends the
  // session; the failures show only in the exit code.
  const TRun run = RunProgram(folder_, "zo-configure", "--descriptors '" + folder + "' --lang 1",
                       "load ZO1\n\nload NOPE\nfrobnicate now\n");
  // A script piping commands in can tell that some failed.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  EXPECT_EQ(run.Out, "loaded ZO1\nfailed NOPE\nunknown command frobnicate\n");
  // The path is logged for both names, so the message says that a read is being tried, not that it
  // succeeded.
  EXPECT_NE(run.Err.find("Sto leggendo l'lds: " + folder + "/ZO1.lds\n"), std::string::npos);
  EXPECT_NE(run.Err.find("Sto leggendo l'lds: " + folder + "/NOPE.lds\n"), std::string::npos);
  EXPECT_NE(run.Err.find("1 tipocompo : 1\n"), std::string::npos);  // the size report of the start
}

// The fixture is laid out by tests/data/config/make-fixture.py from the record
// layout, not by the engine's writer.
TEST_F(Tools, DumpOfTheFixture) {
  const fs::path fixture = fs::path(ZO_TEST_DATA_DIR) / "config" / "fixture.cd";
  const TRun run = RunProgram(folder_, "zo-cddump", "'" + fixture.string() + "'");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  // The whole dump is compared, so a change in the output format or in how records are read needs
  // a new fixture.cd.txt.
  EXPECT_EQ(run.Out, Read(fs::path(ZO_TEST_DATA_DIR) / "config" / "fixture.cd.txt"));
}

TEST_F(Tools, ConfigureLoadsTheFixture) {
  // A folder of its own, holding only the compiled file: the load has to work without a .lds
  // source.
  const fs::path descriptors = folder_.path() / "Lds";
  fs::create_directory(descriptors);
  fs::copy_file(fs::path(ZO_TEST_DATA_DIR) / "config" / "fixture.cd", descriptors / "FIXTURE.cd");
  // The name is accepted with or without .cd, and the answer repeats it as typed.
  const TRun run = RunProgram(folder_, "zo-configure", "--descriptors '" + descriptors.string() + "'",
                              "load FIXTURE\nload FIXTURE.cd\n");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, "loaded FIXTURE\nloaded FIXTURE.cd\n");
}

TEST_F(Tools, ConfigureOptions) {
  // 5 is the first number past the range, and x is no number at all; both get the same message.
  // Exit 2 and an empty output show that the load command on standard input was not carried out.
  const struct {
    const char* Arguments;
    const char* Error;
  } cases[] = {
      {"--lang 5", "--lang takes 0..4"},
      {"--lang x", "--lang takes 0..4"},
      {"--descriptors", "missing value"},
      {"--verbose 1", "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TRun run = RunProgram(folder_, "zo-configure", c.Arguments, "load ZO1\n");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
  }
}

}  // namespace
}  // namespace zo
