#pragma once
// The configurator started as a process under the test's X server, and the
// windows it shows. Windows are told apart by the process that owns them, so
// that tests running side by side on the same server do not see each other's
// windows. Every process started is killed when the fixture ends or when the
// test process dies.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/RegistryStore.h"
#include "tools/zo-demo/DemoWorkspace.h"

// After the test framework: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace zo::test {

namespace fs = std::filesystem;
inline constexpr const char* kTitle = "Quenlux Zo Configurator";
// The save string of a demo wall light with the wall-washer optic, whole as
// the program writes it: an opening then has nothing to say.
inline constexpr const char* kWallLightConfSave =
    "ZO[[G01[ZOGEN[LINEA[ZO50[MONTAGGIO[PARETE[FINITURA[084[OTTICA[WW[SORGENTE[LED840[TIPOLAMP[LE"
    "D[ALIMENTATORE[DALI[G01_END[DUMMY[G02[ZOLATI[GRAMO1[LATO1[FORMA1[LINEARE[LUNGHEZZA[1120[GRAM"
    "O1_END[DUMMY[G02_END[DUMMY[GE00[ZOMODULI[GEM1[MODULO[GER_1[1[GET_1[MODSTD[GEC_1[ZP50112[GEL_"
    "1[1120[GEM1_END[DUMMY[GEM2[N_A[GER_2[N_A[GET_2[N_A[GEC_2[N_A[GEL_2[N_A[GEM2_END[N_A[GEM3[N_A"
    "[GER_3[N_A[GET_3[N_A[GEC_3[N_A[GEL_3[N_A[GEM3_END[N_A[GEM4[N_A[GER_4[N_A[GET_4[N_A[GEC_4[N_A"
    "[GEL_4[N_A[GEM4_END[N_A[GEM5[N_A[GER_5[N_A[GET_5[N_A[GEC_5[N_A[GEL_5[N_A[GEM5_END[N_A[GE00_E"
    "ND[DUMMY[MP01[ZODATI[POTENZA[20.5[FLUSSOTOT[2960[MP01_END[DUMMY[ACCESSORI[ZOACC[SOSPENSIONE["
    "N_A[TESTATE[TPS[STAFFA[ST1[ACCESSORI_FINE[DUMMY[";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until the condition holds; the limit only keeps a broken run from hanging.
inline bool WaitFor(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Starts the program; it is killed when the test process ends, however that happens.
inline pid_t Start(const fs::path& program, const std::vector<std::string>& arguments) {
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
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The exit code once the process ends; a process that does not end is killed.
inline std::optional<int> ExitCodeOf(pid_t pid) {
  int status = 0;
  if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of the configurator in a program folder of its own (its engine log
// goes beside it), with a runtime folder away from any instance of the user.
class ProgramUnderX : public ::testing::Test {
 public:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (the test script runs one)";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    XSetErrorHandler(IgnoreXErrors);
    fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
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
    if (display_) XCloseDisplay(display_);
  }

  // A demo workspace registered as the working folder, with the registry and
  // the ODBC data sources of the test (the program inherits the environment).
  void MakeDemoWorkspace(const std::optional<TDemoServer>& server = std::nullopt) {
    setenv("ZO_REGISTRY_FOLDER", (workspace_.path() / "registry").c_str(), 1);
    setenv("ODBCINI", (workspace_.path() / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(Workspace(), server);
    RegisterWorkingFolder(Workspace().string() + "/");
  }
  static void RegisterWorkingFolder(const std::string& folder) {
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", folder);
    ASSERT_TRUE(store.Save());
  }
  fs::path Workspace() const { return workspace_.path() / "work"; }
  fs::path LogFile() const { return programFolder_.path() / "zo-configurator.LOG"; }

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

  // For tests that close the program and expect a clean exit: the leak check
  // of the sanitizer build would only report the graphics driver's
  // allocations, from modules unloaded by then, and fail the exit code.
  static void LeaveTheProgramsLeaksUnchecked() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  }

  // Closes the main window and waits for the program to end, which writes out its log.
  void CloseProgram(pid_t pid) {
    for (Window window : StackedWindows(pid))
      if (TitleOf(window) == kTitle && IsMainWindow(window)) CloseWindow(window);
    EXPECT_EQ(ExitCodeOfStarted(pid), 0);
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

  // Viewable top-level windows of the process (and `extra`), bottom to top.
  std::vector<Window> StackedWindows(pid_t owner, Window extra = 0) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> stack;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return stack;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      if ((extra && children[i] == extra) || OwnerProcess(children[i]) == owner) stack.push_back(children[i]);
    }
    if (children) XFree(children);
    return stack;
  }

  // Qt marks a splash screen with the splash window type.
  bool IsSplash(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom typeAtom = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom splashAtom = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    bool splash = false;
    if (XGetWindowProperty(display_, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 32) {
      const Atom* types = reinterpret_cast<const Atom*>(data);
      splash = std::find(types, types + count, splashAtom) != types + count;
    }
    if (data) XFree(data);
    return splash;
  }

  std::string TitleOf(Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  // Closes the window as a window manager would.
  void CloseWindow(Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &close);
    XFlush(display_);
  }

  struct TSettled {
    std::vector<std::string> dialogs;  // titles of the dialogs closed, in order
    bool mainWindow = false;           // the main window is up
    bool splash = false;               // the splash was seen (it is left to close itself)
    std::optional<int> exitCode;       // the process ended
  };

  // Closes each dialog the process shows until it ends or shows its main window.
  TSettled CloseDialogsUntilSettled(pid_t pid) {
    TSettled settled;
    std::set<Window> seen;
    std::map<Window, int> sightings;
    WaitFor([&] {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started_, pid);
        settled.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      for (Window window : StackedWindows(pid)) {
        const std::string title = TitleOf(window);
        if (title.empty()) continue;
        if (IsSplash(window)) {
          settled.splash = true;
          continue;
        }
        if (title == kTitle && IsMainWindow(window)) {
          settled.mainWindow = true;
          return true;
        }
        // A window is taken for a dialog on its second sighting: the first may
        // come before the toolkit has marked a splash as one.
        if (++sightings[window] < 2) continue;
        if (seen.insert(window).second) settled.dialogs.push_back(title);
        CloseWindow(window);
      }
      return false;
    });
    return settled;
  }

  // The main window is the large one; message boxes under the program title are small.
  bool IsMainWindow(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.width >= 600;
  }

  test::TempFolder runtime_;
  test::TempFolder programFolder_;
  test::TempFolder workspace_;
  fs::path program_;
  Display* display_ = nullptr;
  std::vector<pid_t> started_;
};

}  // namespace zo::test
