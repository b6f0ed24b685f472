// zo-configure's attrs, set, reeval and conferror on a descriptor written by
// the engine, with the texts of a demo workspace.

#include <gtest/gtest.h>

#include <optional>

#include "DescriptorBuilder.h"
#include "ProgramRun.h"
#include "config/LdsAvailability.h"
#include "config/LdsCdFile.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// Writes the descriptor RE.lds into a temporary folder and points ODBCINI there, so that the
// programs run against files of the test's own; the destructor puts the variable back.
class ReevaluationCommands : public ::testing::Test {
 protected:
  ReevaluationCommands() {
    // The old value is copied before the overwrite, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = getenv("ODBCINI")) savedOdbcIni_ = old;
    setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
    TLdsTables& t = engine_.Tables();
    t.Header.Name = "RE";
    t.Counts.SymbolSections = 1;
    const int mount = build_.Attrib("MOUNT", {"WALL", "CEIL"});
    const int colour = build_.Attrib("COLOR", {"004", "085", "007"});
    const int lens = build_.Attrib("LENS", {"CLEAR"});
    const int length = build_.Attrib("LENGTH", {}, kAttribMisura);
    const int note = build_.Attrib("NOTE", {}, kAttribTesto);
    build_.Attrib("CAPS", {"TPS", "TPC"}, kAttribStruttura);
    // With MOUNT at WALL, COLOR keeps only 007, while LENS loses its single value and so raises
    // the configuration error the test expects.
    t.Attrib(colour).HasConstraints = t.Attrib(lens).HasConstraints = 1;
    EXPECT_TRUE(AddValueCondition(t, 1, colour, mount, "CEIL"));
    EXPECT_TRUE(AddValueCondition(t, 2, colour, mount, "CEIL"));
    EXPECT_TRUE(AddValueCondition(t, 1, lens, mount, "CEIL"));
    t.Attrib(length).CurrentValue = "900";
    t.Attrib(length).MinValue = 100;
    t.Attrib(length).MaxValue = 2000;
    t.Attrib(note).CurrentValue = "none";
    EXPECT_TRUE(LdsWriteCd(t, (folder_.path() / "RE.lds").string()));
  }
  ~ReevaluationCommands() override {
    if (savedOdbcIni_) {
      setenv("ODBCINI", savedOdbcIni_->c_str(), 1);
    } else {
      unsetenv("ODBCINI");
    }
  }

  TempFolder folder_;
  // Empty when ODBCINI was not set, which the destructor must tell apart from a variable set to an
  // empty text.
  std::optional<std::string> savedOdbcIni_;
  AllocatedEngine engine_;
  // Built from engine_, so it has to be declared after it.
  DescriptorBuilder build_{engine_};
};

TEST_F(ReevaluationCommands, AttributeChangesTakeTheRoadOfThePanel) {
  const fs::path work = folder_.path() / "work";
  ASSERT_EQ(RunProgram(folder_, "zo-demo", "'" + work.string() + "'").Exit, 0);
  // The commands build on each other: COLOR 004 is refused while MOUNT is WALL, and COLOR 085
  // passes only because MOUNT CEIL comes before it. LENGTH 2000 equals the maximum and is
  // accepted, so the limit itself is in range. An accepted set prints nothing.
  const TRun run = RunProgram(folder_, "zo-configure",
                              "--working '" + work.string() + "' --descriptors '" + folder_.path().string() +
                                  "' --lang 1",
                              "load RE\nreeval\nattrs\nconferror\n"
                              "set COLOR 004\nset COLOR 999\nset NOPE X\n"
                              "set LENGTH 50\nset LENGTH 2500\nset LENGTH abc\nset LENGTH 2000\n"
                              "set NOTE two words\nset MOUNT CEIL\nset COLOR 085\n"
                              "set CAPS FOO\nset CAPS TPC\nset LENGTH 1200.5\nset LENGTH 1200,5\nattrs\nconferror\n");
  // The refused values fail the session.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  // The flags end an attrs line, one digit per listed value and none for a measure or text. COLOR
  // shows 6 because reeval moved it from 004 to 007. conferror prints 1 and later 0 before the
  // same message: the flag follows the configuration, while the text of the last failure stays.
  EXPECT_EQ(run.Out,
            "loaded RE\n"
            "1 MOUNT WALL 0 11\n"
            "2 COLOR 007 6 001\n"
            "3 LENS CLEAR 0 0\n"
            "4 LENGTH 900 0\n"
            "5 NOTE none 0\n"
            "6 CAPS TPS 0 11\n"
            "1 LENS CLEAR not available MOUNT WALL\n"
            "value not allowed 004\n"
            "unknown value 999\n"
            "unknown attribute NOPE\n"
            "Input error: 50 below the minimum 100\n"
            "Input error: 2500 above the maximum 2000\n"
            "Input error: abc Invalid value\n"
            // A structure keeps to its codes and a measure to whole numbers.
            "unknown value FOO\n"
            "Input error: 1200.5 Invalid value\n"
            "Input error: 1200,5 Invalid value\n"
            "1 MOUNT CEIL 0 11\n"
            "2 COLOR 085 0 111\n"
            "3 LENS CLEAR 0 1\n"
            "4 LENGTH 2000 0\n"
            "5 NOTE two words 0\n"
            "6 CAPS TPC 0 11\n"
            "0 LENS CLEAR not available MOUNT WALL\n");
}

}  // namespace
}  // namespace zo::test
