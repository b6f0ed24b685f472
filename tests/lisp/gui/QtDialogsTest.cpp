/*
 * Checks the input dialog's layout and result, the translation of message box styles into Qt
 * buttons and icons, and the values rules get back from dialogs. A modal dialog blocks its caller
 * until it closes, so a test first schedules the user's part with WhenShown and then opens the
 * dialog, whose own event loop runs it.
 */
#include "GuiApplication.h"

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/gui/LvInputDialog.h"
#include "lisp/gui/LvQtDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zo::test {
namespace {

// Acts on the modal dialog once it is shown, as a user would.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  // The zero timer fires only once an event loop runs, here the dialog's. The lambda holds a copy
  // of act because this function has returned by then, and the cast limits act to a dialog of the
  // expected type.
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) act(*dialog);
  });
}

TEST(InputDialog, IsLaidOutInDialogUnitsOfItsFont) {
  GuiApplication();
  TLvInputDialog dialog(nullptr, "Title", "Prompt", "preset");
  // A horizontal dialog unit is a quarter of the average character width, a vertical one an eighth
  // of its height: at 7 pixels wide, 180 units make 315 pixels.
  const QSize unit = AverageCharSize(dialog.font());
  const int w = unit.width();
  const int h = unit.height();
  EXPECT_EQ(dialog.windowTitle(), "Title");
  EXPECT_EQ(dialog.width(), MulDiv(180, w, 4));
  EXPECT_EQ(dialog.Prompt()->geometry().topLeft(), QPoint(MulDiv(8, w, 4), MulDiv(8, h, 8)));
  EXPECT_EQ(dialog.Edit()->geometry().left(), MulDiv(8, w, 4));
  // QRect::bottom() is the last row inside the rectangle, so the added 1 gives the first row below
  // it. The gaps of 5, 15 and 13 are plain pixels and do not scale with the font.
  EXPECT_EQ(dialog.Edit()->geometry().top(), dialog.Prompt()->geometry().bottom() + 1 + 5);
  EXPECT_EQ(dialog.Edit()->width(), MulDiv(164, w, 4));
  EXPECT_EQ(dialog.Edit()->maxLength(), 255);
  EXPECT_EQ(dialog.Edit()->selectedText(), "preset");
  const QRect ok = dialog.OkButton()->geometry();
  EXPECT_EQ(ok, QRect(MulDiv(38, w, 4), dialog.Edit()->geometry().bottom() + 1 + 15, MulDiv(50, w, 4),
                      MulDiv(14, h, 8)));
  EXPECT_EQ(dialog.CancelButton()->geometry().left(), MulDiv(92, w, 4));
  EXPECT_EQ(dialog.OkButton()->text(), "Ok");
  EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.height(), ok.bottom() + 1 + 13);
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// The same string carries the preset in and the result out, so after a cancel it must still hold
// 12, not the 99 typed.
TEST(InputDialog, ConfirmedTextReplacesThePresetAndCancelKeepsIt) {
  GuiApplication();
  QString text = "5";
  WhenShown<TLvInputDialog>([](TLvInputDialog& dialog) {
    dialog.Edit()->setText("12");
    dialog.OkButton()->click();
  });
  EXPECT_TRUE(InputDialog(nullptr, "T", "P", text));
  EXPECT_EQ(text, "12");
  WhenShown<TLvInputDialog>([](TLvInputDialog& dialog) {
    dialog.Edit()->setText("99");
    dialog.CancelButton()->click();
  });
  EXPECT_FALSE(InputDialog(nullptr, "T", "P", text));
  EXPECT_EQ(text, "12");
}

// 3 * 1 / 2 is 1.5 and gives 2, and -1.5 gives -2, while 14 * 15 / 8 is 26.25 and gives 26. A zero
// divisor answers -1 instead of dividing.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(180, 7, 4), 315);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(14, 15, 8), 26);
  EXPECT_EQ(MulDiv(5, 1, 0), -1);
}

// One style number combines a button choice with an icon, and each function must pick out its own
// part whatever the other holds. NoButton, where no button was pressed, counts as Cancel.
TEST(QtDialogs, MessageBoxStylesChooseButtonsAndIcons) {
  EXPECT_EQ(MessageBoxButtons(kMbYesNo | kMbIconQuestion), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(MessageBoxButtons(kMbYesNoCancel), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(MessageBoxButtons(kMbOk), QMessageBox::Ok);
  EXPECT_EQ(MessageBoxIcon(kMbIconExclamation | kMbOkCancel), QMessageBox::Warning);
  EXPECT_EQ(MessageBoxIcon(kMbIconStop), QMessageBox::Critical);
  EXPECT_EQ(MessageBoxIcon(kMbYesNo), QMessageBox::NoIcon);
  EXPECT_EQ(DialogButtonId(QMessageBox::No), kIdNo);
  EXPECT_EQ(DialogButtonId(QMessageBox::Retry), kIdRetry);
  EXPECT_EQ(DialogButtonId(QMessageBox::NoButton), kIdCancel);
}

TEST(QtDialogs, RulesGetTheButtonPressedAndTheValueEntered) {
  GuiApplication();
  TLvLispCore core;
  TLvQtDialogs dialogs;
  core.SetDialogs(&dialogs);
  // Style 4 asks for Yes and No with Yes as the default; pressing No gives the rule 7.
  WhenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), "Title");
    EXPECT_EQ(box.text(), "Text");
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
    box.button(QMessageBox::No)->click();
  });
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(messagebox \"Text\" \"Title\" 4)", false)), "7");
  WhenShown<TLvInputDialog>([](TLvInputDialog& dialog) {
    EXPECT_EQ(dialog.Edit()->text(), "5");
    dialog.Edit()->setText("12");
    dialog.OkButton()->click();
  });
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(inputbox \"T\" \"P\" 2 5)", false)), "12");
  // The accented letter checks that text outside ASCII reaches Qt intact from the rule.
  WhenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.text(), "\u00E8 3");
    box.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(showmessage (strcat \"\u00E8 \" 3))", false)), "nil");
}

}  // namespace
}  // namespace zo::test
