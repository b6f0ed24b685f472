/*
 * Pins down which leftover temporaries RemoveStaleTemporaries may delete: the name, the age, the
 * kind of entry and the end of the writer all have to fit. One test forks a real writer, so that
 * its life and death are those of another process; the other fills a folder with near misses. Both
 * backdate files through MakeOld and judge by what still exists afterwards.
 */
#include "platform/ExclusiveTemporaryFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "TempFolder.h"

namespace zo {
namespace {

// MakeOld sets files 3600 seconds back, well past this limit, while a file just written stays well
// under it.
constexpr std::chrono::seconds kAge{600};

void MakeOld(const std::filesystem::path& path) {
  // UTIME_OMIT leaves the access time as it is, and AT_SYMLINK_NOFOLLOW dates a link itself rather
  // than its target.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A writer killed while it wrote leaves its temporary behind: removed once it
// is old and its writer is gone, never while the writer lives.
TEST(ExclusiveTemporaryFile, RemovesATemporaryItsKilledWriterLeftOnlyOnceTheWriterIsGone) {
  test::TempFolder folder;
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  // The child ends only by _exit or a signal, so neither the destructor of folder nor the test
  // framework's exit handlers run in it.
  if (writer == 0) {
    std::filesystem::path temporary;
    if (CreateExclusiveTemporary(folder.path() / "A2_TRAD.mec", temporary) < 0) _exit(1);
    const std::string name = temporary.string() + "\n";
    if (write(names[1], name.data(), name.size()) != static_cast<ssize_t>(name.size())) _exit(1);
    pause();
    _exit(0);
  }
  // With this end still open here, a child that failed early would leave the read below waiting
  // for ever instead of reaching end of file.
  close(names[1]);
  std::string name;
  char c;
  while (read(names[0], &c, 1) == 1 && c != '\n') name += c;
  close(names[0]);
  ASSERT_FALSE(name.empty());
  MakeOld(name);
  RemoveStaleTemporaries(folder.path(), ".mec", kAge);
  EXPECT_TRUE(std::filesystem::exists(name)) << "removed under a live writer";
  kill(writer, SIGKILL);
  // Once waitpid returns, the process has ended and its descriptors are closed, so the second call
  // cannot race with its death.
  waitpid(writer, nullptr, 0);
  RemoveStaleTemporaries(folder.path(), ".mec", kAge);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ExclusiveTemporaryFile, LeavesYoungTemporariesAndEveryOtherFileAlone) {
  test::TempFolder folder;
  const auto make = [&](const std::string& name, bool old) {
    const std::filesystem::path path = folder.path() / name;
    std::ofstream(path) << "x";
    if (old) MakeOld(path);
    return path;
  };
  const struct {
    const char* name;
    bool old, removed;
  } cases[] = {
      {"A2_TRAD.mec.8f3a9c01.tmp", true, true},
      {"A2_TRAD.mec.8f3a9c02.tmp", false, false},  // may be one being written right now
      {"A2_TRAD.mec.tmp", true, false},
      {"A2_TRAD.mec.8F3A9C01.tmp", true, false},
      {"A2_TRAD.mec.notahex.tmp", true, false},
      {"A2_TRAD.ini.8f3a9c01.tmp", true, false},
      {".mec.8f3a9c01.tmp", true, false},
      {"A2_TRAD.mec", true, false},
      {"notes.tmp", true, false},
  };
  for (const auto& c : cases) make(c.name, c.old);
  const std::filesystem::path victim = make("victim", true);
  const std::filesystem::path link = folder.path() / "A2_TRAD.mec.8f3a9c03.tmp";
  std::filesystem::create_symlink(victim, link);
  // The link is old in its own right, so youth cannot be what spares it.
  MakeOld(link);
  std::filesystem::create_directory(folder.path() / "A2_TRAD.mec.8f3a9c04.tmp");

  RemoveStaleTemporaries(folder.path(), ".mec", kAge);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(folder.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::exists(victim));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "A2_TRAD.mec.8f3a9c04.tmp"));
}

}  // namespace
}  // namespace zo
