/*
 * Checks the engine log against real files: where it opens, what its lines look like on disk, and
 * what survives a failed write or a killed process. The tests open a log in a temporary folder of
 * their own, write through WriteLines or Stream, and compare names and bytes. Failed writes are
 * produced by WithRoomFor, which lowers the process's file size limit around a few writes and puts
 * it back before the test goes on.
 */
#include "app/EngineLog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "TempFolder.h"
#include "FileBytes.h"

namespace zo {
namespace {

// Runs `writes` with the file limited to `room` bytes more than it holds, as a nearly full disk.
template <typename Writes>
void WithRoomFor(const std::filesystem::path& file, std::uintmax_t room, Writes writes) {
  rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Growing a file past the limit raises SIGXFSZ, which ends the process by default; with the
  // signal ignored, the write fails with an error the log can handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = saved;
  // The limit counts from the start of the file, so the present size is added. Only the soft limit
  // is lowered, since that can be raised again without privileges.
  full.rlim_cur = std::filesystem::file_size(file) + room;
  setrlimit(RLIMIT_FSIZE, &full);
  writes();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
}

TEST(EngineLog, WritesEachTextAsOneLineUnderTheStationName) {
  test::TempFolder folder;
  // Opening must drop the old content: the bytes expected below hold no "old run".
  std::ofstream(folder.path() / "Zo.LOG") << "old run\n";
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Zo");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, folder.path() / "Zo.LOG");
  log.WriteLines({"first", "", "third"});
  log.Stream() << "direct " << 42 << '\n';
  log.Flush();
  EXPECT_EQ(test::ReadBytes(*path), "first\n\nthird\ndirect 42\n");
}

TEST(EngineLog, EmptyStationNameUsesPlugIn) {
  test::TempFolder folder;
  TEngineLog log;
  EXPECT_EQ(log.Open(folder.path(), ""), folder.path() / "PlugIn.LOG");
}

TEST(EngineLog, FallsBackToTheRandomNameWhenTheFirstCannotBeCreated) {
  // The fallback takes three characters of the name, not three bytes, and pads a shorter name.
  const std::pair<const char*, const char*> cases[] = {
      {"Abcdef", "Abc"}, {"Zo", "Zo_"}, {"é", "é__"}, {"Àéîxyz", "Àéî"}, {"日本語の駅", "日本語"}};
  for (const auto& [station, prefix] : cases) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path() / (std::string(station) + ".LOG"));  // a folder blocks the file
    TEngineLog log;
    const auto path = log.Open(folder.path(), station);
    ASSERT_TRUE(path) << station;
    EXPECT_TRUE(std::regex_match(path->filename().string(), std::regex(std::string(prefix) + "RW[0-9]{4}\\.LOG")))
        << path->filename();
  }
}

TEST(EngineLog, AFailedWriteLosesItsLinesButNotTheRestOfTheRun) {
  test::TempFolder folder;
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Zo");
  ASSERT_TRUE(path);
  log.WriteLines({"before"});
  log.Flush();

  WithRoomFor(*path, 0, [&] {
    log.WriteLines({"while the disk is full"});
    log.Flush();
  });

  log.WriteLines({"after"});
  log.Stream() << "direct " << 7 << '\n';
  log.Flush();
  const std::string text = test::ReadBytes(*path);
  // What stands between the two ends is not checked: lines may be lost while the limit holds, but
  // the stream must work again after it.
  EXPECT_TRUE(text.starts_with("before\n")) << text;
  EXPECT_TRUE(text.ends_with("after\ndirect 7\n")) << text;
}

TEST(EngineLog, ALineThatFailsPartWayLeavesNoPieceAndIsNeverWrittenAgain) {
  // Room for ten bytes: the write of the long line stops after "0123456789".
  test::TempFolder folder;
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Zo");
  ASSERT_TRUE(path);
  log.WriteLines({"before"});
  log.Flush();
  // The file holds the 7 bytes of "before\n", so the limit is 17; both lines inside are longer
  // than the ten bytes left, so each must fail and leave nothing.
  WithRoomFor(*path, 10, [&] {
    log.WriteLines({"0123456789abcdef-too-long"});
    log.Flush();
    log.Stream() << "direct 0123456789" << 12345 << '\n';
    log.Flush();
  });
  log.WriteLines({"after"});
  log.Flush();
  EXPECT_EQ(test::ReadBytes(*path), "before\nafter\n");
}

TEST(EngineLog, EachLineIsInTheFileAsSoonAsItEnds) {
  // A child logs, then dies by SIGKILL without closing anything; the file must hold its lines.
  test::TempFolder folder;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves by _exit or a signal, so it runs neither the remaining tests nor the
  // destructor that would remove the folder the parent still reads.
  if (child == 0) {
    TEngineLog log;
    if (!log.Open(folder.path(), "Zo")) _exit(1);
    log.WriteLines({"first", "second"});
    // With no line end after it, "partial" is not yet in the file when the child dies, and the
    // parent expects it missing.
    log.Stream() << "direct " << 42 << '\n' << "partial";
    kill(getpid(), SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(test::ReadBytes(folder.path() / "Zo.LOG"), "first\nsecond\ndirect 42\n");

  // Before the log is closed, in the same process.
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Zo");
  ASSERT_TRUE(path);
  log.WriteLines({"one"});
  EXPECT_EQ(test::ReadBytes(*path), "one\n");
}

TEST(EngineLog, ReportsTheSecondPathWhenBothFail) {
  test::TempFolder folder;
  const auto missingFolder = folder.path() / "missing";
  TEngineLog log;
  std::filesystem::path failed;
  EXPECT_FALSE(log.Open(missingFolder, "Abcdef", &failed));
  EXPECT_EQ(failed.parent_path(), missingFolder);
  EXPECT_TRUE(std::regex_match(failed.filename().string(), std::regex("AbcRW[0-9]{4}\\.LOG")));
  EXPECT_FALSE(log.IsOpen());
}

TEST(EngineLog, LinesBeforeOpeningAreDroppedSilently) {
  test::TempFolder folder;
  const std::filesystem::path previous = std::filesystem::current_path();
  // Moved so that a file created under an empty or relative path would land in the folder checked
  // below.
  std::filesystem::current_path(folder.path());
  TEngineLog log;
  log.WriteLines({"nowhere"});
  log.Stream() << "nowhere either";
  log.Flush();
  std::filesystem::current_path(previous);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_TRUE(log.Path().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // no file appeared, not even an empty one
}

}  // namespace
}  // namespace zo
