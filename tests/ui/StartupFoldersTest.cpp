// The real program's files and documents by folder: a document named
// relative to the folder the user starts from, on a first start and in a
// hand-over to the running window (which works in the working folder); and an
// installation whose folder takes no files, which keeps its engine log and
// hand-off file in the user's state folder.

#include <unistd.h>

#include <cstdlib>

#include "ProgramUnderX.h"
#include "tests/ScopedEnv.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::kTitle;
using test::ReadFile;
using test::WaitFor;

class StartupFoldersTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (IsSkipped()) return;
    MakeDemoWorkspace();
    LeaveTheProgramsLeaksUnchecked();
  }

  // A wall light, as the program writes documents: UTF-16LE with a byte-order mark.
  fs::path Document(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::string bytes = "\xFF\xFE";
    for (const char c :
         "<att_attrib><conf_save>" + std::string(test::kWallLightConfSave) + "</conf_save></att_attrib>\r\n")
      bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // Started from `folder`, as from a shell that went there first.
  pid_t StartIn(const fs::path& folder, const std::vector<std::string>& arguments) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const pid_t pid = StartConfigurator(arguments);
    fs::current_path(previous);
    return pid;
  }

  static bool Holds(const fs::path& log, const std::string& line) {
    return ReadFile(log).find(line + "\n") != std::string::npos;
  }

  // The dialogs the process shows over its main window (a refused document's box).
  std::size_t BoxesOver(pid_t pid) {
    std::size_t boxes = 0;
    for (Window window : StackedWindows(pid)) boxes += !IsSplash(window) && !IsMainWindow(window);
    return boxes;
  }
};

TEST_F(StartupFoldersTest, ADocumentNamedFromTheCallersFolderOpensOnAFirstStart) {
  const fs::path docs = workspace_.path() / "docs";
  const fs::path document = Document(docs / "wall 3000.qxc");
  const pid_t pid = StartIn(docs, {"wall 3000.qxc"});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  ASSERT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  EXPECT_TRUE(WaitFor([&] { return Holds(LogFile(), "Document opened: " + document.string()); }))
      << "the document was not opened";
  CloseProgram(pid);
}

TEST_F(StartupFoldersTest, ADocumentNamedFromTheCallersFolderIsHandedOverWhole) {
  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(CloseDialogsUntilSettled(first).mainWindow);

  const fs::path docs = workspace_.path() / "docs";
  const fs::path document = Document(docs / "wall 3000.qxc");
  const pid_t second = StartIn(docs, {"wall 3000.qxc"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(ExitCodeOfStarted(second), 0);
  EXPECT_TRUE(WaitFor([&] { return Holds(LogFile(), "Document opened: " + document.string()); }))
      << "the running window did not open the document handed over";
  EXPECT_EQ(BoxesOver(first), 0u);
  CloseProgram(first);
}

// A runtime folder as a shell may hand it on: a relative one made a folder in
// the caller's folder at each start, a missing one let a second window run on
// the same workspace. Either is taken as none: one instance, no stray folder.
TEST_F(StartupFoldersTest, ARuntimeFolderThatIsNoFolderStillKeepsOneInstance) {
  const std::string values[] = {"run", (workspace_.path() / "gone" / "run").string()};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", value.c_str());
    const fs::path caller = workspace_.path() / "caller";
    fs::create_directories(caller);
    const pid_t first = StartIn(caller, {});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(CloseDialogsUntilSettled(first).mainWindow);
    const pid_t second = StartIn(caller, {});
    ASSERT_GT(second, 0);
    EXPECT_EQ(ExitCodeOfStarted(second), 0) << "a second window ran";
    CloseProgram(first);
    EXPECT_EQ(std::distance(fs::directory_iterator(caller), fs::directory_iterator()), 0);
    EXPECT_FALSE(fs::exists(workspace_.path() / "gone"));
  }
}

// A program folder on a read-only mount of a private mount namespace, as
// under /usr for a user without root: the superuser meets it too.
class ReadOnlyInstallationTest : public StartupFoldersTest {
 public:
  void SetUp() override {
    StartupFoldersTest::SetUp();
    if (IsSkipped()) return;
    const std::string probe = "unshare -rm sh -c 'mount --bind -o ro \"$0\" \"$0\" && ! touch \"$0/probe\"' " +
                              programFolder_.path().string() + " 2>/dev/null";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no private mount namespace for a read-only folder";
  }

  pid_t StartReadOnly(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"-rm", "sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"",
                                        programFolder_.path().string(), program_.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = test::Start("/usr/bin/unshare", command);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

  test::TempFolder stateHome_;
  test::ScopedEnv state_{"XDG_STATE_HOME", stateHome_.path().c_str()};
};

TEST_F(ReadOnlyInstallationTest, TheLogAndTheHandOffLiveInTheUsersStateFolder) {
  const pid_t first = StartReadOnly({});
  ASSERT_GT(first, 0);
  const TSettled settled = CloseDialogsUntilSettled(first);
  ASSERT_TRUE(settled.mainWindow) << "the start ended";
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  const fs::path log = stateHome_.path() / "zo-configurator" / "zo-configurator.LOG";
  EXPECT_TRUE(ReadFile(log).starts_with("Opening log file " + log.string() + "\n"));

  const fs::path document = Document(workspace_.path() / "wall.qxc");
  const pid_t second = StartReadOnly({document.string()});
  ASSERT_GT(second, 0);
  EXPECT_EQ(ExitCodeOfStarted(second), 0);
  EXPECT_TRUE(WaitFor([&] { return Holds(log, "Document opened: " + document.string()); }))
      << "the running window did not find the document handed over";
  EXPECT_FALSE(fs::exists(stateHome_.path() / "zo-configurator" / "ProjectToLoad"));
  CloseProgram(first);
  // Nothing was left beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(programFolder_.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zo
