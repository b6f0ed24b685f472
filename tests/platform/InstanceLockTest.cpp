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

TEST_F(InstanceLockTest, AForeignRuntimeFolderIsRefused) {
  std::filesystem::create_directories(runtime_.path() / "zo-configurator");
  std::filesystem::permissions(runtime_.path() / "zo-configurator", std::filesystem::perms::all);
  EXPECT_TRUE(TInstanceLock::RuntimeFolder().empty());
  EXPECT_EQ(TInstanceLock("Zo").State(), TInstanceLock::TState::Unavailable);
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
