#include "platform/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zo {
namespace {

constexpr int kWrites = 12;
constexpr std::size_t kContentBytes = 256 * 1024;

std::string Content(int number) { return std::string(kContentBytes, static_cast<char>('a' + number)); }

// Empty when the file does not exist.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes of one file land in the order given, and going away finishes every
// write handed over, leaving no temporary behind.
TEST(BackgroundFileWriter, FinishesEveryWriteInOrderBeforeItGoes) {
  test::TempFolder folder;
  {
    TBackgroundFileWriter writer;
    for (int i = 0; i < kWrites; ++i) writer.Replace(folder.path() / "A.mec", [i] { return Content(i); });
    writer.Replace(folder.path() / "B.mec", [] { return std::string("other"); });
  }
  EXPECT_EQ(FileBytes(folder.path() / "A.mec"), Content(kWrites - 1));
  EXPECT_EQ(FileBytes(folder.path() / "B.mec"), "other");
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"A.mec", "B.mec"}));
}

// A reader meanwhile finds no file or one whole content, never part of one;
// once Wait returns it finds the last.
TEST(BackgroundFileWriter, AReaderSeesWholeContentsOnlyAndTheLastAfterWait) {
  test::TempFolder folder;
  const std::filesystem::path target = folder.path() / "A.mec";
  std::set<std::string> whole{""};
  for (int i = 0; i < kWrites; ++i) whole.insert(Content(i));
  TBackgroundFileWriter writer;
  for (int i = 0; i < kWrites; ++i) writer.Replace(target, [i] { return Content(i); });
  for (int read = 0; read < 200; ++read) ASSERT_TRUE(whole.contains(FileBytes(target))) << "read " << read;
  writer.Wait(target);
  EXPECT_EQ(FileBytes(target), Content(kWrites - 1));
}

TEST(BackgroundFileWriter, AWriteThatFailsLeavesTheTargetAsItWas) {
  test::TempFolder folder;
  const std::filesystem::path target = folder.path() / "missing" / "A.mec";
  TBackgroundFileWriter writer;
  writer.Replace(target, [] { return std::string("content"); });
  writer.Wait(target);
  EXPECT_FALSE(std::filesystem::exists(target));
  // A content that cannot be made leaves the file it would have replaced.
  const std::filesystem::path kept = folder.path() / "B.mec";
  writer.Replace(kept, [] { return std::string("old"); });
  writer.Replace(kept, []() -> std::string { throw std::bad_alloc(); });
  writer.Wait(kept);
  EXPECT_EQ(FileBytes(kept), "old");
}

// A content handed over in pieces lands whole; one that fails after some
// pieces were written leaves the target as it was and no temporary behind.
TEST(BackgroundFileWriter, AContentInPiecesLandsWholeOrNotAtAll) {
  test::TempFolder folder;
  const std::filesystem::path target = folder.path() / "A.mec";
  TBackgroundFileWriter writer;
  writer.ReplaceStreamed(target, [](const TBackgroundFileWriter::TSink& sink) {
    for (int i = 0; i < kWrites; ++i) sink(Content(i));
  });
  writer.Wait(target);
  std::string whole;
  for (int i = 0; i < kWrites; ++i) whole += Content(i);
  EXPECT_EQ(FileBytes(target), whole);
  writer.ReplaceStreamed(target, [](const TBackgroundFileWriter::TSink& sink) {
    sink(Content(0));
    sink(Content(1));
    throw std::bad_alloc();
  });
  writer.Wait(target);
  EXPECT_EQ(FileBytes(target), whole);
  EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"A.mec"});
}

}  // namespace
}  // namespace zo
