// The numeric entry field driven by key strokes: entries beyond a limit,
// entries that are no number, entries left unchanged, and reals typed with
// the decimal separator of the settings.

#include "app/gui/MaskEditIR.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <string>

#include "WindowWait.h"
#include "app/EnvironmentBlock.h"
#include "app/RecordingUserInterface.h"
#include "app/gui/OffscreenApplication.h"

namespace zo {
namespace {

class MaskEditIRTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  void SetUp() override {
    savedDecimal_ = EnvBlock().DecimalSeparator;
    savedThousands_ = EnvBlock().ThousandSeparator;
    // An Italian user: reals are written "1,5".
    EnvBlock().DecimalSeparator = ",";
    EnvBlock().ThousandSeparator = ".";
    auto* layout = new QVBoxLayout(&window_);
    edit_ = new TMaskEditIR;
    next_ = new QLineEdit;
    layout->addWidget(edit_);
    layout->addWidget(next_);
    edit_->SetTextLookup([](int id) { return "text" + std::to_string(id); });
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_, zo::test::kWindowWaitMs));
  }
  void TearDown() override {
    EnvBlock().DecimalSeparator = savedDecimal_;
    EnvBlock().ThousandSeparator = savedThousands_;
  }

  // The program sets `initial`, the user replaces it by `typed` and presses Tab.
  void TypeAndLeave(const QString& initial, const QString& typed) {
    edit_->setText(initial);
    edit_->setFocus();
    ASSERT_TRUE(edit_->hasFocus());
    edit_->selectAll();
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QTest::keyClicks(edit_, typed);
    QTest::keyClick(edit_, Qt::Key_Tab);
  }
  // The prompt texts shown, without their caption.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> texts;
    for (const std::string& prompt : userInterface_.prompts) texts.push_back(prompt.substr(prompt.find('|') + 1));
    return texts;
  }

  test::RecordingUserInterface userInterface_;
  QWidget window_;
  TMaskEditIR* edit_ = nullptr;
  QLineEdit* next_ = nullptr;
  std::string savedDecimal_;
  std::string savedThousands_;
};

struct IntegerCase {
  int min, max;
  const char* typed;
  const char* text;    // in the field afterwards
  int value;           // IntegerValue afterwards
  const char* prompt;  // empty: none, and the focus moves on
};

TEST_F(MaskEditIRTest, IntegersBeyondALimitBecomeItAndNonNumbersReadZeroWithoutAWord) {
  const IntegerCase cases[] = {
      {1, 10, "12", "10", 10, "text640 1 - 10"},
      {1, 10, "0", "1", 1, "text640 1 - 10"},
      {1, 10, "-3", "1", 1, "text640 1 - 10"},
      {1, 10, "7", "7", 7, ""},
      {1, 10, "10", "10", 10, ""},
      {-5, 0, "-6", "-5", -5, "text640 -5 - 0"},
      {0, 0, "123456", "123456", 123456, ""},  // no limits, no check
      // No number: the value is 0, nobody is told, and the exit goes ahead.
      {1, 10, "abc", "abc", 0, ""},
      {1, 10, "", "", 0, ""},
      {1, 10, "99999999999", "99999999999", 0, ""},  // beyond 32 bits: no number
      {0, 0, "1,5", "1,5", 0, ""},
  };
  edit_->SetViewStyle(TMbFieldType::lv_tInt);
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.typed);
    userInterface_.prompts.clear();
    edit_->SetMinI(c.min);
    edit_->SetMaxI(c.max);
    TypeAndLeave("5", c.typed);
    EXPECT_EQ(edit_->text(), c.text);
    EXPECT_EQ(edit_->IntegerValue(), c.value);
    const bool refused = *c.prompt != '\0';
    EXPECT_EQ(Prompts(), refused ? std::vector<std::string>{c.prompt} : std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), refused ? static_cast<QWidget*>(edit_) : next_);
  }
}

struct RealCase {
  double min, max;
  const char* typed;
  const char* text;
  double value;
  const char* prompt;
};

TEST_F(MaskEditIRTest, RealsAreReadAndWrittenWithTheSeparatorOfTheSettings) {
  const RealCase cases[] = {
      {0.5, 2, "1,5", "1,5", 1.5, ""},
      {0.5, 2, "1.5", "1.5", 1.5, ""},  // the other mark is taken for the decimal one
      {0.5, 2, "", "0,50", 0.5, "text640 0.50 - 2.00"},  // empty is 0, below the range
      {0.5, 2, "2,5", "2,00", 2, "text640 0.50 - 2.00"},
      {0, 10, "12", "10,00", 10, "text640 0.00 - 10.00"},  // a limit left at 0 counts
      {0, 10, "-1", "0,00", 0, "text640 0.00 - 10.00"},
      {0, 0.333, "0,5", "0,33", 0.333, "text640 0.00 - 0.33"},
      {0, 0, "-12345,25", "-12345,25", -12345.25, ""},
      // No number: the value is 0, nobody is told, and the exit goes ahead.
      {0, 0, "1.234,5", "1.234,5", 0, ""},
      {0.5, 2, "1x", "1x", 0, ""},
      {0.5, 2, "1e999", "1e999", 0, ""},
  };
  edit_->SetViewStyle(TMbFieldType::lv_tRea);
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.typed);
    userInterface_.prompts.clear();
    edit_->SetMinR(c.min);
    edit_->SetMaxR(c.max);
    TypeAndLeave("1,00", c.typed);
    EXPECT_EQ(edit_->text(), c.text);
    EXPECT_DOUBLE_EQ(edit_->RealValue(), c.value);
    const bool refused = *c.prompt != '\0';
    EXPECT_EQ(Prompts(), refused ? std::vector<std::string>{c.prompt} : std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), refused ? static_cast<QWidget*>(edit_) : next_);
  }
}

TEST_F(MaskEditIRTest, AFieldLeftUnchangedIsNeverCheckedAndARefusedOneLetsGoOnceCorrected) {
  edit_->SetMinI(1);
  edit_->SetMaxI(10);
  // The program may show any value; only what the user types is checked.
  edit_->setText("12");
  edit_->setFocus();
  QTest::keyClick(edit_, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next_);
  EXPECT_TRUE(edit_->ValidateEdit());
  EXPECT_TRUE(userInterface_.prompts.empty());

  // After a refusal the field holds the limit, and leaving it again is allowed.
  TypeAndLeave("5", "11");
  ASSERT_EQ(QApplication::focusWidget(), edit_);
  QTest::keyClick(edit_, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next_);
  EXPECT_EQ(edit_->text(), "10");
  EXPECT_EQ(userInterface_.prompts.size(), 1u);
}

TEST_F(MaskEditIRTest, ValidatingATypedEntryChecksItWithoutLeavingAndTextIsNeverChecked) {
  edit_->SetMinI(1);
  edit_->SetMaxI(10);
  edit_->setText("5");
  edit_->setFocus();
  QTest::keyClicks(edit_, "0");  // "50"
  EXPECT_FALSE(edit_->ValidateEdit());
  EXPECT_EQ(edit_->text(), "10");
  EXPECT_EQ(QApplication::focusWidget(), edit_);

  // Every kind but integers and reals is text.
  for (const TMbFieldType style : {TMbFieldType::lv_tStr, TMbFieldType::lv_tAlf, TMbFieldType::lv_tDat}) {
    edit_->SetViewStyle(style);
    userInterface_.prompts.clear();
    TypeAndLeave("5", "50");
    EXPECT_EQ(edit_->text(), "50");
    EXPECT_TRUE(userInterface_.prompts.empty());
    EXPECT_EQ(QApplication::focusWidget(), next_);
  }
}

TEST_F(MaskEditIRTest, AnotherWindowTakingTheFocusIsNoExit) {
  edit_->SetMinI(1);
  edit_->SetMaxI(10);
  edit_->setText("5");
  edit_->setFocus();
  QTest::keyClicks(edit_, "0");
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(edit_, &away);
  EXPECT_EQ(edit_->text(), "50");
  EXPECT_TRUE(userInterface_.prompts.empty());
}

}  // namespace
}  // namespace zo
