#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace zo {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  test::TempFolder runtime_;
  test::ScopedEnv runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST_F(InstanceLockTest, TheSecondHolderFindsTheFirstAndAsksItForward) {
  TInstanceLock first("Quenlux Zo Configurator");
  ASSERT_EQ(first.State(), TInstanceLock::TState::Acquired);
  EXPECT_GE(first.ListenDescriptor(), 0);
  EXPECT_FALSE(first.TakeActivationRequest());

  TInstanceLock second("Quenlux Zo Configurator");
  EXPECT_EQ(second.State(), TInstanceLock::TState::HeldByRunningInstance);
  EXPECT_EQ(second.ListenDescriptor(), -1);
  EXPECT_TRUE(TInstanceLock::RequestActivation("Quenlux Zo Configurator"));
  EXPECT_TRUE(first.TakeActivationRequest());
  EXPECT_FALSE(first.TakeActivationRequest());  // each request is taken once
}

// A later start that hands a document over learns where the running
// instance takes it; one that only asks it forward does not wait to hear.
TEST_F(InstanceLockTest, AStartThatAwaitsTheAnswerLearnsTheInstancesHandOffFolder) {
  TInstanceLock first("Zo");
  ASSERT_EQ(first.State(), TInstanceLock::TState::Acquired);
  first.SetActivationAnswer("/opt/zo other/bin");
  std::atomic<int> requests = 0;
  std::jthread loop([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      if (first.TakeActivationRequest()) ++requests;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(TInstanceLock::RequestActivation("Zo", true), std::optional<std::string>("/opt/zo other/bin"));
  // A request that came while the first was still being answered would be taken with it, counted once.
  for (int wait = 0; wait < 200 && requests < 1; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(TInstanceLock::RequestActivation("Zo"), std::optional<std::string>(""));
  EXPECT_EQ(TInstanceLock::RequestActivation("Nobody Runs This", true), std::nullopt);
  for (int wait = 0; wait < 200 && requests < 2; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  loop.request_stop();
  loop.join();
  EXPECT_EQ(requests, 2);
}

TEST_F(InstanceLockTest, OtherTitlesAreOtherInstances) {
  TInstanceLock first("Quenlux Zo Configurator");
  TInstanceLock other("Another Program");
  EXPECT_EQ(first.State(), TInstanceLock::TState::Acquired);
  EXPECT_EQ(other.State(), TInstanceLock::TState::Acquired);
}

TEST_F(InstanceLockTest, TheLockIsFreeAgainWhenItsHolderEnds) {
  { TInstanceLock first("Zo"); }
  TInstanceLock next("Zo");  // the socket file left behind must not get in the way
  ASSERT_EQ(next.State(), TInstanceLock::TState::Acquired);
  EXPECT_TRUE(TInstanceLock::RequestActivation("Zo"));
  EXPECT_TRUE(next.TakeActivationRequest());
}

TEST_F(InstanceLockTest, AConnectionWithoutTheRequestIsNoActivation) {
  TInstanceLock first("Zo");
  ASSERT_EQ(first.State(), TInstanceLock::TState::Acquired);
  const std::string socketPath = (TInstanceLock::RuntimeFolder() / "Zo.socket").string();
  for (const char* message : {"", "hello\n", "activ"}) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(write(fd, message, std::strlen(message)), static_cast<ssize_t>(std::strlen(message)));
    close(fd);
    EXPECT_FALSE(first.TakeActivationRequest()) << message;
  }
}

TEST_F(InstanceLockTest, NoRunningInstanceMeansNoActivation) {
  EXPECT_FALSE(TInstanceLock::RequestActivation("Nobody Runs This"));
}

// The folder of the lock in the runtime folder as it may be found: ours and
// private, or made by hand with a umask that lets others read it (closed to
// them, then used); one others may write into, or no folder of ours, is
// refused for the fallback with the reason noted. Never no lock.
TEST_F(InstanceLockTest, ARuntimeFolderOthersMayReadIsClosedOneTheyMayWriteIsLeftForTheFallback) {
  namespace fs = std::filesystem;
  const fs::path fallback = "/tmp/zo-configurator-" + std::to_string(geteuid());
  const fs::path own = runtime_.path() / "zo-configurator";
  enum class TMake { Nothing, Folder, File, LinkToFolder };
  struct TCase {
    const char* what;
    TMake make;
    fs::perms mode;
    bool used;          // the lock is in the runtime folder, else in the fallback
    const char* noted;  // in the lock's note; empty: no note
  };
  const TCase cases[] = {
      {"none yet", TMake::Nothing, fs::perms::none, true, ""},
      {"private", TMake::Folder, fs::perms::owner_all, true, ""},
      {"0755", TMake::Folder, fs::perms(0755), true, "closed to them"},
      {"0750", TMake::Folder, fs::perms(0750), true, "closed to them"},
      {"0711", TMake::Folder, fs::perms(0711), true, "closed to them"},
      {"0777", TMake::Folder, fs::perms::all, false, "may be written by other users"},
      {"0770", TMake::Folder, fs::perms(0770), false, "may be written by other users"},
      {"0702", TMake::Folder, fs::perms(0702), false, "may be written by other users"},
      {"a file", TMake::File, fs::perms::owner_all, false, "is not a folder of this user"},
      {"a link to a folder", TMake::LinkToFolder, fs::perms::owner_all, false, "is not a folder of this user"},
  };
  const std::string name = "Zo InstanceLockTest " + std::to_string(getpid());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(own);
    fs::remove_all(runtime_.path() / "target");
    if (c.make == TMake::Folder) {
      fs::create_directory(own);
      fs::permissions(own, c.mode);
    } else if (c.make == TMake::File) {
      std::ofstream(own) << "no folder";
    } else if (c.make == TMake::LinkToFolder) {
      fs::create_directory(runtime_.path() / "target", runtime_.path());
      fs::permissions(runtime_.path() / "target", fs::perms::owner_all);
      fs::create_directory_symlink(runtime_.path() / "target", own);
    }
    TInstanceLock lock(name);
    ASSERT_EQ(lock.State(), TInstanceLock::TState::Acquired) << lock.Note();
    EXPECT_EQ(TInstanceLock::RuntimeFolder(), c.used ? own : fallback);
    EXPECT_EQ(TInstanceLock(name).State(), TInstanceLock::TState::HeldByRunningInstance);
    EXPECT_TRUE(TInstanceLock::RequestActivation(name));
    EXPECT_TRUE(lock.TakeActivationRequest());
    if (*c.noted == '\0') {
      EXPECT_EQ(lock.Note(), "");
    } else {
      EXPECT_NE(lock.Note().find(own.string() + " "), std::string::npos) << lock.Note();
      EXPECT_NE(lock.Note().find(c.noted), std::string::npos) << lock.Note();
    }
    if (c.used) {
      EXPECT_EQ(fs::status(own).permissions() & fs::perms::mask, fs::perms::owner_all);
    } else if (c.make == TMake::Folder) {
      EXPECT_EQ(fs::status(own).permissions() & fs::perms::mask, c.mode) << "a folder refused is left as it is";
    }
  }
}

// A runtime folder so deep that the socket's path does not fit its address:
// the lock is still taken and reached.
TEST_F(InstanceLockTest, ARuntimeFolderTooDeepForASocketPathStillHoldsOneInstance) {
  std::filesystem::path deep = runtime_.path();
  for (int level = 0; level < 3; ++level) deep /= std::string(60, static_cast<char>('a' + level));
  std::filesystem::create_directories(deep);
  const test::ScopedEnv runtime("XDG_RUNTIME_DIR", deep.c_str());
  const std::string name = "Quenlux Zo Configurator";
  ASSERT_GT((deep / "zo-configurator" / "Quenlux_Zo_Configurator.socket").native().size(), 108u);

  TInstanceLock first(name);
  ASSERT_EQ(first.State(), TInstanceLock::TState::Acquired) << first.Note();
  EXPECT_EQ(first.Note(), "");
  EXPECT_TRUE(std::filesystem::exists(deep / "zo-configurator" / "Quenlux_Zo_Configurator.socket"));
  EXPECT_EQ(TInstanceLock(name).State(), TInstanceLock::TState::HeldByRunningInstance);
  EXPECT_TRUE(TInstanceLock::RequestActivation(name));
  EXPECT_TRUE(first.TakeActivationRequest());
}

// A relative runtime folder would give every starting folder a lock of its
// own, and two instances would run side by side.
TEST_F(InstanceLockTest, ARelativeRuntimeFolderIsNoPlace) {
  const test::ScopedEnv relative("XDG_RUNTIME_DIR", "run");
  const std::filesystem::path folder = TInstanceLock::RuntimeFolder();
  EXPECT_TRUE(folder.is_absolute()) << folder;
}

// A runtime folder that names no folder (relative, missing, a file) is taken
// as none: every start with it meets the others at one lock, and no folder is
// made in its place.
TEST(InstanceLockFallback, ARuntimeFolderThatIsNoFolderStillHoldsOneInstance) {
  const test::TempFolder folder;
  std::ofstream(folder.path() / "file") << "not a folder";
  const std::string name = "Zo InstanceLockFallback " + std::to_string(getpid());
  std::filesystem::path fallback;
  {
    const test::ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    fallback = TInstanceLock::RuntimeFolder();
  }
  ASSERT_TRUE(fallback.is_absolute()) << fallback;
  const std::string values[] = {"", "run", (folder.path() / "gone" / "run").string(), (folder.path() / "file").string()};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", value.c_str());
    EXPECT_EQ(TInstanceLock::RuntimeFolder(), fallback);
    TInstanceLock first(name);
    ASSERT_EQ(first.State(), TInstanceLock::TState::Acquired);
    EXPECT_EQ(TInstanceLock(name).State(), TInstanceLock::TState::HeldByRunningInstance);
    EXPECT_TRUE(TInstanceLock::RequestActivation(name));
    EXPECT_TRUE(first.TakeActivationRequest());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
}

// Whatever the variable holds, the lock's folder lies in the named folder
// only when that exists, else in the fallback; nothing appears in the current
// folder or in place of a missing one.
TEST(InstanceLockFallback, RandomRuntimeValuesNeverMakeAFolderOfTheirOwn) {
  const test::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "run");
  const std::filesystem::path fallback = "/tmp/zo-configurator-" + std::to_string(geteuid());
  // Relative pieces only: an absolute value lies in the temporary folder.
  const std::string pieces[] = {"", ".", "..", "run", "gone", "a b"};
  std::mt19937 random(9602);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 3);
  std::bernoulli_distribution inTemp(0.5);
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  for (int round = 0; round < 2000; ++round) {
    std::string value = inTemp(random) ? folder.path().string() + "/" : "";
    for (int i = length(random); i > 0; --i) value += pieces[piece(random)] + (i > 1 ? "/" : "");
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", value.c_str());
    const std::filesystem::path lock = TInstanceLock::RuntimeFolder();
    std::error_code error;
    const bool usable = value.starts_with('/') && std::filesystem::is_directory(value, error);
    ASSERT_EQ(lock, usable ? std::filesystem::path(value) / "zo-configurator" : fallback) << value;
  }
  std::filesystem::current_path(current);
  // The lock's own folder is made in an existing runtime folder, nothing else.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "run" || name == "zo-configurator") << entry.path();
  }
}

}  // namespace
}  // namespace zo
