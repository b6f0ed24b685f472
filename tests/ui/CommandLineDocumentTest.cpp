// The configuration document named on the command line, opened by the real
// program when its main window is first shown.

#include "ProgramUnderX.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::kTitle;

class CommandLineDocumentTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (IsSkipped()) return;
    MakeDemoWorkspace();
    // The program is closed here; the leak check of the sanitizer build would
    // only slow its end down with the graphics driver's allocations.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  }

  // A document as the program writes it: UTF-16LE with a byte-order mark.
  fs::path Document(const std::string& name, const std::string& confSave) {
    const std::string text = "<att_attrib><confid>-1</confid><conf_save>" + confSave + "</conf_save></att_attrib>\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += std::string{c, '\0'};
    const fs::path file = workspace_.path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // Closes the main window and waits for the program to end, which writes out its log.
  void CloseProgram(pid_t pid) {
    for (Window window : StackedWindows(pid))
      if (TitleOf(window) == kTitle && IsMainWindow(window)) CloseWindow(window);
    EXPECT_EQ(ExitCodeOfStarted(pid), 0);
  }

  bool LogHolds(const std::string& line) const {
    return test::ReadFile(LogFile()).find(line + "\n") != std::string::npos;
  }
};

TEST_F(CommandLineDocumentTest, TheDocumentNamedOnTheCommandLineOpensAtTheFirstShow) {
  // A name with a blank comes in two arguments.
  const fs::path file = Document("wall light.qxc", "ZO[ZO35[MONTAGGIO[PARETE[OTTICA[WW[");
  const pid_t pid = StartConfigurator({(workspace_.path() / "wall").string(), "light.qxc"});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  CloseProgram(pid);
  EXPECT_TRUE(LogHolds("Document opened: " + file.string()));
}

TEST_F(CommandLineDocumentTest, ADocumentOfAnotherProductIsRefusedWithItsMessage) {
  const fs::path file = Document("other.qxc", "ZOMINI[ZO35[OTTICA[MPR[");
  const pid_t pid = StartConfigurator({file.string()});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{kTitle});
  CloseProgram(pid);
  EXPECT_FALSE(LogHolds("Document opened: " + file.string()));
}

}  // namespace
}  // namespace zo
