// Form layouts saved to and restored from section "User" of a settings file:
// a folded panel in a splitter coming back folded, and values that are
// missing or damaged leaving the form usable.

#include "app/gui/FormLayout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/gui/OffscreenApplication.h"
#include "app/gui/R8Lb00.h"
#include "app/gui/TitledPanelForm.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

using CatalogueForm = test::TitledPanelForm;
constexpr int kTitleHeight = CatalogueForm::kTitleHeight;

// Each test runs on a fresh fixture object with its own folder_, and the settings file does not
// exist until a test saves or writes it. ini_ is built from folder_, so folder_ has to stay
// declared first.
class FormLayoutTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; Qt aborts when a widget is constructed without
  // an application object.
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  // Gives an empty string when the file cannot be opened, so a layout that was never saved shows
  // up as missing lines.
  std::string FileText() const {
    std::ifstream file(ini_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next call reads it.
  void WriteFile(const std::string& text) const { std::ofstream(ini_) << text; }

  test::TempFolder folder_;
  std::filesystem::path ini_ = folder_.path() / "Qx_Conf.ini";
};

// The two panels share 400 pixels. Folding the 300 pixel panel leaves its 22 pixel title and gives
// the neighbour 400 - 22 = 378. The label keeps the heights from before the fold, 300 as State and
// 100 as SplitHeight, which is what a later unfold needs.
TEST_F(FormLayoutTest, AFoldedPanelIsSavedWithItsHeightsAndComesBackFoldedInANewForm) {
  {
    CatalogueForm saved(100, 300);
    saved.Toggle();
    SaveFormLayout(ini_, saved.form, saved.Controls());
  }
  const std::string text = FileText();
  for (const char* line : {"[User]\r\n", "SchedaCatalogo_SchedaCatalogo_W=300\r\n",
                           "SchedaCatalogo_SchedaCatalogo_S=0\r\n", "SchedaCatalogo_Panel11_H=378\r\n",
                           "SchedaCatalogo_Panel20_H=22\r\n", "SchedaCatalogo_lbTitle_State=300\r\n",
                           "SchedaCatalogo_lbTitle_SplitHeight=100\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // Only forms have a window state.
  EXPECT_EQ(text.find("Panel11_S="), std::string::npos);

  // Starts at 200 and 200, unlike the saved form, so the 100 and 300 seen after unfolding can only
  // have come from the file.
  CatalogueForm restored(200, 200);
  RestoreFormLayout(ini_, restored.form, restored.Controls());
  CatalogueForm::Settle();
  EXPECT_EQ(restored.label->State(), 300);
  EXPECT_EQ(restored.label->ArrowCaption(), "4");
  EXPECT_FALSE(restored.content->isVisible());
  EXPECT_EQ(restored.panel->height(), kTitleHeight);
  EXPECT_EQ(restored.neighbour->height(), 400 - kTitleHeight);
  // Unfolding in the new form uses the restored State and SplitHeight, not the heights this form
  // was built with.
  restored.Toggle();
  EXPECT_EQ(restored.neighbour->height(), 100);
  EXPECT_EQ(restored.panel->height(), 300);
}

TEST_F(FormLayoutTest, PanelsOfASplitterComeBackAtTheirSavedHeights) {
  {
    CatalogueForm saved(150, 250);
    SaveFormLayout(ini_, saved.form, saved.Controls());
  }
  // Built with the two heights swapped, so a restore that did nothing would fail both height
  // checks.
  CatalogueForm restored(250, 150);
  RestoreFormLayout(ini_, restored.form, restored.Controls());
  CatalogueForm::Settle();
  EXPECT_EQ(restored.neighbour->height(), 150);
  EXPECT_EQ(restored.panel->height(), 250);
  EXPECT_EQ(restored.label->State(), 0);
  EXPECT_TRUE(restored.content->isVisible());
}

TEST_F(FormLayoutTest, AMaximisedFormIsSavedAtTheOriginAndASmallFoldIsNotSaved) {
  CatalogueForm saved(100, 300);
  // Earlier values must be in the file before the save, to show that the save leaves them alone
  // rather than merely writing nothing new.
  WriteFile("[User]\r\nSchedaCatalogo_lbTitle_State=250\r\nSchedaCatalogo_lbTitle_SplitHeight=90\r\n");
  saved.label->ApplySavedState(20, 5);
  saved.form.move(30, 40);
  saved.form.setWindowState(Qt::WindowMaximized);
  SaveFormLayout(ini_, saved.form, saved.Controls());
  const TIniFile ini(ini_);
  // The default of -1 tells a missing key from a stored 0, which matters for the two positions
  // below. The form stood at (30, 40), yet 0 is stored for both while it is maximised.
  EXPECT_EQ(ini.ReadInteger("User", "SchedaCatalogo_SchedaCatalogo_S", -1), 2);
  EXPECT_EQ(ini.ReadInteger("User", "SchedaCatalogo_SchedaCatalogo_T", -1), 0);
  EXPECT_EQ(ini.ReadInteger("User", "SchedaCatalogo_SchedaCatalogo_L", -1), 0);
  // A fold of 20 pixels leaves the earlier values in place.
  EXPECT_EQ(ini.ReadInteger("User", "SchedaCatalogo_lbTitle_State", -1), 250);
  EXPECT_EQ(ini.ReadInteger("User", "SchedaCatalogo_lbTitle_SplitHeight", -1), 90);

  // An open panel, state 0, is written and replaces the 250. Skipping it like the small fold would
  // make the panel come back folded.
  saved.label->ApplySavedState(0, 5);
  SaveFormLayout(ini_, saved.form, {saved.label});
  EXPECT_EQ(TIniFile(ini_).ReadInteger("User", "SchedaCatalogo_lbTitle_State", -1), 0);
}

// Positions are limited by the right and bottom edges of the whole desktop. QRect::right() is left
// + width - 1, so on a desktop 800 wide starting at 0 it is 799: a left of 794 is kept and 795 is
// refused.
TEST_F(FormLayoutTest, DamagedOrMissingValuesLeaveTheFormWhereAndAsLargeAsItWas) {
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  const std::string tooWide = std::to_string(desktop.width() + 1);
  const std::string tooHigh = std::to_string(desktop.height() + 1);
  const std::string edgeLeft = std::to_string(desktop.right() - 5);
  const std::string pastLeft = std::to_string(desktop.right() - 4);
  const std::string pastTop = std::to_string(desktop.bottom() - 4);
  struct Case {
    std::string keys;  // lines of section "User" for the form "Form"
    QRect geometry;    // expected; the form's own is (30, 40, 400, 300)
    Qt::WindowStates state;
  };
  // Keys are form name, control name and property; the form is passed as its own control, hence
  // Form_Form. Missing, negative and unreadable numbers keep the form's own value, as do sizes
  // larger than the desktop, but a position too far right or down becomes 0 instead. An unknown
  // window state such as 7 counts as normal.
  const Case cases[] = {
      {"", {30, 40, 400, 300}, Qt::WindowNoState},
      {"Form_Form_W=500\nForm_Form_H=350\nForm_Form_L=60\nForm_Form_T=70\n", {60, 70, 500, 350}, Qt::WindowNoState},
      {"Form_Form_W=-5\nForm_Form_H=0\nForm_Form_L=-20\nForm_Form_T=-1\n", {30, 40, 400, 300}, Qt::WindowNoState},
      {"Form_Form_W=abc\nForm_Form_H=12x\nForm_Form_L=\nForm_Form_T=1.5\n", {30, 40, 400, 300}, Qt::WindowNoState},
      {"Form_Form_W=" + tooWide + "\nForm_Form_H=" + tooHigh + "\n", {30, 40, 400, 300}, Qt::WindowNoState},
      {"Form_Form_L=5000\nForm_Form_T=5000\n", {0, 0, 400, 300}, Qt::WindowNoState},
      {"Form_Form_L=" + edgeLeft + "\n", {desktop.right() - 5, 40, 400, 300}, Qt::WindowNoState},
      {"Form_Form_L=" + pastLeft + "\nForm_Form_T=" + pastTop + "\n", {0, 0, 400, 300}, Qt::WindowNoState},
      {"Form_Form_S=2\n", {30, 40, 400, 300}, Qt::WindowMaximized},
      {"Form_Form_S=7\n", {30, 40, 400, 300}, Qt::WindowNoState},
  };
  for (const Case& c : cases) {
    WriteFile("[User]\n" + c.keys);
    // A new form for each case, so that nothing restored by the previous one carries over.
    QWidget form;
    form.setObjectName("Form");
    form.move(30, 40);
    form.resize(400, 300);
    RestoreFormLayout(ini_, form, {&form});
    // pos() is compared, not geometry(), because move() also sets the position including the
    // window frame.
    EXPECT_EQ(QRect(form.pos(), form.size()), c.geometry) << c.keys;
    EXPECT_EQ(form.windowState(), c.state) << c.keys;
  }
}

// State is a height in pixels, so a negative, unreadable or empty one, or one taller than the
// desktop, is read as 0, an open panel. The content is hidden exactly when the resulting state is
// above 0.
TEST_F(FormLayoutTest, TitleStatesThatNoScreenCouldHoldComeBackOpen) {
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  struct Case {
    std::string state;
    int expected;
  };
  for (const Case& c : {Case{"300", 300}, Case{"-40", 0}, Case{"abc", 0}, Case{"", 0},
                        Case{std::to_string(desktop.height() + 1), 0}}) {
    WriteFile("[User]\nSchedaCatalogo_lbTitle_State=" + c.state + "\n");
    CatalogueForm restored(100, 300);
    RestoreFormLayout(ini_, restored.form, {restored.label});
    EXPECT_EQ(restored.label->State(), c.expected) << c.state;
    EXPECT_EQ(restored.content->isHidden(), c.expected > 0) << c.state;
  }
}

TEST_F(FormLayoutTest, AnEmptyFileNameAndUnnamedControlsAreLeftAlone) {
  CatalogueForm form(100, 300);
  SaveFormLayout("", form.form, form.Controls());
  // Declared after the form, so it is destroyed first and removes itself from its parent, which
  // would otherwise delete an object on the stack.
  QWidget unnamed(&form.form);
  SaveFormLayout(ini_, form.form, {&unnamed});
  EXPECT_FALSE(std::filesystem::exists(ini_));
  // The key an unnamed control would get if its empty name were used. The width must stay 50 and
  // not become 10.
  WriteFile("[User]\nSchedaCatalogo__W=10\n");
  unnamed.resize(50, 60);
  RestoreFormLayout(ini_, form.form, {&unnamed});
  EXPECT_EQ(unnamed.size(), QSize(50, 60));
}

}  // namespace
}  // namespace zo
