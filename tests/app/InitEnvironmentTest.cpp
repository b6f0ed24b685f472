#include "app/InitEnvironment.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "FileBytes.h"

namespace zo {
namespace {

// A running instance whose event loop answers each activation request with
// the folder where it takes handed documents, on a thread of its own.
class TAnsweringInstance {
 public:
  TAnsweringInstance(const std::string& title, const std::string& handOffFolder) : lock_(title) {
    lock_.SetActivationAnswer(handOffFolder);
    thread_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        if (lock_.TakeActivationRequest()) ++requests_;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  TInstanceLock::TState State() const { return lock_.State(); }
  // Whether a request came within a second.
  bool Requested() const {
    for (int wait = 0; wait < 200 && requests_ == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return requests_ > 0;
  }

 private:
  TInstanceLock lock_;
  std::atomic<int> requests_ = 0;
  std::jthread thread_;
};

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
  const TAnsweringInstance running("Quenlux Zo Configurator", programFolder_.string());
  ASSERT_EQ(running.State(), TInstanceLock::TState::Acquired);
  std::ofstream(programFolder_ / "ProjectToLoad") << "old.qxc\nsecond line\n";

  // A name with a blank, unquoted, is one name as on a first start.
  const auto result = InitEnvironment(CommandLine("zo-configurator", {"a", "b.qxc"}),
                                      "Quenlux Zo Configurator", true, true);

  EXPECT_EQ(result, TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(test::ReadBytes(programFolder_ / "ProjectToLoad"), "a b.qxc");
  EXPECT_TRUE(running.Requested());
  EXPECT_EQ(userInterface_.beeps, 1);
  EXPECT_TRUE(userInterface_.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(programFolder_ / "zo-configurator.LOG"));  // the log of the running one stays
  EXPECT_EQ(OwnInstanceLock(), nullptr);
}

// The instance running is another installation (another program folder): it
// looks for the document in its own folder, so the start says it was not
// opened, ends with an error and leaves no file to open unasked later.
TEST_F(InitEnvironmentTest, AHandOffToAnotherInstallationIsToldAndLeavesNoFile) {
  const std::filesystem::path other = root_.path() / "other install" / "bin";
  std::filesystem::create_directories(other);
  const TAnsweringInstance running("Quenlux Zo Configurator", other.string());

  const auto result =
      InitEnvironment(CommandLine("zo-configurator", {"wall.qxc"}), "Quenlux Zo Configurator", true, true);

  EXPECT_EQ(result, TEnvironmentResult::HandOffNotTaken);
  EXPECT_TRUE(running.Requested());
  EXPECT_FALSE(std::filesystem::exists(programFolder_ / "ProjectToLoad"));
  EXPECT_FALSE(std::filesystem::exists(other / "ProjectToLoad"));
  ASSERT_EQ(userInterface_.messages.size(), 1u);
  EXPECT_EQ(userInterface_.kinds[0], TMessageKind::Error);
  EXPECT_NE(userInterface_.messages[0].find("Not opened: wall.qxc"), std::string::npos) << userInterface_.messages[0];
  EXPECT_NE(userInterface_.messages[0].find(other.string()), std::string::npos) << userInterface_.messages[0];

  // Its start without a document only brings it forward.
  EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator"), "Quenlux Zo Configurator", true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(userInterface_.messages.size(), 1u);
}

// The same folder by another path (a link) is the same installation.
TEST_F(InitEnvironmentTest, TheRunningInstancesFolderByAnotherPathTakesTheHandOff) {
  const std::filesystem::path link = root_.path() / "link";
  std::filesystem::create_directory_symlink(programFolder_, link);
  const TAnsweringInstance running("Quenlux Zo Configurator", link.string() + "/");
  EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator", {"wall.qxc"}), "Quenlux Zo Configurator", true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(test::ReadBytes(programFolder_ / "ProjectToLoad"), "wall.qxc");
  EXPECT_TRUE(userInterface_.messages.empty());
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
  const TAnsweringInstance running("Quenlux Zo Configurator", programFolder_.string());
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
    EXPECT_TRUE(running.Requested());
  }
}

// A lock that is not where it is sought is named in the engine log, after
// the log's first line.
TEST_F(InitEnvironmentTest, TheLogNamesARuntimeFolderThatWasNotAsFound) {
  const std::filesystem::path folder = runtime_.path() / "zo-configurator";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  const std::string title = "Zo InitEnvironmentTest " + std::to_string(getpid());
  ASSERT_EQ(InitEnvironment(CommandLine("zo-configurator"), title, true, true), TEnvironmentResult::Ready);
  ProgramLog().Flush();
  const std::string logPath = (programFolder_ / "zo-configurator.LOG").string();
  EXPECT_EQ(test::ReadBytes(logPath), "Opening log file " + logPath + "\nInstance lock: " + folder.string() +
                                          " was open to other users' reading: closed to them\n");
  ASSERT_NE(OwnInstanceLock(), nullptr);
  EXPECT_EQ(OwnInstanceLock()->State(), TInstanceLock::TState::Acquired);
}

// A runtime folder that does not exist is no reason to run a second window
// on the same workspace.
TEST_F(InitEnvironmentTest, AMissingRuntimeFolderStillFindsTheRunningInstance) {
  const test::ScopedEnv missing("XDG_RUNTIME_DIR", (runtime_.path() / "gone" / "run").c_str());
  const std::string title = "Zo InitEnvironmentTest " + std::to_string(getpid());
  const TAnsweringInstance running(title, programFolder_.string());
  ASSERT_EQ(running.State(), TInstanceLock::TState::Acquired);
  EXPECT_EQ(InitEnvironment(CommandLine("zo-configurator", {"a.qxc"}), title, true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_TRUE(running.Requested());
  EXPECT_FALSE(std::filesystem::exists(runtime_.path() / "gone"));
}

// A program folder whose lock cannot be made is named in the log; the lock
// in the runtime folder still keeps the run the one instance there.
TEST_F(InitEnvironmentTest, TheLogNamesAWorkspaceLockThatCannotBeMade) {
  const std::string title = "Zo InitEnvironmentTest " + std::to_string(getpid());
  const std::filesystem::path blocked = TWorkspaceLock::Path(programFolder_, title);
  std::filesystem::create_directory(blocked);
  ASSERT_EQ(InitEnvironment(CommandLine("zo-configurator"), title, true, true), TEnvironmentResult::Ready);
  ProgramLog().Flush();
  const std::string logPath = (programFolder_ / "zo-configurator.LOG").string();
  EXPECT_EQ(test::ReadBytes(logPath), "Opening log file " + logPath + "\nInstance lock: " + blocked.string() +
                                          " cannot be opened: Is a directory\n");
  ASSERT_NE(OwnInstanceLock(), nullptr);
  EXPECT_EQ(OwnInstanceLock()->State(), TInstanceLock::TState::Acquired);
  EXPECT_EQ(TInstanceLock(title).State(), TInstanceLock::TState::HeldByRunningInstance);
}

}  // namespace
}  // namespace zo
