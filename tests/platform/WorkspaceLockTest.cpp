#include "platform/WorkspaceLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class WorkspaceLockTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  const std::string name_ = "Quenlux Zo Configurator";
};

TEST_F(WorkspaceLockTest, OneHolderAtATimeAndTheNextClearsTheRecordOfTheLast) {
  {
    TWorkspaceLock first(folder_.path(), name_);
    ASSERT_EQ(first.State(), TWorkspaceLock::TState::Acquired) << first.Note();
    EXPECT_EQ(first.Note(), "");
    ASSERT_TRUE(first.RecordSocket("/run/user/1000/zo-configurator/Quenlux_Zo_Configurator.socket"));
    TWorkspaceLock second(folder_.path(), name_);
    EXPECT_EQ(second.State(), TWorkspaceLock::TState::HeldByRunningInstance);
    EXPECT_FALSE(second.RecordSocket("/tmp/other.socket")) << "only the holder records";
    EXPECT_EQ(TWorkspaceLock::RecordedSocket(folder_.path(), name_),
              fs::path("/run/user/1000/zo-configurator/Quenlux_Zo_Configurator.socket"));
    EXPECT_EQ(TWorkspaceLock(folder_.path(), "Another Program").State(), TWorkspaceLock::TState::Acquired);
  }
  // The holder ended: its record names a socket nobody listens on any more.
  TWorkspaceLock next(folder_.path(), name_);
  ASSERT_EQ(next.State(), TWorkspaceLock::TState::Acquired);
  EXPECT_EQ(TWorkspaceLock::RecordedSocket(folder_.path(), name_), std::nullopt);
}

// What a later start may find in the lock's file: a whole record written by
// the holder is taken as it stands; one being written, cleared, or not a
// socket's full path is none yet.
TEST_F(WorkspaceLockTest, OnlyAWholeRecordOfAFullPathNamesASocket) {
  const fs::path file = TWorkspaceLock::Path(folder_.path(), name_);
  struct TCase {
    const char* what;
    std::string content;
    std::optional<fs::path> socket;
  };
  const std::string deep = "/tmp/" + std::string(200, 'd') + "/zo-configurator/Quenlux_Zo_Configurator.socket";
  const TCase cases[] = {
      {"usual", "/run/user/1000/zo-configurator/Z.socket\n", fs::path("/run/user/1000/zo-configurator/Z.socket")},
      {"blanks and accents", "/tmp/zo conf/àèì/Z.socket\n", fs::path("/tmp/zo conf/àèì/Z.socket")},
      {"too long for a socket address", deep + "\n", fs::path(deep)},
      {"cleared", "", std::nullopt},
      {"being written", "/run/user/1000/zo-conf", std::nullopt},
      {"a line end alone", "\n", std::nullopt},
      {"two lines", "/tmp/a.socket\n/tmp/b.socket\n", std::nullopt},
      {"relative", "zo-configurator/Z.socket\n", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    EXPECT_EQ(TWorkspaceLock::RecordedSocket(folder_.path(), name_), c.socket);
  }
  // The holder's own records read back whole.
  fs::remove(file);
  TWorkspaceLock lock(folder_.path(), name_);
  for (const TCase& c : cases)
    if (c.socket) {
      SCOPED_TRACE(c.what);
      ASSERT_TRUE(lock.RecordSocket(*c.socket));
      EXPECT_EQ(TWorkspaceLock::RecordedSocket(folder_.path(), name_), c.socket);
    }
  EXPECT_EQ(TWorkspaceLock::RecordedSocket(folder_.path() / "elsewhere", name_), std::nullopt);
}

// A folder that takes no lock: the reason is noted, and nobody is taken to hold it.
TEST_F(WorkspaceLockTest, AFolderThatTakesNoLockSaysWhy) {
  struct TCase {
    const char* what;
    fs::path folder;
    const char* noted;
  };
  fs::create_directories(TWorkspaceLock::Path(folder_.path() / "blocked", name_));
  const TCase cases[] = {
      {"missing", folder_.path() / "gone", "cannot be opened"},
      {"a folder in the file's place", folder_.path() / "blocked", "cannot be opened"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TWorkspaceLock lock(c.folder, name_);
    EXPECT_EQ(lock.State(), TWorkspaceLock::TState::Unavailable);
    EXPECT_NE(lock.Note().find(TWorkspaceLock::Path(c.folder, name_).string() + " " + c.noted), std::string::npos)
        << lock.Note();
    EXPECT_FALSE(lock.RecordSocket("/tmp/z.socket"));
  }
}

}  // namespace
}  // namespace zo
