/*
 * Checks loading a descriptor by folder and name. A compiled file that is current is read
 * directly; otherwise the source is opened, read and name-checked, the compiled file and then the
 * listing are written, and the files are closed. A scripted compiler put into the engine records
 * these steps and fails at a chosen one, while real files in a temporary folder supply the
 * existence and times that decide what is current. A load that fails must leave the tables already
 * loaded untouched.
 */
#include "config/LdsLoad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"
#include "TempFolder.h"
#include "app/EnvironmentBlock.h"
#include "config/LdsCdFile.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// A compiler that builds one small descriptor and fails where it is told.
class ScriptedCompiler : public TLdsCompileChain {
 public:
  std::vector<std::string> Calls;
  std::string FailAt;  // the step that fails, or empty
  std::string Path;
  // No test passes 99 as a language, so it shows when the value was never handed over.
  std::uint8_t Language = 99;

  bool OpenSource(TConfigEngine& engine, const std::string& path, std::uint8_t language) override {
    Calls.push_back("open");
    Path = path;
    Language = language;
    if (FailAt == "open") return false;
    test::DescriptorBuilder build(engine);
    engine.Tables().Header.Name = "COMPILED";
    return true;
  }
  // The tables are filled before a failure is reported, so a failing read leaves a half-finished
  // descriptor behind that the load has to discard.
  bool ReadOperators(TConfigEngine& engine) override {
    Calls.push_back("read");
    test::DescriptorBuilder build(engine);
    engine.Tables().Header.Name = "COMPILED";
    engine.Tables().Counts.SymbolSections = 1;
    build.Attrib("COLOR", {"004"});
    const int insert = build.Insert("BODY");
    const int angle = build.Angle("AZ", 0, 360, 0, 360);
    // The angle is entered as 7 while its default is 15, so a load that forgets to reset the
    // angles is caught.
    build.Acton(angle, insert, 2, {}, 1.0, 7.0);
    engine.Tables().Angle(angle).Default = 15.0;
    return FailAt != "read";
  }
  bool CheckNames(TConfigEngine&) override {
    Calls.push_back("names");
    return FailAt != "names";
  }
  void WriteListing(TConfigEngine&, const std::string&) override { Calls.push_back("listing"); }
  void CloseFiles(TConfigEngine&) override { Calls.push_back("close"); }
};

class LdsLoading : public ::testing::Test {
 protected:
  LdsLoading() {
    engine_.InstallHooks(&hooks_);
    engine_.Compiler = &compiler_;
    // The scripted compiler never reads this text; the file matters for its presence and its time.
    // The unnamed stream closes at the end of the statement, so the source is complete before a
    // test starts.
    std::ofstream(Lds()) << "SYMBOL\nEND\n";
  }
  std::string Folder() const { return folder_.path().string() + "/"; }
  std::string Lds() const { return Folder() + "ABC.lds"; }
  std::string Cd() const { return Folder() + "ABC.cd"; }
  // Language 2 goes to the compiler as it is: LdsLoad does not pass it through LdsLanguageIndex,
  // which would turn 2 into 1.
  bool Load(const char* name = "ABC") { return LdsLoad(engine_, Folder(), name, 2); }

  test::TempFolder folder_;
  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  ScriptedCompiler compiler_;
};

TEST_F(LdsLoading, CompilesWritesAndStampsWhenThereIsNoCompiledFile) {
  test::LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_EQ(compiler_.Calls, (std::vector<std::string>{"open", "read", "names", "listing", "close"}));
  EXPECT_EQ(compiler_.Path, Lds());
  EXPECT_EQ(compiler_.Language, 2);
  EXPECT_EQ(log.Lines().front(), "Sto leggendo l'lds: " + Lds());
  EXPECT_TRUE(LdsCdIsCurrent(Lds()));
  EXPECT_EQ(engine_.Tables().Angle(1).Actons[0].Angle, 15.0);  // angles start at their defaults
  EXPECT_EQ(hooks_.CompositionInits, 1);

  // Now the compiled file is current: the source is not opened again.
  compiler_.Calls.clear();
  // Spoils the name in memory, so that finding COMPILED again proves the tables were read from the
  // compiled file. The name given may carry an extension, here .cd.
  engine_.Tables().Header.Name = "OTHER";
  ASSERT_TRUE(Load("ABC.cd"));
  EXPECT_TRUE(compiler_.Calls.empty());
  EXPECT_EQ(engine_.Tables().Header.Name, "COMPILED");
  // The composition rules are started after every successful load, also when nothing was compiled.
  EXPECT_EQ(hooks_.CompositionInits, 2);
}

TEST_F(LdsLoading, FailedStepsAreLoggedAndTheFilesClosed) {
  struct TCase {
    const char* FailAt;
    const char* Line;
    std::vector<std::string> Calls;
  };
  // No compiled file exists in this test, so every load has to compile. A failing step ends the
  // sequence, yet the files are still closed because the source was already open.
  const TCase cases[] = {
      {"read", "Errore nella lettura degli operatori ", {"open", "read", "close"}},
      {"names", "Errore nel controllo nomi simboli ", {"open", "read", "names", "close"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FailAt);
    test::LogCapture log;
    compiler_.FailAt = c.FailAt;
    compiler_.Calls.clear();
    const int inits = hooks_.CompositionInits;
    EXPECT_FALSE(Load());
    EXPECT_EQ(compiler_.Calls, c.Calls);
    EXPECT_EQ(log.LinesWith("Errore"), std::vector<std::string>{c.Line + Lds()});
    // The partly compiled tables are dropped: the rules have nothing new to start.
    EXPECT_EQ(hooks_.CompositionInits, inits);
  }
  compiler_.FailAt = "open";
  compiler_.Calls.clear();
  const int inits = hooks_.CompositionInits;
  EXPECT_FALSE(Load());
  EXPECT_EQ(compiler_.Calls, std::vector<std::string>{"open"});  // nothing was opened: nothing to close
  EXPECT_EQ(hooks_.CompositionInits, inits);
}

TEST_F(LdsLoading, AFailedCompileMakesTheOldCompiledFileCurrent) {
  ASSERT_TRUE(Load());
  const auto compiledBytes = fs::file_size(Cd());
  // The source is edited and no longer compiles.
  fs::last_write_time(Lds(), fs::last_write_time(Cd()) + std::chrono::seconds(30));
  compiler_.FailAt = "names";
  EXPECT_FALSE(Load());
  // After the failed compile the earlier compiled file counts as current although the source was
  // edited later; its size shows that its contents were not replaced. An edit that does not
  // compile is therefore not retried at each load.
  EXPECT_TRUE(LdsCdIsCurrent(Lds()));
  EXPECT_EQ(fs::file_size(Cd()), compiledBytes);
  // The next load takes the earlier compile without opening the source.
  compiler_.Calls.clear();
  engine_.Tables().Header.Name = "OTHER";
  EXPECT_TRUE(Load());
  EXPECT_TRUE(compiler_.Calls.empty());
  EXPECT_EQ(engine_.Tables().Header.Name, "COMPILED");
}

// The loaded descriptor with a value the user chose stays loaded, value
// and rules included, whichever step of a later compile fails: the source
// gone, unreadable, with names that do not cross-check, or a compiled file
// that cannot be written.
TEST_F(LdsLoading, ALoadThatFailsLeavesTheLoadedDescriptorAsItWas) {
  for (const char* failAt : {"open", "read", "names", "write"}) {
    SCOPED_TRACE(failAt);
    compiler_.FailAt.clear();
    // Clears what the previous round left, a compiled file or, after "write", a folder in its
    // place, which would keep the first load of this round from succeeding.
    fs::remove_all(Cd());
    ASSERT_TRUE(Load());
    engine_.Tables().Attrib(1).CurrentValue = "chosen";
    const TLdsCounts counts = engine_.Tables().Counts;
    const int inits = hooks_.CompositionInits;
    // Without a compiled file the second load cannot take the short way and must reach the failing
    // step.
    fs::remove_all(Cd());
    if (std::string_view(failAt) == "write") fs::create_directory(Cd());
    compiler_.FailAt = failAt;
    EXPECT_FALSE(Load());
    EXPECT_EQ(engine_.Tables().Header.Name, "COMPILED");
    EXPECT_EQ(engine_.Tables().Attrib(1).Name, "COLOR");
    // This is the telling check: a new compile gives the same names and counts, but "chosen" is in
    // no value list and can only have survived from before.
    EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "chosen");
    EXPECT_TRUE(engine_.Tables().Counts == counts);
    EXPECT_EQ(hooks_.CompositionInits, inits);
  }
}

// With no earlier compile to fall back on, nothing may be left that looks current, so the second
// load starts again from the source.
TEST_F(LdsLoading, AFailedFirstCompileLeavesNoCompiledFile) {
  compiler_.FailAt = "read";
  EXPECT_FALSE(Load());
  EXPECT_FALSE(fs::exists(Cd()));
  compiler_.Calls.clear();
  EXPECT_FALSE(Load());
  EXPECT_EQ(compiler_.Calls.front(), "open");
}

TEST_F(LdsLoading, AnUnwritableCompiledFileFailsTheLoad) {
  test::LogCapture log;
  fs::create_directory(Cd());  // a folder where the file should go
  EXPECT_FALSE(Load());
  EXPECT_EQ(log.LinesWith("Errore"), std::vector<std::string>{"Errore nella compilazione " + Lds()});
  // The listing is missing because the compiled file is written before it; the files are closed
  // all the same.
  EXPECT_EQ(compiler_.Calls, (std::vector<std::string>{"open", "read", "names", "close"}));
}

TEST_F(LdsLoading, WithoutAnInstalledCompilerTheLibrarysOwnCompiles) {
  engine_.Compiler = nullptr;
  const std::string programFolder = EnvBlock().ProgramFolder;
  // The library's compiler writes its log, ldslog, into the program folder, so this shared setting
  // points to the temporary folder during the load. It is put back before the first assertion,
  // because a failed ASSERT leaves the test at once and later tests would inherit the folder.
  EnvBlock().ProgramFolder = Folder();
  std::ofstream(Lds()) << "SYMBOL\n NAME OWN\n DATE 1/2/03\n VISUALIZE 0 0 0 1 1 1\nEND\n";
  const bool loaded = Load();
  EnvBlock().ProgramFolder = programFolder;
  ASSERT_TRUE(loaded);
  EXPECT_EQ(engine_.Tables().Header.Name, "OWN");
  EXPECT_TRUE(LdsCdIsCurrent(Lds()));
  std::ifstream log(Folder() + "ldslog");
  std::string line;
  // The log opens with two empty lines, so the title is the third. getline removes only the LF,
  // which leaves the CR to be compared.
  std::getline(log, line);
  std::getline(log, line);
  std::getline(log, line);
  EXPECT_EQ(line, "Risultati della lettura del file " + Lds() + ":\r");  // lines end in CR LF
}

TEST(LdsLanguageIndex, ProgramToDescriptorLanguages) {
  // Languages 1 and 2 change places, 0, 3 and 4 stay, and numbers outside that range fall back to
  // 0.
  const std::pair<std::int32_t, std::uint8_t> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}};
  for (const auto& [program, descriptor] : cases) EXPECT_EQ(LdsLanguageIndex(program), descriptor) << program;
}

}  // namespace
}  // namespace zo
