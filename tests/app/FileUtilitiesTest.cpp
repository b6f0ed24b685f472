/*
 * Checks the file routines on real files and folders: splitting names, finding and sizing files,
 * making, listing, deleting and copying. Each fixture test builds its entries in a temporary
 * folder of its own, calls the routines mostly with paths made by Folder(), and checks the disk or
 * the returned list. Names and masks often differ in case from the entries on disk, because they
 * must match even where the file system itself tells the cases apart.
 */
#include "app/FileUtilities.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is closed and its content written when the function
// returns; an existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& content = "x") { std::ofstream(path) << content; }

class FileUtilitiesTest : public ::testing::Test {
 protected:
  // Ends in a slash, so that a name can be appended directly; the path of temp_ alone gives the
  // form without one.
  std::string Folder() const { return temp_.path().string() + "/"; }
  test::TempFolder temp_;
};

TEST(SplitFileName, SplitsFolderNameAndExtension) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  };
  // The last dot of the name splits it, so "lamp.a1.lds" keeps "lamp.a1"; a dot in a folder does
  // not count, and ".hidden" is all extension.
  const Case cases[] = {
      {"/data/lamp.a1.lds", "/data/", "lamp.a1", ".lds"},
      {"readme", "", "readme", ""},
      {"/data.d/readme", "/data.d/", "readme", ""},
      {"/data/.hidden", "/data/", "", ".hidden"},
      {"/data/", "/data/", "", ""},
  };
  for (const Case& c : cases) {
    const TFileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.Folder, c.folder) << c.path;
    EXPECT_EQ(parts.Name, c.name) << c.path;
    EXPECT_EQ(parts.Extension, c.extension) << c.path;
  }
}

TEST_F(FileUtilitiesTest, FindsPlainFilesByNameMaskAndCase) {
  WriteFile(temp_.path() / "Lamp.LDS", "12345");
  // A folder whose name fits the mask, to show that folders are neither found as files nor given a
  // size.
  fs::create_directory(temp_.path() / "folder.lds");

  EXPECT_TRUE(PlainFileExists(Folder() + "Lamp.LDS"));
  EXPECT_TRUE(PlainFileExists(Folder() + "lamp.lds"));  // found ignoring case
  EXPECT_TRUE(FindPlainFile(Folder() + "*.lds"));
  EXPECT_FALSE(PlainFileExists(Folder() + "folder.lds"));
  EXPECT_FALSE(FindPlainFile(Folder() + "folder.*"));
  EXPECT_FALSE(PlainFileExists(Folder() + "missing.lds"));
  EXPECT_FALSE(PlainFileExists(""));

  EXPECT_EQ(FileSizeOf(Folder() + "lamp.lds"), 5);
  EXPECT_EQ(FileSizeOf(Folder() + "missing.lds"), -1);
  EXPECT_EQ(FileSizeOf(Folder() + "folder.lds"), -1);
}

TEST_F(FileUtilitiesTest, DirectoryExistsIgnoresOneTrailingSlash) {
  fs::create_directory(temp_.path() / "Lds");
  WriteFile(temp_.path() / "plain");
  EXPECT_TRUE(DirectoryExistsEx(Folder() + "Lds"));
  EXPECT_TRUE(DirectoryExistsEx(Folder() + "lds/"));
  EXPECT_TRUE(DirectoryExistsEx(Folder() + "plain"));  // any entry of that name counts
  EXPECT_FALSE(DirectoryExistsEx(Folder() + "none"));
  EXPECT_FALSE(DirectoryExistsEx(""));
}

TEST_F(FileUtilitiesTest, MakesOneLevelAndErasesFilesOnly) {
  MakeDirectory(Folder() + "one/");
  EXPECT_TRUE(fs::is_directory(temp_.path() / "one"));
  MakeDirectory(Folder() + "two/three");  // the parent is missing: nothing happens
  EXPECT_FALSE(fs::exists(temp_.path() / "two"));
  MakeDirectory("");

  WriteFile(temp_.path() / "File.txt");
  EXPECT_TRUE(EraseFile(Folder() + "file.txt"));
  EXPECT_FALSE(fs::exists(temp_.path() / "File.txt"));
  EXPECT_FALSE(EraseFile(Folder() + "file.txt"));
  EXPECT_FALSE(EraseFile(Folder() + "one"));
  EXPECT_FALSE(EraseFile(""));
}

TEST_F(FileUtilitiesTest, ListsMatchingSubfoldersOnce) {
  fs::create_directory(temp_.path() / "Lds1");
  fs::create_directory(temp_.path() / "Lds2");
  fs::create_directory(temp_.path() / "Other");
  WriteFile(temp_.path() / "Lds3");

  // An entry from before, to show that false appends. The second call, with the trailing slash,
  // finds the same folders and must not add them again.
  std::vector<std::string> list = {"kept"};
  ListSubdirectories(temp_.path().string(), "lds*", list, false);
  ListSubdirectories(Folder(), "lds*", list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", Folder() + "Lds1", Folder() + "Lds2"}));

  // True empties the list first: "kept" goes, and Lds1, Lds2 and Other make three, as Lds3 is a
  // file. A refused root also leaves the list empty.
  ListSubdirectories(Folder(), "*", list, true);
  EXPECT_EQ(list.size(), 3u);
  for (const char* refused : {"", ".", "./", "/"}) {
    ListSubdirectories(refused, "*", list, true);
    EXPECT_TRUE(list.empty()) << refused;
  }
}

TEST_F(FileUtilitiesTest, DeletesMatchingFilesButRefusesTheFoldersThatMustNotBeEmptied) {
  WriteFile(temp_.path() / "a.lck");
  WriteFile(temp_.path() / "B.LCK");
  WriteFile(temp_.path() / "keep.mdb");
  fs::create_directory(temp_.path() / "dir.lck");
  DeleteMatchingFiles(Folder(), "*.lck");
  EXPECT_FALSE(fs::exists(temp_.path() / "a.lck"));
  EXPECT_FALSE(fs::exists(temp_.path() / "B.LCK"));
  EXPECT_TRUE(fs::exists(temp_.path() / "keep.mdb"));
  EXPECT_TRUE(fs::exists(temp_.path() / "dir.lck"));

  // The working folder, written in several ways, and the home folder.
  const fs::path previous = fs::current_path();
  fs::create_directory(temp_.path() / "home");
  WriteFile(temp_.path() / "home" / "precious.txt");
  // With the working folder here and HOME set to its subfolder, the relative "home" and the path
  // through ".." both lead to a protected folder, and "*.*" would match the two files checked at
  // the end.
  fs::current_path(temp_.path());
  {
    const test::ScopedEnv home("HOME", (temp_.path() / "home").c_str());
    for (const std::string& folder : {std::string("."), std::string("./"), std::string(""), Folder(),
                                      temp_.path().string() + "/home/..", std::string("home")}) {
      DeleteMatchingFiles(folder, "*.*");
    }
  }
  // Put back before the checks and before the temporary folder is removed, since later tests share
  // the process's working folder.
  fs::current_path(previous);
  EXPECT_TRUE(fs::exists(temp_.path() / "keep.mdb"));
  EXPECT_TRUE(fs::exists(temp_.path() / "home" / "precious.txt"));
}

TEST_F(FileUtilitiesTest, CopiesMatchingFilesAndStopsAtTheFirstFailure) {
  fs::create_directories(temp_.path() / "from");
  fs::create_directories(temp_.path() / "to");
  WriteFile(temp_.path() / "from" / "a.ldt", "new");
  WriteFile(temp_.path() / "from" / "b.LDT");
  WriteFile(temp_.path() / "from" / "c.jpg");
  WriteFile(temp_.path() / "to" / "a.ldt", "old");

  EXPECT_TRUE(CopyMatchingFiles(Folder() + "from", Folder() + "to/", "*.ldt"));
  EXPECT_TRUE(fs::exists(temp_.path() / "to" / "b.LDT"));
  EXPECT_FALSE(fs::exists(temp_.path() / "to" / "c.jpg"));
  std::ifstream copied(temp_.path() / "to" / "a.ldt");
  std::string content;
  copied >> content;
  EXPECT_EQ(content, "new");

  // No match at all counts as success; a missing target or an empty folder name does not.
  EXPECT_TRUE(CopyMatchingFiles(Folder() + "from", Folder() + "to", "*.none"));
  EXPECT_FALSE(CopyMatchingFiles(Folder() + "from", Folder() + "missing", "*.ldt"));
  EXPECT_FALSE(CopyMatchingFiles("", Folder() + "to", "*"));
  EXPECT_FALSE(CopyMatchingFiles(Folder() + "from", "", "*"));
}

}  // namespace
}  // namespace zo
