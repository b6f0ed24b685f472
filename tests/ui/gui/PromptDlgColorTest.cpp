// The colour dialog of the code-list export on the offscreen platform, over a
// part list of its own and a colour lookup that stands for the catalogue.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>
#include <map>
#include <sstream>

#include "TempFolder.h"
#include "app/RecordingUserInterface.h"
#include "app/gui/OffscreenApplication.h"
#include "app/modules/Texts.h"
#include "ui/gui/PromptDlgColor.h"

namespace zo {
namespace {

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Lds_partlist_item Item(const char* code, const char* colour, double qty) {
  Lds_partlist_item item;
  item.Code = code;
  item.Color = colour;
  item.Qty = qty;
  return item;
}

class PromptDlgColorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureOffscreenApplication(); }

  // KIT has one colour on offer, BRACKET three, PROFILE its colour already.
  std::unique_ptr<TPromptDlgColor> Dialog(const TPartList& parts) {
    const std::map<std::string, std::vector<std::string>, std::less<>> offered = {
        {"KIT", {"084 - Matt white"}},
        {"BRACKET", {"004 - Matt black", "015 - Aluminium grey", "084 - Matt white"}},
        {"PROFILE", {"029 - Bronze", "084 - Matt white"}}};
    auto dialog = std::make_unique<TPromptDlgColor>(
        [offered, this](std::string_view code) {
          lookups_.emplace_back(code);
          const auto found = offered.find(code);
          return found == offered.end() ? std::vector<std::string>{} : found->second;
        },
        2);
    dialog->ChooseSaveFile = [this] { return saveAs_; };
    dialog->FillCodeGrid(parts, catalogue_);
    return dialog;
  }

  static QString Cell(const TPromptDlgColor& dialog, int row, int column) {
    return dialog.sgCodiciColore->item(row, column)->text();
  }

  test::TempFolder folder_;
  test::RecordingUserInterface ui_;
  // The dialog names colours from it as long as it is open.
  const TCatalogueTables catalogue_;
  std::vector<std::string> lookups_;
  std::optional<std::filesystem::path> saveAs_;
};

TEST_F(PromptDlgColorTest, PickingAColourSetsItForTheSelectedCodeOnly) {
  const auto dialog = Dialog({Item("KIT", "", 2), Item("BRACKET", "", 2.6), Item("PROFILE", "029", 1),
                              Item("BRACKET", "", 1)});
  const QTableWidget& grid = *dialog->sgCodiciColore;
  ASSERT_EQ(grid.rowCount(), 4);
  EXPECT_EQ(grid.columnCount(), 4);
  EXPECT_EQ(grid.horizontalHeaderItem(3)->text().toStdString(), TextByIdInLanguage(2, 204012));
  EXPECT_EQ(Cell(*dialog, 0, 1), "084");  // the only colour on offer
  EXPECT_EQ(Cell(*dialog, 1, 1), "");     // several: the user picks
  EXPECT_EQ(Cell(*dialog, 1, 3), "3");
  EXPECT_EQ(lookups_, (std::vector<std::string>{"KIT", "BRACKET", "BRACKET"}));

  // Selecting the second bracket lists its colours; a click sets that row's colour.
  dialog->sgCodiciColore->setCurrentCell(3, 0);
  ASSERT_EQ(dialog->lbColori->count(), 3);
  EXPECT_EQ(dialog->lbColori->item(1)->text(), "015 - Aluminium grey");
  dialog->lbColori->setCurrentRow(1);
  emit dialog->lbColori->itemClicked(dialog->lbColori->item(1));
  EXPECT_EQ(Cell(*dialog, 3, 1), "015");
  EXPECT_EQ(Cell(*dialog, 1, 1), "");

  // Another row: its own colours, and a click on it leaves the first choice alone.
  dialog->sgCodiciColore->setCurrentCell(2, 2);
  ASSERT_EQ(dialog->lbColori->count(), 2);
  dialog->lbColori->setCurrentRow(1);
  emit dialog->lbColori->itemClicked(dialog->lbColori->item(1));
  EXPECT_EQ(Cell(*dialog, 2, 1), "084");
  EXPECT_EQ(Cell(*dialog, 3, 1), "015");

  saveAs_ = folder_.path() / "codes.csv";
  dialog->btOk->click();
  EXPECT_EQ(Slurp(*saveAs_), "\"KIT\";\"084\";2\r\n\"BRACKET\";\"\";3\r\n\"PROFILE\";\"084\";1\r\n"
                             "\"BRACKET\";\"015\";1\r\n");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Save file " + saveAs_->string() + " complete"});
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PromptDlgColorTest, SavingCancelledFailedOrEmpty) {
  // Cancelling the save keeps the dialog open with the colours chosen, without a file or a word.
  auto dialog = Dialog({Item("KIT", "", 1), Item("BRACKET", "", 1)});
  dialog->sgCodiciColore->setCurrentCell(1, 0);
  dialog->lbColori->setCurrentRow(1);
  emit dialog->lbColori->itemClicked(dialog->lbColori->item(1));
  dialog->btOk->click();
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "the colours chosen were dropped with the dialog";
  EXPECT_EQ(Cell(*dialog, 1, 1), "015");
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
  // A second try with a file writes the colour chosen before the cancel.
  saveAs_ = folder_.path() / "second.csv";
  dialog->btOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Slurp(*saveAs_), "\"KIT\";\"084\";1\r\n\"BRACKET\";\"015\";1\r\n");
  ui_.messages.clear();
  ui_.kinds.clear();
  saveAs_.reset();

  // A file that cannot be written is an error, never "complete".
  saveAs_ = folder_.path() / "no such folder" / "codes.csv";
  dialog = Dialog({Item("KIT", "", 1)});
  dialog->btOk->click();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.kinds[0], TMessageKind::Error);
  EXPECT_NE(ui_.messages[0].find("no such folder/codes.csv"), std::string::npos) << ui_.messages[0];
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "the dialog and its colours are kept for another file";

  // No codes: only the caption row, and an empty file.
  ui_.messages.clear();
  saveAs_ = folder_.path() / "empty.csv";
  dialog = Dialog({Item("", "", 4)});
  EXPECT_EQ(dialog->sgCodiciColore->rowCount(), 0);
  emit dialog->lbColori->itemClicked(nullptr);  // nothing selected: nothing happens
  dialog->btOk->click();
  EXPECT_TRUE(std::filesystem::exists(*saveAs_));
  EXPECT_EQ(Slurp(*saveAs_), "");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Save file " + saveAs_->string() + " complete"});
}

}  // namespace
}  // namespace zo
