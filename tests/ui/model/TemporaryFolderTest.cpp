// The temporary folder emptied at close: only its own plain files go, and
// only from a folder that cannot be one of those a wrong setting would wipe.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "ui/model/TemporaryFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"temp", "home", "work", "bin"}) fs::create_directories(root_.path() / name);
    protected_ = {root_.path() / "home", root_.path() / "work", root_.path() / "bin"};
  }
  std::string Folder(const std::string& name) const { return (root_.path() / name).string(); }
  void Touch(const fs::path& file) const { std::ofstream(file) << "x"; }

  test::TempFolder root_;
  TProtectedFolders protected_;
};

TEST_F(TemporaryFolderTest, OnlyAnExistingAbsoluteFolderOfItsOwnIsEmptied) {
  struct Case {
    std::string folder;
    std::string reason;  // the start of the refusal, empty when allowed
  };
  const Case cases[] = {
      {"", "no temporary folder"},
      {"relative/temp/", "not an absolute path"},
      {Folder("missing") + "/", "not a folder"},
      {Folder("file.txt"), "not a folder"},
      {"/", "the root folder"},
      {Folder("home"), "the home folder"},
      {Folder("work") + "/", "the working folder"},
      {Folder("work/../bin/"), "the program folder"},
      {Folder("temp") + "/", ""},
  };
  Touch(root_.path() / "file.txt");
  for (const Case& c : cases) {
    const std::string refusal = TemporaryFolderRefusal(c.folder, protected_);
    EXPECT_EQ(refusal.substr(0, c.reason.size()), c.reason) << c.folder;
    EXPECT_EQ(refusal.empty(), c.reason.empty()) << c.folder << ": " << refusal;
  }
}

TEST_F(TemporaryFolderTest, EmptyingDeletesThePlainFilesAndKeepsSubFoldersAndOtherFolders) {
  const fs::path temp = root_.path() / "temp";
  Touch(temp / "SOURCE_1.LDT");
  Touch(temp / "noextension");
  fs::create_directories(temp / "Lds");
  Touch(temp / "Lds" / "ZO.cd");
  Touch(root_.path() / "work" / "Qx_Conf.ini");
  EXPECT_EQ(EmptyTemporaryFolder(temp.string() + "/", protected_), "");
  EXPECT_FALSE(fs::exists(temp / "SOURCE_1.LDT"));
  EXPECT_FALSE(fs::exists(temp / "noextension"));
  EXPECT_TRUE(fs::exists(temp / "Lds" / "ZO.cd"));

  // A working folder named as the temporary folder loses nothing.
  EXPECT_NE(EmptyTemporaryFolder((root_.path() / "work").string(), protected_), "");
  EXPECT_TRUE(fs::exists(root_.path() / "work" / "Qx_Conf.ini"));
}

}  // namespace
}  // namespace zo
