/*
 * Runs the graphics start-up on a real widget and judges it mainly by the program log, which every
 * test reads back as lines and reduces to the trail of numbered steps. Settings, drawing state and
 * log are process-wide, so the fixture saves the settings, points the log at its own folder and
 * puts the settings back afterwards. The drawing state is not put back: a test that needs a first
 * call has to clear the ready flag itself. The other tests go through the combined settings and
 * graphics start, whose steps follow the graphics ones in the same trail.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/gui/OffscreenApplication.h"
#include "app/AppSettings.h"
#include "app/DateNames.h"
#include "app/EngineLog.h"
#include "app/SettingsFixture.h"
#include "app/gui/DrawingOutput.h"
#include "app/gui/InitGraphics.h"

namespace zo {
namespace {

class InitGraphicsTest : public test::SettingsFixture {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  void SetUp() override {
    SettingsFixture::SetUp();
    savedSettings_ = AppSettings();
    ASSERT_TRUE(ProgramLog().Open(root_.path(), "GFX"));
  }
  void TearDown() override {
    AppSettings() = savedSettings_;
    ProgramLog().Open(root_.path() / "closed", "GFX");  // lets go of the log in the folder
    SettingsFixture::TearDown();
  }

  // Flushes first, because the file is read through a stream of its own that sees only what has
  // reached the disk.
  std::vector<std::string> LogLines() const {
    ProgramLog().Flush();
    std::ifstream in(root_.path() / "GFX.LOG");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Keeps the step lines in log order and cuts the 12 letters of the prefix and the space after
  // it: "Init graphic 61 !" becomes "61 !".
  static std::vector<std::string> Trail(const std::vector<std::string>& lines) {
    std::vector<std::string> trail;
    for (const std::string& line : lines)
      if (line.rfind("Init graphic", 0) == 0) trail.push_back(line.substr(13));
    return trail;
  }
  // Index of the first equal line, or lines.size() when there is none. A missing line on the left
  // of EXPECT_LT therefore fails the check, as no position is greater than the size.
  static std::ptrdiff_t Position(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  }

  TAppSettings savedSettings_;
  // A widget needs the application object; SetUpTestSuite makes it before the fixture and this
  // member are constructed.
  QWidget window_;
};

TEST_F(InitGraphicsTest, FirstCallRunsEveryStepAndLaterCallsOnlyRefresh) {
  // Makes the next call a first one, even if an earlier test in this process has already set up
  // the tables.
  GrState().GraphicsTablesReady = false;
  const auto programIni = programFolder() / "zo-configurator.INI";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // InitGraphics reads it.
  std::ofstream(programIni) << "[Interfaccia]\nGraphicCardType=VGA\nTextHeightGlb=17\n";
  AppSettings().ProgramIniFile = programIni.string();

  InitGraphics(&window_, true);
  TDrawingOutput& out = GrState();
  EXPECT_EQ(AppSettings().Interface.TextHeightGlb, 17);
  EXPECT_EQ(out.Screen.GraphicCardType, "VGA");
  // Differs from the 17 in the file: a second reading would bring 17 back and show up in the check
  // for 23 below.
  AppSettings().Interface.TextHeightGlb = 23;
  InitGraphics(&window_, true);

  const std::vector<std::string> lines = LogLines();
  // The first call leaves the fifteen entries from "1!" to the first "9!", the second only "1!",
  // "2!" and "9!".
  const std::vector<std::string> expected = {"1!",    "2!",    "3!",    "4!",    "5!", "6!", "61 !", "62 !",
                                             "63 !",  "64 !",  "65 !",  "66 !",  "7!", "8!", "9!",   "1!",
                                             "2!",    "9!"};
  EXPECT_EQ(Trail(lines), expected);
  // The user line depends on who runs the test. It stands right before step 1 and appears once per
  // call, hence twice.
  const std::string admin = geteuid() == 0 ? "Utente Admin" : "Utente non Admin";
  ASSERT_LT(Position(lines, "Init graphic 1!"), std::ptrdiff_t(lines.size()));
  EXPECT_EQ(lines[Position(lines, "Init graphic 1!") - 1], admin);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), admin), 2);
  // The defaults are reported before the file beside the program is read.
  EXPECT_LT(Position(lines, "GraphicCardType     : HIRES"), Position(lines, "Init graphic 6!"));
  EXPECT_LT(Position(lines, "TextHeightGlb       : 13"), Position(lines, "Init graphic 6!"));

  // The device report holds the screen's own figures.
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_LT(Position(lines, "Width display pix   " + std::to_string(screen->size().width())),
            Position(lines, "Init graphic 5!"));
  // Both axes are reported under the same label, so equal densities give two identical lines: 96
  // by 96 counts 1 + 1 = 2, different ones count 1.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "No.pix per log inch " + std::to_string(qRound(screen->logicalDotsPerInchX()))),
            1 + (screen->logicalDotsPerInchX() == screen->logicalDotsPerInchY()));
  EXPECT_NE(Position(lines, "  ->RC_BITBLT       -1"), std::ptrdiff_t(lines.size()));
  EXPECT_NE(Position(lines, "  ->RC_BANDING      0"), std::ptrdiff_t(lines.size()));
  EXPECT_NE(Position(lines, "Info Fonts"), std::ptrdiff_t(lines.size()));
  EXPECT_NE(Position(lines, "MainOperatingObject: -1"), std::ptrdiff_t(lines.size()));
  // The stock objects, with their handles, once: after the reset and before the trail's 8.
  const std::ptrdiff_t stock = Position(lines, "Stk Black brush 1");
  EXPECT_LT(Position(lines, "Init graphic 7!"), stock);
  // Seventeen lines take the offsets 0 to 16, each handle being its offset plus one. The assertion
  // also keeps the two indexed reads below inside the vector.
  ASSERT_LT(stock + 16, Position(lines, "Init graphic 8!"));
  EXPECT_EQ(lines[stock + 9], "Stk White pen   10");
  EXPECT_EQ(lines[stock + 16], "Stk Defau palet 17");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Stk ", 0) == 0; }),
            17);
  // The limits are last pixel indices, not sizes: a screen 800 wide gives 799, and a drawing limit
  // of 799 + 4000 = 4799.
  EXPECT_EQ(out.Screen.ScreenWidth, screen->size().width() - 1);
  EXPECT_EQ(out.Screen.ScreenHeight, screen->size().height() - 1);
  EXPECT_EQ(out.DrawingLimitMaxX, screen->size().width() - 1 + 4000);

  // What the first call set stays: the second read no file and reset nothing.
  EXPECT_EQ(AppSettings().Interface.TextHeightGlb, 23);
  EXPECT_EQ(out.ColorSlots.front(), 16);
  // Slots count up from 16, so slot 29 holds 16 + 29 = 45. Slot 30 steps out of the run with 15,
  // and slot 31 resumes it at 46.
  EXPECT_EQ(out.ColorSlots[29], 45);
  EXPECT_EQ(out.ColorSlots[30], 15);
  EXPECT_EQ(out.ColorSlots[31], 46);
  EXPECT_EQ(out.ColorSlots.back(), 79);
  EXPECT_EQ(out.ColorOfIndex(16), 0x02C0C0C0);
  EXPECT_EQ(out.GrWindow, &window_);
}

TEST_F(InitGraphicsTest, SettingsAndGraphicsCompleteTheTrail) {
  Install("[Eseguibili]\nLingua=0\n");
  // Puts the id into the text, so that "t950" below proves which id was looked up for the first
  // month.
  const auto texts = [](int id) { return "t" + std::to_string(id); };
  struct Case {
    const char* name;
    std::function<void()> openTables;
    bool result;
    std::string tablesLine;
  };
  // The last case passes an empty function, not one that does nothing. A missing module is logged
  // but still succeeds, while a throwing one makes the result false.
  const Case cases[] = {
      {"tables opened", [] {}, true, ""},
      {"tables failing", [] { throw std::runtime_error("no curve table"); }, false,
       "Photometric tables not opened: no curve table"},
      {"no photometric module", {}, true, "Photometric tables not opened: no photometric data module"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ProgramLog().Open(root_.path(), "GFX"));
    AppSettings().LuceDiffusa = 3;
    EXPECT_EQ(InitSettingsAndGraphics(&window_, {programFile(), texts, c.openTables}), c.result) << c.name;
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> trail = Trail(lines);
    // Guards end() - 4 below. Only the tail is compared, because the graphics part may run in full
    // or merely refresh, depending on earlier calls.
    ASSERT_GE(trail.size(), 4u) << c.name;
    EXPECT_EQ(std::vector<std::string>(trail.end() - 4, trail.end()),
              (std::vector<std::string>{"9!", "10!", "11!", "12!"}))
        << c.name;
    if (!c.tablesLine.empty()) {
      EXPECT_EQ(lines[Position(lines, "Init graphic 12!") - 1], c.tablesLine) << c.name;
    }
    EXPECT_EQ(AppSettings().LuceDiffusa, 15);
    EXPECT_EQ(AppSettings().Luce2, 15);
    EXPECT_EQ(LocalizedDateNames().ShortMonthNames[0], "t950");
    EXPECT_EQ(LocalizedDateNames().LongDayNames[6], "t987");
  }
}

TEST_F(InitGraphicsTest, UnreadSettingsFailTheStep) {
  // No installation: the settings cannot be read and the caller must halt.
  EXPECT_FALSE(InitSettingsAndGraphics(&window_, {programFile(), {}, [] {}}));
  // The failure is reported through the result only; the trail still runs to its last step.
  EXPECT_EQ(Trail(LogLines()).back(), "12!");
}

}  // namespace
}  // namespace zo
