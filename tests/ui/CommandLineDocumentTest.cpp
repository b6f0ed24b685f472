// The configuration document named on the command line, opened by the real
// program when its main window is first shown.

#include "ProgramUnderX.h"

#include <X11/Xutil.h>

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
    LeaveTheProgramsLeaksUnchecked();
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

  // How many colours a window's pixels on the server show: one for a box that never painted.
  std::size_t ColoursOf(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return 0;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
  }

  bool LogHolds(const std::string& line) const {
    return test::ReadFile(LogFile()).find(line + "\n") != std::string::npos;
  }
};

TEST_F(CommandLineDocumentTest, TheDocumentNamedOnTheCommandLineOpensAtTheFirstShow) {
  // A name with a blank comes in two arguments.
  const fs::path file = Document("wall light.qxc", test::kWallLightConfSave);
  const pid_t pid = StartConfigurator({(workspace_.path() / "wall").string(), "light.qxc"});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  CloseProgram(pid);
  EXPECT_TRUE(LogHolds("Document opened: " + file.string()));
}

// A document that cannot be opened is refused in a box over the window, once
// the window is up, as File > Open refuses it; the box paints its text.
TEST_F(CommandLineDocumentTest, ADocumentThatCannotBeOpenedIsRefusedInABoxThatPaints) {
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {"another product", Document("other.qxc", "ZOMINI[ZO35[OTTICA[MPR[")},
      {"no document", workspace_.path() / "broken.qxc"},
  };
  std::ofstream(cases[1].second) << "this is not a document";
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    const pid_t pid = StartConfigurator({file.string()});
    ASSERT_GT(pid, 0);
    Window box = 0;
    ASSERT_TRUE(test::WaitFor([&] {
      for (Window window : StackedWindows(pid))
        if (!IsSplash(window) && !IsMainWindow(window) && TitleOf(window) == kTitle) box = window;
      return box != 0;
    })) << "no box";
    EXPECT_TRUE(test::WaitFor([&] { return ColoursOf(box) > 4; })) << "the box never painted";
    bool mainWindow = false;
    for (Window window : StackedWindows(pid)) mainWindow = mainWindow || IsMainWindow(window);
    EXPECT_TRUE(mainWindow) << "the box came before the window";
    CloseWindow(box);
    CloseProgram(pid);
    EXPECT_FALSE(LogHolds("Document opened: " + file.string()));
  }
}

}  // namespace
}  // namespace zo
