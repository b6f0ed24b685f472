// Two starts of the configurator under one X server: the second hands its
// project to the first, which comes to the front, and ends at once. Windows
// are told apart by the process that owns them, so that tests running side
// by side on the same server do not see each other's windows.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "TempFolder.h"

// After the test framework: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace zo {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTitle = "Quenlux Zo Configurator";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until the condition holds; the limit only keeps a broken run from hanging.
bool WaitFor(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Starts the program; it is killed when the test process ends, however that happens.
pid_t Start(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts = {program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  return pid;
}

// Windows of other processes on the same server may vanish between listing and asking.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The exit code once the process ends; a process that does not end is killed.
std::optional<int> ExitCodeOf(pid_t pid) {
  int status = 0;
  if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (the test script runs one)";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    XSetErrorHandler(IgnoreXErrors);
    fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);  // away from any instance of the user
    // The X keyboard library reads past a string with strndup, which the strict
    // string checks of the sanitizer build flag in the program under test.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":strict_string_checks=0").c_str(), 1);
    program_ = programFolder_.path() / "zo-configurator";
    fs::copy_file(ZO_CONFIGURATOR_PATH, program_);
    fs::permissions(program_, fs::perms::owner_all, fs::perm_options::add);
  }

  void TearDown() override {
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (cover_) XDestroyWindow(display_, cover_);
    if (display_) XCloseDisplay(display_);
  }

  pid_t StartConfigurator(const std::vector<std::string>& arguments) {
    const pid_t pid = Start(program_, arguments);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

  // The exit code of a process this test started, which is then no longer its to end.
  std::optional<int> ExitCodeOfStarted(pid_t pid) {
    std::erase(started_, pid);
    return ExitCodeOf(pid);
  }

  std::optional<long> OwnerProcess(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    std::optional<long> pid;
    if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && count == 1 && format == 32) {
      pid = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return pid;
  }

  // Viewable top-level windows of the process (and the cover window), bottom to top.
  std::vector<Window> StackedWindows(pid_t owner) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> stack;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return stack;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      if (children[i] == cover_ || OwnerProcess(children[i]) == owner) stack.push_back(children[i]);
    }
    if (children) XFree(children);
    return stack;
  }

  std::string TitleOf(Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  test::TempFolder runtime_;
  test::TempFolder programFolder_;
  fs::path program_;
  Display* display_ = nullptr;
  Window cover_ = 0;
  std::vector<pid_t> started_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsOverItsProjectAndRaisesTheFirst) {
  const fs::path log = programFolder_.path() / "zo-configurator.LOG";
  const std::string firstLine = "Opening log file " + log.string() + "\n";

  const pid_t first = StartConfigurator({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor([&] { return StackedWindows(first).size() == 1; })) << "the first window never showed";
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

  const pid_t second = Start(program_, {"a.qxc"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(ExitCodeOf(second), 0);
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
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = windows.front();
  close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, windows.front(), False, NoEventMask, &close);
  XFlush(display_);

  const auto exitCode = ExitCodeOfStarted(pid);
  ASSERT_TRUE(exitCode.has_value());
  EXPECT_NE(*exitCode, 0);
  for (const auto& entry : fs::directory_iterator(programFolder_.path()))
    EXPECT_TRUE(entry.is_directory() || entry.path() == program_) << entry.path();
}

}  // namespace
}  // namespace zo
