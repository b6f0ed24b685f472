// The real program started on a demo workspace: the trail of the start-up in
// the engine log and the main window; each halt with its dialogs and a
// non-zero exit; the prompts of a missing workstation record.

#include "ProgramUnderX.h"
#include "platform/IniFile.h"
#include "tests/ScopedEnv.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::kTitle;

class StartupTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (!IsSkipped()) MakeDemoWorkspace();
  }
  void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(TIniFile(Workspace() / "Qx_Conf.ini").WriteString(section, key, value));
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(test::ReadFile(LogFile()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  // Runs the program until it ends, which must be without its main window and
  // with a non-zero code; answers the titles of the dialogs it showed.
  std::vector<std::string> RunUntilHalted() {
    const pid_t pid = StartConfigurator({});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    const TSettled settled = CloseDialogsUntilSettled(pid);
    EXPECT_FALSE(settled.mainWindow);
    EXPECT_TRUE(settled.exitCode.has_value() && *settled.exitCode != 0);
    return settled.dialogs;
  }
  // True when the lines appear in the log in this order (others may come between).
  ::testing::AssertionResult LogHoldsInOrder(const std::vector<std::string>& expected) const {
    const std::vector<std::string> lines = LogLines();
    auto at = lines.begin();
    for (const std::string& line : expected) {
      at = std::find(at, lines.end(), line);
      if (at == lines.end()) return ::testing::AssertionFailure() << "missing or out of order: " << line;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(StartupTest, ADemoWorkspaceStartsUpToTheMainWindow) {
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  EXPECT_TRUE(LogHoldsInOrder({"Opening log file " + LogFile().string(),
                               "Installation found: " + (Workspace() / "Qx_Conf.ini").string(),
                               "DSN ready: R8ONet (ACCESS)", "DSN ready: LvOLoc", "DSN ready: LvULoc",
                               "Connected LvHdbcNet", "System tables opened",
                               "Translation tables opened", "Data modules ready", "Init graphic 1!",
                               "Init graphic 4!", "Init graphic 9!", "Init graphic 10!",
                               "Init graphic 11!", "Init graphic 12!", "Workstation record loaded: DEFAULT"}));
  EXPECT_NE(test::ReadFile(workspace_.path() / "odbc.ini").find("[R8ONet]"), std::string::npos);
}

// The form's start-up runs the graphics start-up whole, then again inside the
// settings step (only its first, second and last marks), before the form's own
// trail; the window handle it logs is the main window's.
TEST_F(StartupTest, TheGraphicsTrailRunsWholeThenShortWithTheMainWindowHandle) {
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(CloseDialogsUntilSettled(pid).mainWindow);
  std::vector<std::string> trail;
  std::vector<std::string> handles;
  for (const std::string& line : LogLines()) {
    if (line.starts_with("Init graphic ") && !line.ends_with(" !")) trail.push_back(line.substr(13));
    if (line.starts_with("main window handle ")) handles.push_back(line.substr(19));
  }
  EXPECT_EQ(trail, (std::vector<std::string>{"1!", "2!", "3!", "4!", "5!", "6!", "7!", "8!", "9!", "1!", "2!",
                                              "9!", "10!", "11!", "12!", "51!"}));
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_NE(handles[0], "0");
  EXPECT_EQ(handles[1], handles[0]);
}

TEST_F(StartupTest, AMissingWorkstationRowPromptsTwiceAndTheStartGoesOn) {
  SetIni("Database", "ConfCode", "STATION7");
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  // Both prompts carry text 508 as their caption, in English in the demo.
  EXPECT_EQ(settled.dialogs, (std::vector<std::string>{"Attention", "Attention"}));
  EXPECT_TRUE(LogHoldsInOrder({"Data modules ready"}));
  EXPECT_FALSE(LogHoldsInOrder({"Workstation record loaded: STATION7"}));
}

// Qt cannot put the views' GL widgets where no OpenGL context can be made
// (here: the offscreen platform without an X display): the start ends with the
// graphics start-up's message instead of a crash.
TEST_F(StartupTest, WithoutOpenGLTheStartHaltsWithTheGraphicsMessage) {
  const test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const test::ScopedEnv display("DISPLAY", nullptr);
  RunUntilHalted();
  EXPECT_TRUE(LogHoldsInOrder({"Init graphic 12!", "OpenGL is not available on the display of platform offscreen"}));
}

// With an X display the offscreen platform makes a context, but Qt would
// crash at the views' first paint.
TEST_F(StartupTest, OnTheOffscreenPlatformTheStartHaltsEvenWithADisplay) {
  const test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  RunUntilHalted();
  EXPECT_TRUE(LogHoldsInOrder({"Init graphic 12!", "OpenGL is not available on the display of platform offscreen"}));
}

struct HaltCase {
  const char* name;
  std::function<void(StartupTest&)> breakIt;
  std::vector<std::string> dialogs;
  std::vector<std::string> logLines;
};

void PrintTo(const HaltCase& c, std::ostream* out) { *out << c.name; }

class StartupHaltTest : public StartupTest, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(StartupHaltTest, TheStartHaltsWithItsDialogsAndAnErrorCode) {
  GetParam().breakIt(*this);
  EXPECT_EQ(RunUntilHalted(), GetParam().dialogs);
  EXPECT_TRUE(LogHoldsInOrder(GetParam().logLines));
  EXPECT_FALSE(LogHoldsInOrder({"Data modules ready"}));
}

INSTANTIATE_TEST_SUITE_P(
    Halts, StartupHaltTest,
    ::testing::Values(
        HaltCase{"NotInstalled", [](StartupTest&) { test::ProgramUnderX::RegisterWorkingFolder(""); }, {kTitle}, {}},
        HaltCase{"UnknownEngine",
                 [](StartupTest& t) { t.SetIni("Database", "NetDatabaseDriverName", "ORACLE"); },
                 {kTitle, kTitle, "Database error"},
                 {"Error creating Odbc Net DSN"}},
        HaltCase{"MissingDatabaseFile",
                 [](StartupTest& t) { fs::remove(t.Workspace() / "Data" / "Tavrel.mdb"); },
                 {"Database error"},
                 {"Error connecting HdbcNet"}}),
    [](const ::testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo
