/*
 * Replaces whole files on a real file system and checks what is left afterwards. Each test
 * prepares a temporary folder, makes the call, then compares the file's bytes, its mode, owner or
 * inode where they matter, and the names in the folder, which would show a leftover temporary
 * file. Where the outcome depends on permissions, the call goes through a helper that gives up
 * root first, since root passes those checks.
 */
#include "platform/ReplaceFileContents.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "TempFolder.h"
#include "FileBytes.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a symbolic link is described itself and not its target. If the call fails, the
// result stays all zeros.
struct stat StatOf(const fs::path& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info;
}

// Sorted because a directory iterator promises no order. Names starting with a dot are included,
// so hidden leftovers show up too.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `write` as a user without root's rights over files and folders: in a
// child process under the "nobody" account when the tests run as root, else here.
std::error_code AsOrdinaryUser(const std::function<std::error_code()>& write) {
  if (geteuid() != 0) return write();
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: after setuid has given up root, setgid would be refused. Status 255 is
    // kept for a failure here.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    // Only the low 8 bits of the value reach the parent, enough for common errno values such as
    // EACCES; 0 means success. _exit skips the exit handlers and buffered output copied from the
    // parent.
    _exit(write().value());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that was killed or could not change its account must count as an error, or it might
  // pass for a successful write.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return std::make_error_code(std::errc::operation_not_permitted);
  return {WEXITSTATUS(status), std::system_category()};
}

TEST(ReplaceFileContents, ANewFileGetsTheModeAndAFailureLeavesNoTrace) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "user.reg";
  // An error_code is true when it holds an error, so EXPECT_FALSE asks for success. With no file
  // there yet, the 0600 passed in applies.
  EXPECT_FALSE(ReplaceFileContents(file, "one", 0600, TFileMode::KeepExisting));
  EXPECT_EQ(test::ReadBytes(file), "one");
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0600u);

  EXPECT_EQ(ReplaceFileContents(folder.path() / "missing" / "x.ini", "x", 0644, TFileMode::KeepExisting),
            std::errc::no_such_file_or_directory);
  fs::create_directory(folder.path() / "dir.ini");
  EXPECT_EQ(ReplaceFileContents(folder.path() / "dir.ini", "x", 0644, TFileMode::KeepExisting),
            std::errc::is_a_directory);
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"dir.ini", "user.reg"}));
}

TEST(ReplaceFileContents, KeepsOrForcesTheModeAndKeepsTheOwner) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "Qx_Conf.ini";
  test::WriteBytes(file, "old");
  chmod(file.c_str(), 0640);
  // Only root may give a file away; for other users the owner checks below compare their own ids.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file.c_str(), 12345, 23456), 0);  // the administrator's file, not ours
  }
  const struct stat before = StatOf(file);

  // The file has mode 0640 and the call passes 0644: with KeepExisting the result stays 0640.
  // Force below sets the passed 0600 instead.
  ASSERT_FALSE(ReplaceFileContents(file, "new content", 0644, TFileMode::KeepExisting));
  const struct stat after = StatOf(file);
  EXPECT_EQ(test::ReadBytes(file), "new content");
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);

  ASSERT_FALSE(ReplaceFileContents(file, "secret", 0600, TFileMode::Force));
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0600u);
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"Qx_Conf.ini"}));
}

TEST(ReplaceFileContents, FollowsNoLinkPlantedBesideTheFile) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "Qx_Conf.ini";
  const fs::path victim = folder.path() / "victim";
  test::WriteBytes(file, "[Database]\n");
  test::WriteBytes(victim, "untouched");
  // Predictable names for a temporary file or a backup, each already a link to the victim: opening
  // one for writing would overwrite the victim's content.
  for (const char* planted : {"Qx_Conf.ini.tmp", ".Qx_Conf.ini.tmp", "Qx_Conf.ini~"})
    fs::create_symlink(victim, folder.path() / planted);

  ASSERT_FALSE(ReplaceFileContents(file, "[Database]\nLingua=1\n", 0644, TFileMode::KeepExisting));
  EXPECT_EQ(test::ReadBytes(file), "[Database]\nLingua=1\n");
  EXPECT_EQ(test::ReadBytes(victim), "untouched");
  EXPECT_EQ(Names(folder.path()),
            (std::vector<std::string>{".Qx_Conf.ini.tmp", "Qx_Conf.ini", "Qx_Conf.ini.tmp", "Qx_Conf.ini~", "victim"}));

  // The settings file may itself be a link to the real one: the real one is written.
  const fs::path link = folder.path() / "link.ini";
  fs::create_symlink(file, link);
  ASSERT_FALSE(ReplaceFileContents(link, "through the link", 0644, TFileMode::KeepExisting));
  // A rename onto the link's own path would have turned it into a plain file and left the real one
  // unchanged.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(file), "through the link");
}

TEST(ReplaceFileContents, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
  test::TempFolder root;
  const fs::path folder = root.path() / "shared";
  fs::create_directory(folder);
  const fs::path file = folder / "Qx_Conf.ini";
  test::WriteBytes(file, "[Database]\nSqlPassword=clear text\n");
  chmod(file.c_str(), 0666);
  // Without write permission on the folder no entry can be created or renamed in it, but mode 0666
  // still lets the file's own bytes be written.
  chmod(folder.c_str(), 0555);
  const struct stat before = StatOf(file);

  // The old content is 34 bytes and the new ones are 32, 4 and 10012: the file shrinks twice, so
  // the tail of the longer text must be cut off, and then grows.
  for (const std::string& content : {std::string("[Database]\nSqlPassword=*0012AB*\n"), std::string("[A]\n"),
                                     "[Database]\n" + std::string(10'000, 'x') + "\n"}) {
    ASSERT_FALSE(AsOrdinaryUser([&] { return ReplaceFileContents(file, content, 0644, TFileMode::KeepExisting); }))
        << content.size();
    EXPECT_EQ(test::ReadBytes(file), content);
  }
  const struct stat after = StatOf(file);
  // The same inode shows that the file was rewritten; a rename would have put another inode under
  // the name.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  // An ordinary user can remove the file inside only once the folder is writable again.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"Qx_Conf.ini"}));
}

TEST(ReplaceFileContents, AFileTheUserMayNotWriteStaysAsItIs) {
  test::TempFolder root;
  const fs::path folder = root.path() / "open";
  fs::create_directory(folder);
  chmod(folder.c_str(), 0777);  // the folder would let a rename replace the file
  const fs::path file = folder / "Qx_Conf.ini";
  test::WriteBytes(file, "[Database]\n");
  chmod(file.c_str(), 0444);  // the user's own file, made read-only
  // The child runs as 65534, so the file is given to that account: the refusal then comes from
  // mode 0444, not from a foreign owner.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }

  EXPECT_EQ(AsOrdinaryUser([&] { return ReplaceFileContents(file, "[Other]\n", 0644, TFileMode::KeepExisting); }),
            std::errc::permission_denied);
  EXPECT_EQ(test::ReadBytes(file), "[Database]\n");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"Qx_Conf.ini"}));
}

TEST(ReplaceFileContents, AFullDiskLeavesTheOldContentWhole) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "Qx_Conf.ini";
  test::WriteBytes(file, "[Database]\nDirDati=/data/\n");

  // A file-size limit stands in for a full disk: every write past 64 bytes fails.
  rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with EFBIG, the file_too_large expected below.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The old content,
  // 26 bytes, fits under 64; the new 1000 do not.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::error_code error = ReplaceFileContents(file, std::string(1000, 'x'), 0644, TFileMode::KeepExisting);
  // The limit holds for the whole process, so it is lifted before any check can write output.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(error, std::errc::file_too_large);
  EXPECT_EQ(test::ReadBytes(file), "[Database]\nDirDati=/data/\n");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"Qx_Conf.ini"}));
}

}  // namespace
}  // namespace zo
