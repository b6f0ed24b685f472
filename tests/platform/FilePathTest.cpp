/*
 * Checks the rewriting of Windows paths and the search for a file whose name is spelled in another
 * case.
 */
#include "platform/FilePath.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"

namespace zo {
namespace {

TEST(FilePath, ConvertsWindowsSeparators) {
  EXPECT_EQ(ToNativePath("Attach\\Images\\a.png"), "Attach/Images/a.png");
  EXPECT_EQ(WithTrailingSlash("data"), "data/");
  EXPECT_EQ(WithTrailingSlash("data/"), "data/");
  EXPECT_EQ(WithTrailingSlash(""), "/");
}

TEST(FilePath, FindsAFileIgnoringCaseComponentByComponent) {
  test::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "Attach" / "Images");
  std::ofstream(temp.path() / "Attach" / "Images" / "Lamp.PNG") << "x";

  // The result carries the spelling on disk, not the one asked for, so folders as well as the file
  // name are matched. A missing last component gives no path at all, not the part found.
  const auto found = FindPathIgnoringCase(temp.path() / "attach" / "IMAGES" / "lamp.png");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, temp.path() / "Attach" / "Images" / "Lamp.PNG");
  EXPECT_FALSE(FindPathIgnoringCase(temp.path() / "attach" / "missing.png"));
  EXPECT_FALSE(FindPathIgnoringCase(""));
}

}  // namespace
}  // namespace zo
