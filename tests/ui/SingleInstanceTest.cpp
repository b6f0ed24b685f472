// Two starts of the configurator under one X server: the second hands its
// project to the first, which comes to the front and opens it, and ends at once. Windows
// are told apart by the process that owns them, so that tests running side
// by side on the same server do not see each other's windows.

#include "ProgramUnderX.h"
#include "platform/WorkspaceLock.h"
#include "tests/ScopedEnv.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::kTitle;
using test::ReadFile;
using test::WaitFor;

class SingleInstanceTest : public test::ProgramUnderX {
 protected:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (!IsSkipped()) MakeDemoWorkspace();
  }
  void TearDown() override {
    if (cover_) XDestroyWindow(display_, cover_);
    ProgramUnderX::TearDown();
  }
  std::vector<Window> StackedWindows(pid_t owner) { return ProgramUnderX::StackedWindows(owner, cover_); }

  Window cover_ = 0;
};

TEST_F(SingleInstanceTest, ASecondStartHandsOverItsProjectWhichTheRaisedFirstOpens) {
  const fs::path log = programFolder_.path() / "zo-configurator.LOG";
  const std::string firstLine = "Opening log file " + log.string() + "\n";

  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  // The splash goes before the main window settles alone.
  ASSERT_TRUE(WaitFor([&] {
    const auto stack = StackedWindows(first);
    return stack.size() == 1 && !IsSplash(stack.front()) && IsMainWindow(stack.front());
  })) << "the first window never showed";
  EXPECT_EQ(TitleOf(StackedWindows(first).front()), kTitle);
  const std::string logBefore = ReadFile(log);
  ASSERT_EQ(logBefore.substr(0, firstLine.size()), firstLine);

  // Another window covers the configurator.
  cover_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1280, 1024, 0, 0, 0);
  XMapRaised(display_, cover_);
  ASSERT_TRUE(WaitFor([&] {
    const auto stack = StackedWindows(first);
    return stack.size() == 2 && stack.back() == cover_;
  }));

  // A wall light, as the program writes documents: UTF-16LE with a byte-order mark.
  const fs::path document = workspace_.path() / "wall.qxc";
  std::string bytes = "\xFF\xFE";
  for (const char c : "<att_attrib><conf_save>" + std::string(test::kWallLightConfSave) + "</conf_save></att_attrib>")
    bytes += std::string{c, '\0'};
  std::ofstream(document, std::ios::binary) << bytes;

  const pid_t second = test::Start(program_, {document.string()});
  ASSERT_GT(second, 0);
  EXPECT_EQ(test::ExitCodeOf(second), 0);
  EXPECT_TRUE(WaitFor([&] {
    const auto stack = StackedWindows(first);
    return stack.size() == 2 && stack.back() != cover_;
  })) << "the first window was not raised";
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(programFolder_.path() / "ProjectToLoad"); }))
      << "the first instance never took the document handed over";

  // The first instance runs on with its log intact; the second never wrote one.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
  std::set<fs::path> files;
  for (const auto& entry : fs::directory_iterator(programFolder_.path())) files.insert(entry.path());
  EXPECT_EQ(files, (std::set<fs::path>{program_, log, TWorkspaceLock::Path(programFolder_.path(), kTitle)}));
  for (Window window : StackedWindows(first))
    if (window != cover_) CloseWindow(window);
  EXPECT_TRUE(ExitCodeOfStarted(first).has_value());
  const std::string logAfter = ReadFile(log);
  EXPECT_EQ(logAfter.substr(0, logBefore.size()), logBefore);
  EXPECT_NE(logAfter.find("Document opened: " + document.string() + "\n"), std::string::npos)
      << "the document handed over was not opened";
}

// A second start of another installation (another program folder) finds the
// first running, which takes documents in its own folder only: the second
// tells in a box that the document was not opened and ends with an error,
// and no hand-off file is left for a later start to open unasked.
TEST_F(SingleInstanceTest, AHandOffToTheInstanceOfAnotherInstallationIsToldAndLeavesNoFile) {
  LeaveTheProgramsLeaksUnchecked();
  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(CloseDialogsUntilSettled(first).mainWindow);

  const fs::path otherFolder = workspace_.path() / "other installation";
  fs::create_directories(otherFolder);
  const fs::path other = otherFolder / "zo-configurator";
  fs::copy_file(program_, other);
  fs::permissions(other, fs::perms::owner_all, fs::perm_options::add);
  const fs::path document = workspace_.path() / "wall.qxc";
  std::string bytes = "\xFF\xFE";
  for (const char c : "<att_attrib><conf_save>" + std::string(test::kWallLightConfSave) + "</conf_save></att_attrib>")
    bytes += std::string{c, '\0'};
  std::ofstream(document, std::ios::binary) << bytes;

  const pid_t second = test::Start(other, {document.string()});
  ASSERT_GT(second, 0);
  ASSERT_TRUE(WaitFor([&] { return !StackedWindows(second).empty(); })) << "the second start showed no box";
  for (Window window : StackedWindows(second)) CloseWindow(window);
  EXPECT_EQ(test::ExitCodeOf(second), 1);
  EXPECT_FALSE(fs::exists(otherFolder / "ProjectToLoad"));
  EXPECT_FALSE(fs::exists(programFolder_.path() / "ProjectToLoad"));

  CloseProgram(first);
  EXPECT_EQ(ReadFile(LogFile()).find("Document opened"), std::string::npos);
}

// A start from a shell that has no runtime folder beside one from the
// desktop that has: one workspace, so one window, which takes the document.
TEST_F(SingleInstanceTest, AStartWithoutTheRuntimeFolderHandsOverToTheFirst) {
  LeaveTheProgramsLeaksUnchecked();
  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(CloseDialogsUntilSettled(first).mainWindow);

  const fs::path document = workspace_.path() / "wall.qxc";
  std::string bytes = "\xFF\xFE";
  for (const char c : "<att_attrib><conf_save>" + std::string(test::kWallLightConfSave) + "</conf_save></att_attrib>")
    bytes += std::string{c, '\0'};
  std::ofstream(document, std::ios::binary) << bytes;
  pid_t second = -1;
  {
    const test::ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    second = StartConfigurator({document.string()});
  }
  ASSERT_GT(second, 0);
  EXPECT_EQ(ExitCodeOfStarted(second), 0) << "a second window ran";
  EXPECT_TRUE(WaitFor([&] { return ReadFile(LogFile()).find("Document opened: " + document.string() + "\n") !=
                                   std::string::npos; }))
      << "the document handed over was not opened";
  CloseProgram(first);
}

// "zo-configurator -debug" beside a running window switches the debug log
// on; it is no document for that window to fail to open ("cannot open
// …/-debug"), and a document handed over next opens without a box first.
TEST_F(SingleInstanceTest, TheDebugSwitchOfASecondStartIsNoDocument) {
  LeaveTheProgramsLeaksUnchecked();
  const fs::path log = programFolder_.path() / "zo-configurator.LOG";
  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(CloseDialogsUntilSettled(first).mainWindow);

  const pid_t second = test::Start(program_, {"-debug"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(test::ExitCodeOf(second), 0);
  EXPECT_FALSE(fs::exists(programFolder_.path() / "ProjectToLoad"));

  const fs::path document = workspace_.path() / "wall.qxc";
  std::string bytes = "\xFF\xFE";
  for (const char c : "<att_attrib><conf_save>" + std::string(test::kWallLightConfSave) + "</conf_save></att_attrib>")
    bytes += std::string{c, '\0'};
  std::ofstream(document, std::ios::binary) << bytes;
  const pid_t third = test::Start(program_, {"/debug", document.string()});
  ASSERT_GT(third, 0);
  EXPECT_EQ(test::ExitCodeOf(third), 0);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(log).find("Document opened: " + document.string() + "\n") != std::string::npos; }))
      << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("-debug"), std::string::npos) << ReadFile(log);
  CloseProgram(first);
}

// The second start opened the debug log before it knew it was the second:
// the running instance's trace was wiped.
TEST_F(SingleInstanceTest, ASecondStartLeavesTheRunningInstancesDebugLogWhole) {
  LeaveTheProgramsLeaksUnchecked();
  std::ofstream(programFolder_.path() / "debug.debug");
  const fs::path debugLog = programFolder_.path() / "HHDebug.txt";
  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor([&] {
    const auto stack = StackedWindows(first);
    return stack.size() == 1 && IsMainWindow(stack.front());
  })) << "the first window never showed";
  const std::string traceBefore = ReadFile(debugLog);
  ASSERT_NE(traceBefore.find("Creating the main form\n"), std::string::npos) << traceBefore;

  const pid_t second = test::Start(program_, {});
  ASSERT_GT(second, 0);
  EXPECT_EQ(test::ExitCodeOf(second), 0);
  EXPECT_TRUE(ReadFile(debugLog).starts_with(traceBefore)) << ReadFile(debugLog);
  CloseProgram(first);
}

TEST_F(SingleInstanceTest, WhenNoLogCanBeWrittenTheStartEndsWithAnErrorBox) {
  // Folders in the way of the log and of every fallback name: no user can create either.
  fs::create_directory(programFolder_.path() / "zo-configurator.LOG");
  for (int number = 0; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "zo-RW%04d.LOG", number);
    fs::create_directory(programFolder_.path() / name);
  }
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);

  // The error box waits for the user: close it as a window manager would.
  std::vector<Window> windows;
  ASSERT_TRUE(WaitFor([&] { return (windows = StackedWindows(pid)).size() == 1; })) << "no error box";
  CloseWindow(windows.front());

  const auto exitCode = ExitCodeOfStarted(pid);
  ASSERT_TRUE(exitCode.has_value());
  EXPECT_NE(*exitCode, 0);
  for (const auto& entry : fs::directory_iterator(programFolder_.path()))
    EXPECT_TRUE(entry.is_directory() || entry.path() == program_ ||
                entry.path() == TWorkspaceLock::Path(programFolder_.path(), kTitle))
        << entry.path();
}

}  // namespace
}  // namespace zo
