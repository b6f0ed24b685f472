// The real program on a fresh demo workspace, looked at and used as a user
// would: both views show the configured luminaire, a click on it in the
// global view selects its side, the language chosen in the menu is written
// at close, and the close empties the temporary folder and nothing else.

#include "ProgramUnderX.h"
#include "platform/IniFile.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace zo {
namespace {

namespace fs = std::filesystem;
using test::kTitle;

struct TRgb {
  int Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

// Finish 084 of the demo profile is colour 7 of the program palette.
constexpr TRgb kProfileFinish{192, 192, 192};
// A highlighted part is outlined in orange.
constexpr TRgb kHighlight{255, 128, 64};

// A picture of a window, as its pixels stand on the server.
class TWindowPicture {
 public:
  TWindowPicture(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    width_ = attributes.width;
    height_ = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return;
    pixels_.reserve(static_cast<std::size_t>(width_ * height_));
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        pixels_.push_back({static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask)});
      }
    XDestroyImage(image);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  TRgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  friend bool operator==(const TWindowPicture&, const TWindowPicture&) = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<TRgb> pixels_;
};

struct TBox {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive
  bool Empty() const { return Right < Left; }
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
  void Add(int x, int y) {
    if (Empty()) {
      *this = {x, y, x, y};
      return;
    }
    Left = std::min(Left, x), Right = std::max(Right, x), Top = std::min(Top, y), Bottom = std::max(Bottom, y);
  }
};

// The two views: the dark background of the views is the commonest dark
// colour of the window; the rows that show it form two
// bands, the global view above the side view.
struct TViews {
  TRgb Background;
  TBox Global, Side;
};

std::optional<TViews> FindViews(const TWindowPicture& picture) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TRgb c = picture.At(x, y);
      if (c.Red + c.Green + c.Blue < 384) ++counts[{c.Red, c.Green, c.Blue}];
    }
  if (counts.empty()) return std::nullopt;
  const auto commonest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
  TViews views;
  views.Background = {std::get<0>(commonest->first), std::get<1>(commonest->first), std::get<2>(commonest->first)};
  std::vector<TBox> bands;
  bool inBand = false;
  for (int y = 0; y < picture.Height(); ++y) {
    int count = 0;
    TBox row;
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.At(x, y) == views.Background) ++count, row.Add(x, y);
    const bool viewRow = count > 20;
    if (viewRow && !inBand) bands.push_back(row);
    if (viewRow) bands.back().Add(row.Left, y), bands.back().Add(row.Right, y);
    inBand = viewRow;
  }
  if (bands.size() != 2) return std::nullopt;
  views.Global = bands[0];
  views.Side = bands[1];
  return views;
}

// The pixels of a colour within a box.
TBox Where(const TWindowPicture& picture, const TBox& box, const TRgb& colour, int* count = nullptr) {
  TBox found;
  int n = 0;
  for (int y = box.Top; y <= box.Bottom; ++y)
    for (int x = box.Left; x <= box.Right; ++x)
      if (picture.At(x, y) == colour) found.Add(x, y), ++n;
  if (count != nullptr) *count = n;
  return found;
}

class MainWindowTest : public test::ProgramUnderX {
 public:
  void SetUp() override {
    ProgramUnderX::SetUp();
    if (IsSkipped()) return;
    MakeDemoWorkspace();
  }

  // Starts the program and waits for its main window; no dialog may come first.
  void StartUp() {
    pid_ = StartConfigurator({});
    ASSERT_GT(pid_, 0);
    const TSettled settled = CloseDialogsUntilSettled(pid_);
    ASSERT_TRUE(settled.mainWindow);
    EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
    for (Window window : StackedWindows(pid_))
      if (TitleOf(window) == kTitle && IsMainWindow(window)) main_ = window;
    ASSERT_NE(main_, 0u);
  }

  // Waits until both views show the luminaire's profile (the first redraw is deferred).
  // Both views show the luminaire and the window has stopped changing: on a
  // loaded machine the views may be drawn once before they are fitted.
  TViews WaitForLuminaire() {
    TViews views;
    std::optional<TWindowPicture> previous;
    auto unchangedSince = std::chrono::steady_clock::now();
    const bool shown = test::WaitFor([&] {
      TWindowPicture picture(display_, main_);
      const auto now = std::chrono::steady_clock::now();
      if (!previous || !(picture == *previous)) unchangedSince = now;
      const std::optional<TViews> found = FindViews(picture);
      previous = std::move(picture);
      if (!found) return false;
      views = *found;
      return !Where(*previous, views.Global, kProfileFinish).Empty() &&
             !Where(*previous, views.Side, kProfileFinish).Empty() &&
             now - unchangedSince >= std::chrono::milliseconds(500);
    });
    EXPECT_TRUE(shown) << "the luminaire never showed in both views";
    return views;
  }

  void SendButton(int type, int x, int y) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display_;
    event.xbutton.window = main_;
    event.xbutton.root = DefaultRootWindow(display_);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.time = CurrentTime;
    XSendEvent(display_, main_, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display_);
  }
  void Click(int x, int y) {
    SendButton(ButtonPress, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SendButton(ButtonRelease, x, y);
  }

  void SendKey(KeySym symbol, Window window) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event{};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.same_screen = True;
      event.xkey.keycode = XKeysymToKeycode(display_, symbol);
      event.xkey.time = CurrentTime;
      XSendEvent(display_, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
      XFlush(display_);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }

  // The process ends once its window is closed. Its exit code is not looked
  // at: in the sanitizer build the leak check reports what the GL driver
  // allocated in a module it has unloaded by then, and fails the exit.
  bool ClosedByItself() { return ExitCodeOfStarted(pid_).has_value(); }

  // The popup menu shown once the one given has gone (the main window for
  // none); the main window when none shows.
  Window OpenPopup(Window previous) {
    Window popup = main_;
    test::WaitFor([&] {
      const std::vector<Window> windows = StackedWindows(pid_);
      if (std::find(windows.begin(), windows.end(), previous) != windows.end() && previous != main_) return false;
      for (Window window : windows)
        if (window != main_) popup = window;
      return popup != main_;
    });
    // The menu takes keys once it has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return popup;
  }

  // Closes the first window of the process besides the main window; its title.
  std::string CloseNextDialog() {
    std::string title;
    test::WaitFor([&] {
      for (Window window : StackedWindows(pid_)) {
        if (window == main_ || IsSplash(window) || TitleOf(window).empty()) continue;
        title = TitleOf(window);
        CloseWindow(window);
        return true;
      }
      return false;
    });
    return title;
  }

  pid_t pid_ = 0;
  Window main_ = 0;
};

TEST_F(MainWindowTest, BothViewsShowTheLuminaireAndAClickInTheGlobalViewSelectsItsSide) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const TViews views = WaitForLuminaire();
  const TWindowPicture picture(display_, main_);
  ASSERT_FALSE(picture.Empty());
  // The side view looks at side 1 from the front, fitted: the profile is a
  // bar across the middle of the view, with background above and below it.
  const TBox side = Where(picture, views.Side, kProfileFinish);
  EXPECT_GT(side.Width(), views.Side.Width() / 2);
  EXPECT_LT(side.Height(), views.Side.Height() / 4);
  const int middle = (views.Side.Top + views.Side.Bottom) / 2;
  EXPECT_LT(std::abs((side.Top + side.Bottom) / 2 - middle), views.Side.Height() / 6);
  EXPECT_EQ(picture.At(views.Side.Left + views.Side.Width() / 2, views.Side.Top + 2), views.Background);
  EXPECT_EQ(picture.At(views.Side.Left + views.Side.Width() / 2, views.Side.Bottom - 2), views.Background);
  // The global view holds the whole luminaire, unselected, inside the view.
  const TBox global = Where(picture, views.Global, kProfileFinish);
  EXPECT_GT(global.Width(), 20);
  EXPECT_TRUE(Where(picture, views.Global, kHighlight).Empty());
  for (const auto& [x, y] : {std::pair{views.Global.Left + 1, views.Global.Top + 1},
                             std::pair{views.Global.Right - 1, views.Global.Bottom - 1}})
    EXPECT_EQ(picture.At(x, y), views.Background) << x << "," << y;

  // A click on the profile (its lowest point: the cables hang above it)
  // highlights the parts of its side.
  int x = -1, y = -1;
  for (int row = global.Bottom; row >= global.Top && x < 0; --row)
    for (int column = global.Left; column <= global.Right; ++column)
      if (picture.At(column, row) == kProfileFinish) {
        x = column, y = row;
        break;
      }
  Click(x, y);
  int highlighted = 0;
  EXPECT_TRUE(test::WaitFor([&] {
    const TWindowPicture after(display_, main_);
    Where(after, views.Global, kHighlight, &highlighted);
    return highlighted > 20;
  })) << "no part of the side was highlighted";
}

TEST_F(MainWindowTest, TheLanguageChosenIsWrittenAtCloseAndOnlyTheTemporaryFilesGo) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const fs::path temp = Workspace() / "Temp";
  ASSERT_TRUE(fs::is_directory(temp));
  std::ofstream(temp / "SOURCE_1.LDT") << "x";
  fs::create_directories(temp / "kept");
  std::ofstream(temp / "kept" / "inner.txt") << "x";
  const TIniFile ini(Workspace() / "Qx_Conf.ini");
  const std::int32_t before = ini.ReadInteger("Eseguibili", "Lingua", -1);
  ASSERT_EQ(before, 1) << "the demo starts in English";

  // The menus as a user opens them: a click on the first title, then the
  // keys right to the fifth menu (File, DIALux, Kalvo, Download, Language)
  // and down from its first item (Italian, selected as it opens) to the
  // third (German).
  Click(12, 10);
  Window popup = OpenPopup(main_);
  for (int i = 0; i < 4; ++i) {
    SendKey(XK_Right, popup);
    popup = OpenPopup(popup);
  }
  for (int i = 0; i < 2; ++i) SendKey(XK_Down, popup);
  SendKey(XK_Return, popup);
  // The box that says the language changes at the next start.
  EXPECT_EQ(CloseNextDialog(), kTitle);

  CloseWindow(main_);
  ASSERT_TRUE(ClosedByItself());
  EXPECT_EQ(TIniFile(Workspace() / "Qx_Conf.ini").ReadInteger("Eseguibili", "Lingua", -1), 2);
  EXPECT_GT(TIniFile(Workspace() / "Qx_Conf.ini").ReadInteger("User", "SchedaCatalogo_ImTree_W", -1), 0)
      << "the picture grid's width goes with the layout";
  EXPECT_FALSE(fs::exists(temp / "SOURCE_1.LDT"));
  EXPECT_TRUE(fs::exists(temp / "kept" / "inner.txt"));
  EXPECT_TRUE(fs::exists(Workspace() / "Qx_Conf.ini"));
  EXPECT_TRUE(fs::exists(Workspace() / "Drawings"));
}

// The panel's width as a first close stores it, and one that a window of the
// default size cannot give the panel beside the views.
struct StoredLayoutCase {
  const char* name;
  std::optional<std::pair<int, int>> stored;  // width and left of the attribute panel; none: a first close stores them
};

void PrintTo(const StoredLayoutCase& c, std::ostream* out) { *out << c.name; }

class StoredLayoutTest : public MainWindowTest, public ::testing::WithParamInterface<StoredLayoutCase> {};

TEST_P(StoredLayoutTest, TheNextStartShowsTheLuminaireInBothViewsAndTheSheetTabs) {
  const fs::path iniFile = Workspace() / "Qx_Conf.ini";
  if (const auto stored = GetParam().stored) {
    TIniFile ini(iniFile);
    ASSERT_TRUE(ini.WriteString("User", "SchedaCatalogo_scInterfaccia_W", std::to_string(stored->first)));
    ASSERT_TRUE(ini.WriteString("User", "SchedaCatalogo_scInterfaccia_L", std::to_string(stored->second)));
  } else {
    ASSERT_NO_FATAL_FAILURE(StartUp());
    WaitForLuminaire();
    CloseWindow(main_);
    ASSERT_TRUE(ClosedByItself());
    ASSERT_GT(TIniFile(iniFile).ReadInteger("User", "SchedaCatalogo_scInterfaccia_W", -1), 0);
    main_ = 0;
  }
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const TViews views = WaitForLuminaire();
  // Both views keep a width a user can work in, beside the panel.
  EXPECT_GT(views.Global.Width(), 200);
  EXPECT_GT(views.Side.Width(), 200);
  CloseWindow(main_);
  ASSERT_TRUE(ClosedByItself());
  const int left = TIniFile(iniFile).ReadInteger("User", "SchedaCatalogo_scInterfaccia_L", -1);
  EXPECT_GT(left, 300) << "the close stores a panel that leaves the views their room";
}

INSTANTIATE_TEST_SUITE_P(Layout, StoredLayoutTest,
                         ::testing::Values(StoredLayoutCase{"AfterAFirstClose", std::nullopt},
                                           StoredLayoutCase{"WiderThanTheWindow", std::pair{1000, 20}}),
                         [](const ::testing::TestParamInfo<StoredLayoutCase>& info) {
                           return std::string(info.param.name);
                         });

struct BrokenCase {
  const char* name;
  std::vector<std::string> removed;  // sources of the fresh workspace (nothing is compiled yet)
  std::string logLine;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenWorkspaceTest : public MainWindowTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWorkspaceTest, TheWindowStaysUsableAndTheLogSaysWhy) {
  for (const std::string& file : GetParam().removed) ASSERT_TRUE(fs::remove(Workspace() / file)) << file;
  ASSERT_NO_FATAL_FAILURE(StartUp());
  // The luminaire's redraw comes 1.5 s after the search; then the window closes as ever.
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  CloseWindow(main_);
  ASSERT_TRUE(ClosedByItself());
  const std::string log = test::ReadFile(LogFile());
  EXPECT_NE(log.find(GetParam().logLine + "\n"), std::string::npos) << log.substr(log.size() > 800 ? log.size() - 800 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenWorkspaceTest,
    ::testing::Values(
        // Without descriptors the catalogue rows open nothing: no product is found.
        BrokenCase{"NoDescriptors",
                   {"Lds/ZO.lds", "Lds/ZOMINI.lds"},
                   "Product not found in the catalogue: Configuratore ZO"},
        // The end caps' drawing is gone: the rest of the luminaire is shown.
        BrokenCase{"MissingDrawing", {"Drawings/ZO50_CAP.dxf"}, "Drawing not found: ZO50_CAP.DXF"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo
