#include "app/InitEnvironment.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "FileBytes.h"

namespace zo {
namespace {

class InitEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(programFolder_);
    EnvBlock() = TEnvironmentBlock();
  }
  // A fresh block for the tests after this one: no lock of this test is left held.
  void TearDown() override { EnvBlock() = TEnvironmentBlock(); }

  TCommandLine CommandLine(const std::string& programName, std::vector<std::string> arguments = {}) const {
    return {programFolder_ / programName, std::move(arguments)};
  }

  test::TempFolder runtime_;
  test::ScopedEnv runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
  test::ScopedEnv tempFolder_{"TMPDIR", "/tmp"};
  test::ScopedEnv locale_{"LC_ALL", "C.UTF-8"};
  test::TempFolder root_;
  // A long folder: no path may be cut to a fixed length.
  const std::filesystem::path programFolder_ =
      root_.path() / "a folder whose name is long enough to pass eighty characters by itself" / "bin";
  test::RecordingUserInterface userInterface_;
};

TEST_F(InitEnvironmentTest, FillsTheBlockAndOpensTheLogUnderTheStationName) {
  std::ofstream(programFolder_ / "zo-configurator.LOG") << "previous run\n";
  ASSERT_EQ(InitEnvironment(CommandLine("zo-configurator"), "Quenlux Zo Configurator", true, true),
            TEnvironmentResult::Ready);

  const TEnvironmentBlock& environment = EnvBlock();
  EXPECT_EQ(environment.Title, "Quenlux Zo Configurator");
  EXPECT_EQ(environment.StationName, "zo-configurator");
  EXPECT_EQ(environment.ProgramIniName, "zo-configurator.INI");
  EXPECT_EQ(environment.ProgramFolder, programFolder_.string() + "/");
  EXPECT_EQ(environment.TempFolder, "/tmp/");
  EXPECT_EQ(environment.DecimalSeparator, ".");
  EXPECT_EQ(environment.ThousandSeparator, ".");  // C.UTF-8 has none: the default
  const std::string logPath = (programFolder_ / "zo-configurator.LOG").string();
  EXPECT_EQ(environment.LogFileName, logPath);
  EXPECT_GT(logPath.size(), 80u);

  LogProc("second line");
  ProgramLog().Flush();
  EXPECT_EQ(test::ReadBytes(logPath), "Opening log file " + logPath + "\nsecond line\n");
  ASSERT_NE(OwnInstanceLock(), nullptr);
  EXPECT_EQ(OwnInstanceLock()->State(), TInstanceLock::TState::Acquired);
}

TEST_F(InitEnvironmentTest, CutsTheStationNameToTwentyCharacters) {
  ASSERT_EQ(InitEnvironment(CommandLine("configuratore-àèìòù-abcdefgh.bin"), "Title", false, true),
            TEnvironmentResult::Ready);
  EXPECT_EQ(EnvBlock().StationName, "configuratore-àèìòù-");
  EXPECT_EQ(EnvBlock().ProgramIniName, "configuratore-àèìòù-.INI");
  EXPECT_EQ(EnvBlock().LogFileName, (programFolder_ / "configuratore-àèìòù-.LOG").string());
}

TEST_F(InitEnvironmentTest, WithoutAProgramFileTheStationIsNoAppInTheCurrentFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(programFolder_);
  const auto result = InitEnvironment(TCommandLine{}, "Title", false, false);
  std::filesystem::current_path(previous);
  ASSERT_EQ(result, TEnvironmentResult::Ready);
  EXPECT_EQ(EnvBlock().StationName, "NoApp");
  EXPECT_EQ(EnvBlock().ProgramFolder, programFolder_.string() + "/");
  EXPECT_TRUE(EnvBlock().LogFileName.empty());
}

TEST_F(InitEnvironmentTest, WhenNeitherLogNameCanBeCreatedTheStartEndsWithTheFallbackPath) {
  // Folders in the way of the log and of every fallback name: no file can be created, whoever runs the test.
  std::filesystem::create_directory(programFolder_ / "Abcdef.LOG");
  for (int number = 0; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "AbcRW%04d.LOG", number);
    std::filesystem::create_directory(programFolder_ / name);
  }
  const auto result = InitEnvironment(CommandLine("Abcdef"), "Title", false, true);

  EXPECT_EQ(result, TEnvironmentResult::LogNotWritable);
  ASSERT_EQ(userInterface_.messages.size(), 1u);
  EXPECT_EQ(userInterface_.kinds[0], TMessageKind::Error);
  const std::string prefix = "Unable to write " + programFolder_.string() + "/AbcRW";
  EXPECT_EQ(userInterface_.messages[0].substr(0, prefix.size()), prefix);
  EXPECT_EQ(userInterface_.messages[0].size(), prefix.size() + 8);  // four digits and ".LOG"
  EXPECT_TRUE(EnvBlock().LogFileName.empty());
}

TEST_F(InitEnvironmentTest, AProgramFolderThatIsGoneAlsoEndsTheStart) {
  EXPECT_EQ(InitEnvironment(CommandLine("missing/Abcdef"), "Title", false, true), TEnvironmentResult::LogNotWritable);
  ASSERT_EQ(userInterface_.messages.size(), 1u);
  EXPECT_NE(userInterface_.messages[0].find("/missing/AbcRW"), std::string::npos);
}

TEST_F(InitEnvironmentTest, ASecondStartHandsItsProjectToTheRunningInstance) {
  TInstanceLock running("Quenlux Zo Configurator");
  ASSERT_EQ(running.State(), TInstanceLock::TState::Acquired);
  std::ofstream(programFolder_ / "ProjectToLoad") << "old.qxc\nsecond line\n";

  const auto result = InitEnvironment(CommandLine("zo-configurator", {"a.qxc", "b.qxc"}),
                                      "Quenlux Zo Configurator", true, true);

  EXPECT_EQ(result, TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(test::ReadBytes(programFolder_ / "ProjectToLoad"), "a.qxc b.qxc");  // one name, as on a first start
  EXPECT_TRUE(running.TakeActivationRequest());
  EXPECT_EQ(userInterface_.beeps, 1);
  EXPECT_TRUE(userInterface_.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(programFolder_ / "zo-configurator.LOG"));  // the log of the running one stays
  EXPECT_EQ(OwnInstanceLock(), nullptr);
}

TEST_F(InitEnvironmentTest, ASecondStartWithoutArgumentsLeavesTheHandOffFileAlone) {
  TInstanceLock running("Quenlux Zo Configurator");
  std::ofstream(programFolder_ / "ProjectToLoad") << "old.qxc";
  EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator"), "Quenlux Zo Configurator", true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(test::ReadBytes(programFolder_ / "ProjectToLoad"), "old.qxc");
  EXPECT_TRUE(running.TakeActivationRequest());
}

// "zo-configurator -debug" while a window runs switches the debug log on; it
// is no document for the running window to fail to open.
TEST_F(InitEnvironmentTest, TheDebugSwitchOfASecondStartIsNotHandedOver) {
  TInstanceLock running("Quenlux Zo Configurator");
  struct TCase {
    std::vector<std::string> arguments;
    std::string handOffFile;
  };
  const TCase cases[] = {
      {{"-debug"}, "old.qxc"},
      {{"/DEBUG", "-debug"}, "old.qxc"},
      {{"-debug", "a.qxc"}, "a.qxc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::ofstream(programFolder_ / "ProjectToLoad") << "old.qxc";
    EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator", c.arguments), "Quenlux Zo Configurator", true, true),
              TEnvironmentResult::OtherInstanceActivated);
    EXPECT_EQ(test::ReadBytes(programFolder_ / "ProjectToLoad"), c.handOffFile);
    EXPECT_TRUE(running.TakeActivationRequest());
  }
}

// A runtime folder that does not exist is no reason to run a second window
// on the same workspace.
TEST_F(InitEnvironmentTest, AMissingRuntimeFolderStillFindsTheRunningInstance) {
  const test::ScopedEnv missing("XDG_RUNTIME_DIR", (runtime_.path() / "gone" / "run").c_str());
  const std::string title = "Zo InitEnvironmentTest " + std::to_string(getpid());
  TInstanceLock running(title);
  ASSERT_EQ(running.State(), TInstanceLock::TState::Acquired);
  EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator", {"a.qxc"}), title, true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_TRUE(running.TakeActivationRequest());
  EXPECT_FALSE(std::filesystem::exists(runtime_.path() / "gone"));
}

}  // namespace
}  // namespace zo
