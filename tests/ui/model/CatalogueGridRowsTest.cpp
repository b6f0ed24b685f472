// The rows of the catalogue grid: the siblings of the tree's selected node,
// rebuilt only when their first node changes, and the node a press on a row
// selects; then where a row's picture is found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "config/MenuTree.h"
#include "ui/model/CatalogueGridRows.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class CatalogueGridRowsTest : public ::testing::Test {
 protected:
  // Two families: A with a1, a2 (with a child a2x), a3; B with b1.
  void SetUp() override {
    a_ = &Add(nullptr, "A");
    a1_ = &Add(a_, "a1");
    a2_ = &Add(a_, "a2");
    a2x_ = &Add(a2_, "a2x");
    a3_ = &Add(a_, "a3");
    b_ = &Add(nullptr, "B");
    Add(b_, "b1");
  }
  TMenuNode& Add(TMenuNode* parent, const std::string& picture) {
    TAttribFamiglie record;
    record.PictureName = picture;
    return tree_.Add(parent, "caption of " + picture, record);
  }
  bool Select(TMenuNode* node) {
    tree_.Selected = node;
    return rows_.Follow(tree_);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TCatalogueGridRow& row : rows_.Rows()) texts.push_back(row.Text);
    return texts;
  }

  TMenuTree tree_;
  TCatalogueGridRows rows_;
  TMenuNode *a_ = nullptr, *a1_ = nullptr, *a2_ = nullptr, *a2x_ = nullptr, *a3_ = nullptr, *b_ = nullptr;
};

TEST_F(CatalogueGridRowsTest, RowsAreTheSelectionsSiblingsRebuiltOnlyWhenTheirFirstNodeChanges) {
  EXPECT_FALSE(Select(nullptr));
  EXPECT_TRUE(rows_.Rows().empty());

  EXPECT_TRUE(Select(a2_));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a1", "a2", "a3"})) << "the picture names of the rows, not captions";
  EXPECT_EQ(rows_.RowOf(a2_), 1);
  EXPECT_FALSE(Select(a3_)) << "a sibling keeps the rows";
  EXPECT_EQ(rows_.RowOf(a3_), 2);

  EXPECT_TRUE(Select(b_));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B"})) << "a top-level node shows the top level";
  EXPECT_EQ(rows_.RowOf(a2_), -1);
  EXPECT_TRUE(Select(a2x_));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a2x"}));

  // Before a rebuild of the tree the rows let go of its nodes; the next selection fills them again.
  rows_.Clear();
  EXPECT_TRUE(rows_.Rows().empty());
  EXPECT_TRUE(Select(a2x_));
  EXPECT_TRUE(Select(nullptr));
  EXPECT_TRUE(rows_.Rows().empty());
  EXPECT_EQ(rows_.RowOf(nullptr), -1);
}

TEST_F(CatalogueGridRowsTest, APressSelectsTheRowsNodeOrWithShiftItsFirstChild) {
  Select(a1_);
  EXPECT_EQ(rows_.NodeToSelect(1, false), a2_);
  EXPECT_EQ(rows_.NodeToSelect(1, true), a2x_);
  EXPECT_EQ(rows_.NodeToSelect(0, true), a1_) << "a row without children selects itself";
  EXPECT_EQ(rows_.NodeToSelect(3, false), nullptr);
  EXPECT_EQ(rows_.NodeToSelect(-1, true), nullptr);
  EXPECT_EQ(rows_.At(3), nullptr);
}

TEST(CatalogueGridPictures, APictureIsTheFirstBmpOrJpgOfTheRowsNameInTheFoldersInOrder) {
  test::TempFolder temp;
  const fs::path photos = temp.path() / "Photos";
  const fs::path thumbs = photos / "PHOT" / "THUM";
  const fs::path keys = temp.path() / "Keys";
  fs::create_directories(thumbs);
  fs::create_directories(keys / "PHOT" / "THUM");
  const auto touch = [](const fs::path& file) { std::ofstream(file) << "picture"; };
  touch(photos / "BOTH.jpg");
  touch(thumbs / "BOTH.bmp");
  touch(photos / "PAIR.jpg");
  touch(photos / "PAIR.bmp");
  touch(thumbs / "Thumb.JPG");
  touch(keys / "PHOT" / "THUM" / "KEYED.bmp");
  touch(photos / "dummynone.jpg");
  touch(photos / "DummyNone.bmp");

  const std::vector<std::string> folders = RowPictureFolders({photos.string(), ""}, {keys.string() + "\\"});
  ASSERT_EQ(folders, (std::vector<std::string>{photos.string() + "/", photos.string() + "/PHOT/THUM/",
                                               keys.string() + "/", keys.string() + "/PHOT/THUM/"}))
      << "empty folders left out; Windows separators converted";

  struct Case {
    std::string Name;
    std::optional<fs::path> Found;
  };
  const Case cases[] = {
      {"BOTH", photos / "BOTH.jpg"},  // the folder before its thumbnails, whatever the extension
      {"PAIR", photos / "PAIR.bmp"},  // in one folder the bitmap first
      {"thumb", thumbs / "Thumb.JPG"},  // the name's case aside
      {"KEYED", keys / "PHOT" / "THUM" / "KEYED.bmp"},
      {"dummynone", std::nullopt},  // a row meant to show nothing
      {"DUMMYNONE", std::nullopt},
      {"", std::nullopt},
      {"ABSENT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRowPicture(c.Name, folders), c.Found) << c.Name;
}

}  // namespace
}  // namespace zo
