#include "app/EngineLog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "TempFolder.h"

namespace zo {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EngineLog, WritesEachTextAsOneLineUnderTheStationName) {
  test::TempFolder folder;
  std::ofstream(folder.path() / "Zo.LOG") << "old run\n";
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Zo");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, folder.path() / "Zo.LOG");
  log.WriteLines({"first", "", "third"});
  log.Stream() << "direct " << 42 << '\n';
  log.Flush();
  EXPECT_EQ(ReadFile(*path), "first\n\nthird\ndirect 42\n");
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

  // A file-size limit at the current size stands in for a full disk.
  rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = saved;
  full.rlim_cur = std::filesystem::file_size(*path);
  setrlimit(RLIMIT_FSIZE, &full);
  log.WriteLines({"while the disk is full"});
  log.Flush();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  log.WriteLines({"after"});
  log.Stream() << "direct " << 7 << '\n';
  log.Flush();
  const std::string text = ReadFile(*path);
  EXPECT_TRUE(text.starts_with("before\n")) << text;
  EXPECT_TRUE(text.ends_with("after\ndirect 7\n")) << text;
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
