// Starts of the program on one workspace (one program folder, where
// "ProjectToLoad" is exchanged) under differing environments: whatever each
// says of the runtime folder or the home, they make one instance, a document
// handed over is taken or the start says it was not, and the leftovers of an
// instance killed outright do not hold up the next start. Each start is a
// process of its own, as in use, so that a kill -9 leaves what it leaves.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/InitEnvironment.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// What a start's environment says of the user's folders.
enum class TRuntime { Private1, Private2, Unset, Foreign, Missing, Relative };
enum class THome { Home1, Home2, Unset };

struct TStart {
  int workspace = 0;  // which installation
  TRuntime runtime = TRuntime::Private1;
  THome home = THome::Home1;
  std::string document;  // empty: no document on the command line
};

TStart At(int workspace, TRuntime runtime, THome home = THome::Home1, std::string document = "") {
  return {workspace, runtime, home, std::move(document)};
}

// A started process: its result and, while it runs as the instance, its pid.
struct TStarted {
  TEnvironmentResult result = TEnvironmentResult::Ready;
  pid_t pid = -1;
};

class InstanceOnWorkspaceTest : public ::testing::Test {
 protected:
  InstanceOnWorkspaceTest() {
    for (int i = 0; i < 2; ++i) fs::create_directories(Workspace(i));
    fs::create_directories(root_.path() / "runtime1");
    fs::create_directories(root_.path() / "runtime2");
    // Another user's way of making the lock's folder: open to everybody's writing, so refused.
    fs::create_directories(root_.path() / "foreign" / "zo-configurator");
    fs::permissions(root_.path() / "foreign" / "zo-configurator", fs::perms::all);
    for (const char* home : {"home1", "home2"}) fs::create_directories(root_.path() / home);
  }
  ~InstanceOnWorkspaceTest() override {
    while (!running_.empty()) End(running_.begin()->first, SIGKILL);
  }

  // Documents are named by full path: a relative name is taken from the caller's folder.
  fs::path Document(const std::string& name) const { return root_.path() / "documents" / name; }

  fs::path Workspace(int index) const { return root_.path() / ("install " + std::to_string(index)) / "bin"; }

  // The runtime folder a start looks in; runtime values that name no usable
  // folder of the user's all mean the same fallback.
  static int RuntimeKey(TRuntime runtime) {
    switch (runtime) {
      case TRuntime::Private1: return 1;
      case TRuntime::Private2: return 2;
      default: return 0;
    }
  }

  void Apply(TRuntime runtime, THome home) const {
    const fs::path root = root_.path();
    switch (runtime) {
      case TRuntime::Private1: setenv("XDG_RUNTIME_DIR", (root / "runtime1").c_str(), 1); break;
      case TRuntime::Private2: setenv("XDG_RUNTIME_DIR", (root / "runtime2").c_str(), 1); break;
      case TRuntime::Unset: unsetenv("XDG_RUNTIME_DIR"); break;
      case TRuntime::Foreign: setenv("XDG_RUNTIME_DIR", (root / "foreign").c_str(), 1); break;
      case TRuntime::Missing: setenv("XDG_RUNTIME_DIR", (root / "gone" / "run").c_str(), 1); break;
      case TRuntime::Relative: setenv("XDG_RUNTIME_DIR", "run", 1); break;
    }
    switch (home) {
      case THome::Home1: setenv("HOME", (root / "home1").c_str(), 1); break;
      case THome::Home2: setenv("HOME", (root / "home2").c_str(), 1); break;
      case THome::Unset: unsetenv("HOME"); break;
    }
  }

  // Runs the start's instance test in a process of its own. One that becomes
  // the instance stays, taking each document handed to it as the main window
  // does and noting it in "taken" beside the program.
  TStarted Start(const TStart& start) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
      close(report[0]);
      Apply(start.runtime, start.home);
      EnvBlock() = TEnvironmentBlock();
      std::vector<std::string> arguments;
      if (!start.document.empty()) arguments.push_back(Document(start.document).string());
      const fs::path folder = Workspace(start.workspace);
      const TEnvironmentResult result =
          InitEnvironment({folder / "zo-configurator", arguments}, title_, true, false);
      const char code = static_cast<char>(result);
      if (write(report[1], &code, 1) != 1 || result != TEnvironmentResult::Ready) _exit(0);
      TInstanceLock* lock = OwnInstanceLock();
      if (!lock) _exit(0);
      for (;;) {
        pollfd wait{lock->ListenDescriptor(), POLLIN, 0};
        poll(&wait, 1, 1000);
        if (!lock->TakeActivationRequest()) continue;
        std::ifstream handed(folder / "ProjectToLoad");
        std::string document;
        if (!std::getline(handed, document)) continue;
        fs::remove(folder / "ProjectToLoad");
        std::ofstream(folder / "taken", std::ios::app) << document << "\n";
      }
    }
    close(report[1]);
    char code = -1;
    const bool reported = pid > 0 && read(report[0], &code, 1) == 1;
    close(report[0]);
    TStarted started{static_cast<TEnvironmentResult>(code), pid};
    if (reported && started.result == TEnvironmentResult::Ready) {
      running_[pid] = start.workspace;
    } else {
      if (pid > 0) waitpid(pid, nullptr, 0);
      started.pid = -1;
      if (!reported) ADD_FAILURE() << "the start reported nothing";
    }
    return started;
  }

  void End(pid_t pid, int signal) {
    ASSERT_GT(pid, 0);
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    running_.erase(pid);
  }

  // Whether the instance on the workspace noted the document within 5 s.
  bool Taken(int workspace, const std::string& name) const {
    const std::string document = Document(name).string();
    for (int wait = 0; wait < 500; ++wait) {
      std::ifstream taken(Workspace(workspace) / "taken");
      std::string line;
      while (std::getline(taken, line))
        if (line == document) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  test::TempFolder root_;
  test::RecordingUserInterface userInterface_;
  // A title of this process alone: the fallback runtime folder is the whole user's.
  const std::string title_ = "Zo InstanceOnWorkspaceTest " + std::to_string(getpid());
  std::map<pid_t, int> running_;  // instance pid -> workspace
  test::ScopedEnv runtime_{"XDG_RUNTIME_DIR", nullptr};
  test::ScopedEnv home_{"HOME", nullptr};
};

// The first start on a workspace in one environment, the second in another:
// the second hands its document to the first, never runs beside it.
TEST_F(InstanceOnWorkspaceTest, ASecondStartInAnotherEnvironmentHandsOverToTheFirst) {
  struct TCase {
    const char* what;
    TStart first;
    TStart second;
  };
  const TCase cases[] = {
      {"runtime folder set, then unset", At(0, TRuntime::Private1), At(0, TRuntime::Unset)},
      {"runtime folder unset, then set", At(0, TRuntime::Unset), At(0, TRuntime::Private1)},
      {"two runtime folders", At(0, TRuntime::Private1), At(0, TRuntime::Private2)},
      {"runtime folder set, then foreign", At(0, TRuntime::Private2), At(0, TRuntime::Foreign)},
      {"runtime folder missing, then set", At(0, TRuntime::Missing), At(0, TRuntime::Private1)},
      {"runtime folder relative, then set", At(0, TRuntime::Relative), At(0, TRuntime::Private2)},
      {"other home, unset runtime folder", At(0, TRuntime::Private1, THome::Home1),
       At(0, TRuntime::Unset, THome::Home2)},
      {"no home", At(0, TRuntime::Private1, THome::Unset), At(0, TRuntime::Unset, THome::Home1)},
  };
  int number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TStarted first = Start(c.first);
    ASSERT_EQ(first.result, TEnvironmentResult::Ready);
    TStart second = c.second;
    second.document = "wall " + std::to_string(++number) + ".qxc";
    EXPECT_EQ(Start(second).result, TEnvironmentResult::OtherInstanceActivated);
    EXPECT_TRUE(Taken(0, second.document)) << "the document handed over was lost";
    second.document.clear();
    EXPECT_EQ(Start(second).result, TEnvironmentResult::OtherInstanceActivated);
    End(first.pid, SIGTERM);
  }
}

// An instance killed outright leaves its socket and its record behind: the
// next start on the workspace, in any environment, is the instance, and a
// start after it reaches it.
TEST_F(InstanceOnWorkspaceTest, TheLeftoversOfAKilledInstanceHoldUpNoStart) {
  const TRuntime runtimes[] = {TRuntime::Private1, TRuntime::Unset, TRuntime::Private2, TRuntime::Foreign};
  for (const TRuntime killed : runtimes)
    for (const TRuntime next : runtimes) {
      SCOPED_TRACE(std::to_string(RuntimeKey(killed)) + " then " + std::to_string(RuntimeKey(next)));
      const TStarted first = Start(At(0, killed));
      ASSERT_EQ(first.result, TEnvironmentResult::Ready);
      End(first.pid, SIGKILL);
      const TStarted second = Start(At(0, next));
      ASSERT_EQ(second.result, TEnvironmentResult::Ready) << "a dead instance held the workspace";
      EXPECT_EQ(Start(At(0, killed, THome::Home1, "after.qxc")).result, TEnvironmentResult::OtherInstanceActivated);
      EXPECT_TRUE(Taken(0, "after.qxc"));
      End(second.pid, SIGKILL);
      fs::remove(Workspace(0) / "taken");
    }
}

// The starts that worked before must go on working: a first start is the
// instance, a second in the same environment hands over, two installations
// with runtime folders of their own (as tests side by side) are two
// instances, and one meeting another installation's instance in the same
// runtime folder is told its document was not opened.
TEST_F(InstanceOnWorkspaceTest, HonestStartsKeepTheirOutcome) {
  const TStarted first = Start(At(0, TRuntime::Private1));
  EXPECT_EQ(first.result, TEnvironmentResult::Ready);
  EXPECT_EQ(Start(At(0, TRuntime::Private1, THome::Home1, "same.qxc")).result,
            TEnvironmentResult::OtherInstanceActivated);
  EXPECT_TRUE(Taken(0, "same.qxc"));
  EXPECT_EQ(Start(At(1, TRuntime::Private2)).result, TEnvironmentResult::Ready);
  EXPECT_EQ(running_.size(), 2u);
  EXPECT_EQ(Start(At(1, TRuntime::Private1, THome::Home1, "other.qxc")).result,
            TEnvironmentResult::OtherInstanceActivated)
      << "the second installation's own instance takes it";
  EXPECT_TRUE(Taken(1, "other.qxc"));
  End(first.pid, SIGTERM);
  // With the second installation's instance gone, a start of it meeting the
  // first's instance in their common runtime folder is refused.
  End(running_.begin()->first, SIGTERM);
  EXPECT_EQ(Start(At(0, TRuntime::Private1)).result, TEnvironmentResult::Ready);
  EXPECT_EQ(Start(At(1, TRuntime::Private1, THome::Home1, "refused.qxc")).result, TEnvironmentResult::HandOffNotTaken);
  EXPECT_FALSE(fs::exists(Workspace(1) / "ProjectToLoad"));
  EXPECT_FALSE(fs::exists(Workspace(0) / "ProjectToLoad"));
}

// Random orders of starts, ends and kills on two installations under random
// environments: never two instances on a workspace; each start is the
// instance exactly when its workspace has none and no other installation's
// instance shares its runtime folder; every document handed over is taken by
// its workspace's instance or the start reports it was not opened.
TEST_F(InstanceOnWorkspaceTest, RandomStartsKeepOneInstancePerWorkspace) {
  std::mt19937 random(10203);
  const TRuntime runtimes[] = {TRuntime::Private1, TRuntime::Private2, TRuntime::Unset,
                               TRuntime::Foreign,  TRuntime::Missing,  TRuntime::Relative};
  const THome homes[] = {THome::Home1, THome::Home2, THome::Unset};
  std::uniform_int_distribution<int> action(0, 9);
  std::map<pid_t, int> runtimeOf;  // instance pid -> runtime key
  for (int step = 0; step < 80; ++step) {
    const int choice = action(random);
    if (choice >= 8 && !running_.empty()) {
      auto victim = running_.begin();
      std::advance(victim, std::uniform_int_distribution<std::size_t>(0, running_.size() - 1)(random));
      runtimeOf.erase(victim->first);
      End(victim->first, choice == 8 ? SIGKILL : SIGTERM);
      continue;
    }
    TStart start;
    start.workspace = std::uniform_int_distribution<int>(0, 1)(random);
    start.runtime = runtimes[std::uniform_int_distribution<std::size_t>(0, std::size(runtimes) - 1)(random)];
    start.home = homes[std::uniform_int_distribution<std::size_t>(0, std::size(homes) - 1)(random)];
    if (choice % 2 == 0) start.document = "doc " + std::to_string(step) + ".qxc";
    SCOPED_TRACE("step " + std::to_string(step));

    bool ownWorkspaceRuns = false;
    bool otherMeetsInRuntime = false;
    for (const auto& [pid, workspace] : running_) {
      ownWorkspaceRuns |= workspace == start.workspace;
      otherMeetsInRuntime |= workspace != start.workspace && runtimeOf[pid] == RuntimeKey(start.runtime);
    }
    const TStarted started = Start(start);
    if (ownWorkspaceRuns) {
      ASSERT_EQ(started.result, TEnvironmentResult::OtherInstanceActivated) << "a second instance on the workspace";
      if (!start.document.empty()) {
        EXPECT_TRUE(Taken(start.workspace, start.document));
      }
    } else if (otherMeetsInRuntime) {
      ASSERT_EQ(started.result, start.document.empty() ? TEnvironmentResult::OtherInstanceActivated
                                                       : TEnvironmentResult::HandOffNotTaken);
      EXPECT_FALSE(fs::exists(Workspace(start.workspace) / "ProjectToLoad")) << "a refused document left behind";
    } else {
      ASSERT_EQ(started.result, TEnvironmentResult::Ready);
      runtimeOf[started.pid] = RuntimeKey(start.runtime);
    }
  }
}

}  // namespace
}  // namespace zo
