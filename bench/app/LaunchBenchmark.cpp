// What the user waits for: the real program launched on the demo workspace
// on this process's X server (run it under scripts/with-xvfb.sh), watched
// only through the screen, as a user would:
//   BM_LaunchToBothViews  from the process launch until the screen shows the
//                         picture it settles on (the main window with the
//                         luminaire in both views, after the deferred
//                         redraw); the counter splash_ms is the time until
//                         the first picture other than the bare screen (the
//                         splash)
// The screen is grabbed over and over; only grabs that differ from the one
// before are kept, with their times. Once nothing has changed for
// kSettledAfter the last grab is the settled picture, and the figure is the
// time of the first kept grab that matches it, short of a few hundred pixels
// (a blinking text caret). The program is killed after every launch, so each
// launch starts like the first of a day. Times are wall-clock.
// ZO_LAUNCH_PROGRAM names another build of the program to launch (to set
// two builds side by side); the one built beside this benchmark by default.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorkspace.h"

namespace zo {
namespace {

using TClock = std::chrono::steady_clock;

// Quiet time after which the program counts as settled: longer than the
// deferred redraw and any wait between the window and its views.
constexpr auto kSettledAfter = std::chrono::seconds(4);
constexpr auto kGiveUpAfter = std::chrono::seconds(40);
// Pixels a grab may differ from the settled picture and still match it.
constexpr qsizetype kCaretPixels = 400;

TBenchWorkspace& Workspace() {
  const char* other = getenv("ZO_LAUNCH_PROGRAM");
  static TBenchWorkspace workspace(other != nullptr && *other != '\0' ? other : ZO_CONFIGURATOR_PATH);
  return workspace;
}

QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between two grabs of the same screen.
qsizetype DifferingPixels(const QImage& first, const QImage& second) {
  qsizetype differing = 0;
  for (int y = 0; y < first.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
    for (int x = 0; x < first.width(); ++x) differing += a[x] != b[x];
  }
  return differing;
}

struct TKeptGrab {
  TClock::duration Time;
  QImage Picture;
};

// The grabs of one launch that differ from the one before, the program
// killed at the end; empty when it ended by itself or never settled.
std::vector<TKeptGrab> WatchLaunch(const QImage& bareScreen) {
  std::vector<TKeptGrab> kept;
  const TClock::time_point launched = TClock::now();
  const pid_t pid = Workspace().LaunchProgram();
  const auto stop = [pid] {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  };
  QImage last = bareScreen;
  // A blinking caret is no change: the last picture that changed more than that.
  QImage lastChanged = bareScreen;
  TClock::time_point lastChange = launched;
  while (TClock::now() - lastChange < kSettledAfter || kept.empty()) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return {};
    if (TClock::now() - launched > kGiveUpAfter) {
      stop();
      return {};
    }
    QImage grab = GrabScreen();
    const TClock::time_point grabbed = TClock::now();
    if (grab == last) continue;
    kept.push_back({grabbed - launched, grab});
    if (DifferingPixels(grab, lastChanged) > kCaretPixels) {
      lastChanged = grab;
      lastChange = grabbed;
    }
    last = std::move(grab);
  }
  stop();
  return kept;
}

bool WaitForBareScreen(const QImage& bareScreen) {
  const TClock::time_point start = TClock::now();
  while (GrabScreen() != bareScreen) {
    if (TClock::now() - start > kGiveUpAfter) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

double Milliseconds(TClock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

void BM_LaunchToBothViews(benchmark::State& state) {
  Workspace();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const QImage bareScreen = GrabScreen();
  double splashTotal = 0;
  for (auto _ : state) {
    const std::vector<TKeptGrab> kept = WatchLaunch(bareScreen);
    if (kept.empty()) {
      state.SkipWithError("the program ended or never settled");
      break;
    }
    const QImage& settled = kept.back().Picture;
    const auto finished = std::find_if(kept.begin(), kept.end(), [&](const TKeptGrab& grab) {
      return DifferingPixels(grab.Picture, settled) <= kCaretPixels;
    });
    splashTotal += Milliseconds(kept.front().Time);
    state.SetIterationTime(std::chrono::duration<double>(finished->Time).count());
    // The next launch must start from the bare screen again.
    if (!WaitForBareScreen(bareScreen)) {
      state.SkipWithError("the screen never came back bare");
      break;
    }
  }
  state.counters["splash_ms"] = benchmark::Counter(splashTotal, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToBothViews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
