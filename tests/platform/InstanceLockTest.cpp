#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace
}  // namespace zo
