// The real program's start when a part of its surroundings fails: the local
// database missing (the workstation record is lost, the window works on the
// network database), and a version-check host that never answers (the splash
// says what the start waits for).

#include "ProgramUnderX.h"
#include "app/LoopbackHttpServer.h"
#include "platform/IniFile.h"

// After the test headers: its macros (None, Bool) break gtest's.
#include <X11/Xutil.h>

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::WaitFor;

class StartupDegradedTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (!IsSkipped()) MakeDemoWorkspace();
  }
  void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(TIniFile(Workspace() / "Qx_Conf.ini").WriteString(section, key, value));
  }
  bool LogHolds(const std::string& line) const {
    return test::ReadFile(LogFile()).find(line + "\n") != std::string::npos;
  }

  // The window's pixels as the X server holds them; empty when it cannot be read.
  std::vector<unsigned long> Pixels(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return {};
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<unsigned long> pixels;
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }
  static std::size_t Colours(const std::vector<unsigned long>& pixels) {
    return std::set<unsigned long>(pixels.begin(), pixels.end()).size();
  }
};

// The catalogue, the texts and the rules live in the network database: the
// window is built whole (captions, views, the family's product) and only the
// workstation record is missed, which the prompt says.
TEST_F(StartupDegradedTest, WithoutTheLocalDatabaseTheWindowIsStillBuilt) {
  fs::rename(Workspace() / "Private" / "LvLoc.mdb", workspace_.path() / "LvLoc.mdb");
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  ASSERT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{"Attention"});
  EXPECT_FALSE(LogHolds("Workstation record loaded: DEFAULT"));
  EXPECT_TRUE(WaitFor([&] { return LogHolds("Init graphic 51!"); })) << "the form was not built";
  const std::string descriptor = "Sto leggendo l'lds: " + (Workspace() / "Lds" / "ZO.lds").string();
  EXPECT_TRUE(WaitFor([&] { return LogHolds(descriptor); })) << "the family's product was not searched";
  EXPECT_FALSE(LogHolds("Product not found in the catalogue: Configuratore ZO"));
  // The shared set-up's folders lead the views to their drawings.
  EXPECT_EQ(test::ReadFile(LogFile()).find("Drawing not found"), std::string::npos);
}

// A host that takes the request and never answers holds the start for the
// whole time-out: the splash's text changes to name it while it waits.
TEST_F(StartupDegradedTest, TheSplashNamesTheVersionHostItWaitsFor) {
  test::THttpReply silent;
  silent.silent = true;
  test::LoopbackHttpServer server(silent);
  SetIni("VersionCheck", "Host", "127.0.0.1");
  SetIni("VersionCheck", "Port", std::to_string(server.Port()));
  SetIni("VersionCheck", "TimeoutSeconds", "2");
  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);

  Window splash = 0;
  std::vector<unsigned long> loading;
  ASSERT_TRUE(WaitFor([&] {
    for (Window window : StackedWindows(pid))
      if (IsSplash(window)) splash = window;
    if (splash) loading = Pixels(splash);
    return Colours(loading) > 4 || server.Requests() > 0;
  }));
  ASSERT_EQ(server.Requests(), 0) << "the splash painted only once the service was asked";
  ASSERT_TRUE(WaitFor([&] { return server.Requests() > 0; }));
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<unsigned long> waiting = Pixels(splash);
    return waiting.size() == loading.size() && waiting != loading;
  })) << "the splash still said Loading...";
  EXPECT_TRUE(CloseDialogsUntilSettled(pid).mainWindow);
}

}  // namespace
}  // namespace zo
