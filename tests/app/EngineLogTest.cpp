#include "app/EngineLog.h"

#include <gtest/gtest.h>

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
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "Abcdef.LOG");  // a folder blocks the file
  TEngineLog log;
  const auto path = log.Open(folder.path(), "Abcdef");
  ASSERT_TRUE(path);
  EXPECT_TRUE(std::regex_match(path->filename().string(), std::regex("AbcRW[0-9]{4}\\.LOG")));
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
  TEngineLog log;
  log.WriteLines({"nowhere"});
  log.Stream() << "nowhere either";
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace zo
