// Two starts of the configurator under one X server: the second hands its
// project to the first, which comes to the front, and ends at once. Windows
// are told apart by the process that owns them, so that tests running side
// by side on the same server do not see each other's windows.

#include "ProgramUnderX.h"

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

TEST_F(SingleInstanceTest, ASecondStartHandsOverItsProjectAndRaisesTheFirst) {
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

  const pid_t second = test::Start(program_, {"a.qxc"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(test::ExitCodeOf(second), 0);
  EXPECT_EQ(ReadFile(programFolder_.path() / "ProjectToLoad"), "a.qxc");
  EXPECT_TRUE(WaitFor([&] {
    const auto stack = StackedWindows(first);
    return stack.size() == 2 && stack.back() != cover_;
  })) << "the first window was not raised";

  // The first instance runs on with its log intact; the second never wrote one.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
  EXPECT_EQ(ReadFile(log).substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(std::distance(fs::directory_iterator(programFolder_.path()), fs::directory_iterator()), 3);
}

TEST_F(SingleInstanceTest, WhenNoLogCanBeWrittenTheStartEndsWithAnErrorBox) {
  // Folders in the way of the log and of every fallback name: no user can create either.
  fs::create_directory(programFolder_.path() / "zo-configurator.LOG");
  for (int number = 0; number < 1000; ++number) {
    char name[16];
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
    EXPECT_TRUE(entry.is_directory() || entry.path() == program_) << entry.path();
}

}  // namespace
}  // namespace zo
