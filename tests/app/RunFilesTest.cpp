// Where the run's own files go: a document name of the command line made
// absolute against the caller's folder (the start-up later changes folder),
// and the folder of the engine log and the hand-off file, which is the
// user's state folder when the program's folder takes no files.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/EngineLog.h"
#include "app/InitEnvironment.h"
#include "app/RunFilesFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

TEST(DocumentName, ARelativeNameIsTakenInTheCallersFolder) {
  struct TCase {
    const char* name;
    const char* caller;
    const char* expected;
  };
  const TCase cases[] = {
      {"wall 3000.qxc", "/home/anna/docs", "/home/anna/docs/wall 3000.qxc"},
      {"  \"wall 3000.qxc\" ", "/home/anna/docs", "/home/anna/docs/wall 3000.qxc"},
      {"../old/wall.qxc", "/home/anna/docs", "/home/anna/old/wall.qxc"},
      {"./wall.qxc", "/home/anna/docs", "/home/anna/docs/wall.qxc"},
      {"/srv/wall.qxc", "/home/anna/docs", "/srv/wall.qxc"},
      {"NONE", "/home/anna/docs", "NONE"},
      {"", "/home/anna/docs", ""},
      {"wall.qxc", "", "wall.qxc"},  // no caller's folder known: as given
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AbsoluteDocumentName(c.name, c.caller), c.expected);
  }
  // A name with blanks may come in several arguments: the whole name is resolved.
  EXPECT_EQ(CommandLineDocumentName({"/opt/zo/zo-configurator", {"wall", "3000.qxc"}, "/home/anna/docs"}),
            "/home/anna/docs/wall 3000.qxc");
}

// The home folder of this account in the user database.
fs::path AccountHome() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? fs::path(entry->pw_dir) : fs::path();
}

// Without HOME the folder was the relative ./.local/state: the hand-off file
// landed in the caller's folder while the running window looked in its own.
TEST(UserStateFolder, WithoutAnAbsoluteHomeItIsTheAccountsHomeFromTheUserDatabase) {
  const fs::path home = AccountHome();
  ASSERT_TRUE(home.is_absolute());
  const test::ScopedEnv state("XDG_STATE_HOME", nullptr);
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    SCOPED_TRACE(unusable ? unusable : "unset");
    const test::ScopedEnv homeVariable("HOME", unusable);
    EXPECT_EQ(UserStateFolder(), home / ".local" / "state" / "zo-configurator");
  }
}

TEST(UserStateFolder, FollowsXdgStateHomeElseTheHomeFolder) {
  {
    const test::ScopedEnv state("XDG_STATE_HOME", "/var/state/anna");
    EXPECT_EQ(UserStateFolder(), fs::path("/var/state/anna/zo-configurator"));
  }
  const test::ScopedEnv home("HOME", "/home/anna");
  for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/state"}) {
    const test::ScopedEnv state("XDG_STATE_HOME", unset);
    EXPECT_EQ(UserStateFolder(), fs::path("/home/anna/.local/state/zo-configurator"));
  }
}

class RunFilesFolderTest : public ::testing::Test {
 protected:
  test::TempFolder root_;
  const fs::path program_ = root_.path() / "opt" / "zo";
  const fs::path state_ = root_.path() / "state";
  test::ScopedEnv stateHome_{"XDG_STATE_HOME", state_.c_str()};
};

TEST_F(RunFilesFolderTest, AProgramFolderThatTakesFilesKeepsThem) {
  fs::create_directories(program_);
  EXPECT_EQ(RunFilesFolder(program_), program_);
  // A missing folder is no read-only installation: its failure shows where a file is made.
  EXPECT_EQ(RunFilesFolder(root_.path() / "missing"), root_.path() / "missing");
  EXPECT_FALSE(fs::exists(state_));
}

TEST_F(RunFilesFolderTest, AReadOnlyProgramFolderSendsTheLogAndTheHandOffToTheStateFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder (the program test covers a read-only mount)";
  fs::create_directories(program_);
  fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  EXPECT_EQ(RunFilesFolder(program_), state_ / "zo-configurator");
  EXPECT_TRUE(fs::is_directory(state_ / "zo-configurator"));

  EnvBlock() = TEnvironmentBlock();
  test::RecordingUserInterface userInterface;
  test::TempFolder runtime;
  const test::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str());
  const TCommandLine commandLine{program_ / "zo-configurator", {"wall.qxc"}, "/home/anna/docs"};
  ASSERT_EQ(InitEnvironment(commandLine, "Quenlux Zo Configurator", true, true), TEnvironmentResult::Ready);
  EXPECT_EQ(EnvBlock().LogFileName, (state_ / "zo-configurator" / "zo-configurator.LOG").string());
  EXPECT_TRUE(userInterface.messages.empty());

  // A second start hands its document over in the same folder, made absolute.
  const TEnvironmentBlock running = std::move(EnvBlock());
  EnvBlock() = TEnvironmentBlock();
  EXPECT_EQ(InitEnvironment(commandLine, "Quenlux Zo Configurator", true, true),
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_EQ(test::ReadBytes(state_ / "zo-configurator" / "ProjectToLoad"), "/home/anna/docs/wall.qxc");
  fs::permissions(program_, fs::perms::owner_all, fs::perm_options::replace);
  EnvBlock() = TEnvironmentBlock();
}

}  // namespace
}  // namespace zo
