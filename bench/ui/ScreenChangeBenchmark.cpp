// One change as a user makes it and sees it: the main form of the demo
// workspace at its default size on this process's X server (run it under
// scripts/with-xvfb.sh), real key events sent through the X server's test
// extension, and the window watched only through the screen:
//   BM_LengthReturn  a side length typed (3080, then 1120 again:
//                    lengths the modules make, so no message intervenes), timed from
//                    the Return key
//   BM_MountingKey   the mounting combo stepped with the arrow keys
//                    (suspended to wall and back), timed from the key
// Each repetition times one change and the run reports their median. The
// figure is the time from the key event to the first grab of the window
// that matches the picture it settles on, short of a blinking caret; the
// window counts as settled once nothing else has changed for kSettledAfter.
// The form runs on the main thread; the benchmarks run on a thread of their
// own with their own X connection, so the form is watched while it works.
// Times are wall-clock.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchForm.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"

// Xlib's macros (Bool, Status, None) break the toolkit's headers: it comes
// last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zo {
namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kSettledAfter = std::chrono::seconds(1);
constexpr auto kGiveUpAfter = std::chrono::seconds(15);
// The X server serves one client at a time: back-to-back grabs would hold
// up the form's own drawing, so the watch pauses between grabs.
constexpr auto kGrabPause = std::chrono::milliseconds(3);
// Pixels a grab may differ from the settled picture and still match it.
constexpr long kCaretPixels = 400;

TBenchForm *Shared() {
  static TBenchForm *form =
      new TBenchForm(QSize(1024, 700)); // lives as long as the application
  return form;
}

// Runs work on the main thread, where the form lives, and waits for it.
template <typename TWork> void OnFormThread(TWork work) {
  QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

struct TXImageDeleter {
  void operator()(XImage *image) const { XDestroyImage(image); }
};
using TGrab = std::unique_ptr<XImage, TXImageDeleter>;

// The X connection of the benchmark thread: grabs of the form's window and
// key events sent as if typed.
class TScreen {
public:
  TScreen() : display_(XOpenDisplay(nullptr)) {}
  ~TScreen() {
    if (display_ != nullptr)
      XCloseDisplay(display_);
  }
  TScreen(const TScreen &) = delete;
  TScreen &operator=(const TScreen &) = delete;

  bool Open() const { return display_ != nullptr; }
  void Watch(const QRect &area) { area_ = area; }

  TGrab Grab() const {
    return TGrab(XGetImage(display_, DefaultRootWindow(display_), area_.x(),
                           area_.y(), static_cast<unsigned>(area_.width()),
                           static_cast<unsigned>(area_.height()), AllPlanes,
                           ZPixmap));
  }

  // The pointer rests on the window's bottom edge, where no tooltip opens,
  // so that keys reach the window under it.
  void RestPointer() const {
    XTestFakeMotionEvent(display_, -1, area_.x() + 4,
                         area_.y() + area_.height() - 3, CurrentTime);
    XSync(display_, False);
  }

  void Press(KeySym symbol) const {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }

private:
  Display *display_;
  QRect area_;
};

// Pixels that differ between two grabs of the same area, whatever the
// server's pixel size (Xvfb packs depth 24 into three bytes).
long DifferingPixels(const XImage &first, const XImage &second) {
  const int pixelBytes = first.bits_per_pixel / 8;
  const auto rowBytes = static_cast<std::size_t>(first.width) *
                        static_cast<std::size_t>(pixelBytes);
  long differing = 0;
  for (int y = 0; y < first.height; ++y) {
    const char *a = first.data + std::ptrdiff_t{y} * first.bytes_per_line;
    const char *b = second.data + std::ptrdiff_t{y} * second.bytes_per_line;
    if (std::memcmp(a, b, rowBytes) == 0)
      continue;
    for (std::size_t x = 0; x < rowBytes;
         x += static_cast<std::size_t>(pixelBytes))
      differing +=
          std::memcmp(a + x, b + x, static_cast<std::size_t>(pixelBytes)) != 0;
  }
  return differing;
}

struct TKeptGrab {
  TClock::duration Time;
  TGrab Picture;
};

// The grabs that differ from the one before, from start until nothing but
// a caret has changed for kSettledAfter; with mustChange, the watch goes on
// until a first change. Empty when the window never settled.
std::vector<TKeptGrab> WatchUntilSettled(const TScreen &screen,
                                         TClock::time_point start, TGrab first,
                                         bool mustChange) {
  std::vector<TKeptGrab> kept;
  const TGrab initial = std::move(first);
  const XImage *last = initial.get();
  const XImage *lastChanged = initial.get();
  TClock::time_point lastChange = start;
  while (TClock::now() - lastChange < kSettledAfter ||
         (mustChange && lastChanged == initial.get())) {
    if (TClock::now() - start > kGiveUpAfter)
      return {};
    TGrab grab = screen.Grab();
    const TClock::time_point grabbed = TClock::now();
    if (DifferingPixels(*grab, *last) == 0)
      continue;
    const bool changed = DifferingPixels(*grab, *lastChanged) > kCaretPixels;
    kept.push_back({grabbed - start, std::move(grab)});
    last = kept.back().Picture.get();
    if (changed) {
      lastChanged = last;
      lastChange = grabbed;
    }
  }
  return kept;
}

// Time from start to the first kept grab that matches the settled picture.
TClock::duration TimeToSettledPicture(const std::vector<TKeptGrab> &kept) {
  const XImage &settled = *kept.back().Picture;
  for (const TKeptGrab &grab : kept)
    if (DifferingPixels(*grab.Picture, settled) <= kCaretPixels)
      return grab.Time;
  return kept.back().Time;
}

// Waits until the window shows no change beyond a caret for a moment.
void WaitForQuiet(const TScreen &screen) {
  WatchUntilSettled(screen, TClock::now(), screen.Grab(), false);
}

// One timed key: the picture before it, the key, the watch until settled.
bool TimeKey(benchmark::State &state, const TScreen &screen, KeySym key) {
  TGrab before = screen.Grab();
  const TClock::time_point start = TClock::now();
  screen.Press(key);
  const std::vector<TKeptGrab> kept =
      WatchUntilSettled(screen, start, std::move(before), true);
  if (kept.empty()) {
    state.SkipWithError("the window never settled, or the key changed nothing");
    return false;
  }
  state.SetIterationTime(
      std::chrono::duration<double>(TimeToSettledPicture(kept)).count());
  return true;
}

// The screen of the form's window, with the form active and the pointer
// resting on it; nullptr when the form or the X connection is missing.
std::unique_ptr<TScreen> ScreenOfForm(benchmark::State &state) {
  auto screen = std::make_unique<TScreen>();
  QRect area;
  OnFormThread([&] {
    if (TSchedaCatalogo *form = Shared()->Form()) {
      form->activateWindow();
      area = QRect(form->mapToGlobal(QPoint(0, 0)), form->size());
    }
  });
  if (!screen->Open() || area.isEmpty()) {
    state.SkipWithError("no X connection or no main form");
    return nullptr;
  }
  screen->Watch(area);
  screen->RestPointer();
  WaitForQuiet(*screen);
  return screen;
}

void BM_LengthReturn(benchmark::State &state) {
  const std::unique_ptr<TScreen> screen = ScreenOfForm(state);
  if (!screen)
    return;
  const char *lengths[] = {"3080", "1120"};
  static int turn = 0;
  for (auto _ : state) {
    bool found = false;
    OnFormThread([&] {
      auto *edit =
          Shared()->Form()->AttributePanel->findChild<QLineEdit *>("LUNGHEZZA");
      if (edit == nullptr || !edit->isVisible())
        return;
      edit->setFocus();
      edit->selectAll();
      found = true;
    });
    if (!found) {
      state.SkipWithError("no length field shown");
      return;
    }
    state.PauseTiming();
    for (const char *digit = lengths[turn]; *digit != '\0'; ++digit)
      screen->Press(XK_0 + (*digit - '0'));
    WaitForQuiet(*screen);
    state.ResumeTiming();
    if (!TimeKey(state, *screen, XK_Return))
      return;
    turn = 1 - turn;
  }
}

void BM_MountingKey(benchmark::State &state) {
  const std::unique_ptr<TScreen> screen = ScreenOfForm(state);
  if (!screen)
    return;
  static bool down = true;
  for (auto _ : state) {
    bool found = false;
    OnFormThread([&] {
      auto *combo = Shared()->Form()->AttributePanel->findChild<TAttrCombo *>(
          "MONTAGGIO");
      if (combo == nullptr || !combo->isVisible())
        return;
      combo->setFocus();
      found = true;
    });
    if (!found) {
      state.SkipWithError("no mounting combo shown");
      return;
    }
    state.PauseTiming();
    WaitForQuiet(*screen);
    state.ResumeTiming();
    if (!TimeKey(state, *screen, down ? XK_Down : XK_Up))
      return;
    down = !down;
  }
}

// One change a repetition, so that the median of the changes is reported.
BENCHMARK(BM_LengthReturn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MountingKey)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace zo

int main(int argc, char **argv) {
  if (getenv("DISPLAY") == nullptr) {
    fprintf(stderr, "zo_change_screen_bench needs an X server (run it under "
                    "scripts/with-xvfb.sh)\n");
    return 1;
  }
  XInitThreads();
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (zo::Shared()->Form() == nullptr) {
    fprintf(stderr, "the main form did not start\n");
    return 1;
  }
  std::thread runner([] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // exit(), not quit(): quit() first closes the windows, and the form's
    // close asks about the changes the benchmark made.
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
  });
  const int result = QApplication::exec();
  runner.join();
  return result;
}
