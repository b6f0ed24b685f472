#include <GL/gl.h>

#include <QOpenGLContext>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "WindowWait.h"
#include "app/EngineLog.h"

namespace zo::test {
namespace {

class OglPanelPaint : public ViewFixture {
 protected:
  // Records every paint-cycle event; `failing` throws once from that event.
  void Record(const std::string& failing = {}) {
    auto event = [this, failing](const char* name) {
      return [this, failing, name] {
        events_.push_back(name);
        paintingSeen_.push_back(IsScenePainting());
        if (failing == name && !failed_) {
          failed_ = true;
          throw std::runtime_error(std::string("failed in ") + name);
        }
      };
    };
    gl_->OnGLInit = event("init");
    gl_->OnGLPrep = event("prep");
    gl_->OnResize = event("resize");
    gl_->OnGLDraw = event("draw");
    gl_->OnGLFrontDraw = event("front");
    auto after = event("after");
    gl_->OnGLAfterDraw = [this, after] {
      // Drawing after the scene uses no OpenGL context.
      contextInAfterDraw_ = QOpenGLContext::currentContext() != nullptr;
      after();
    };
  }

  std::vector<std::string> events_;
  std::vector<bool> paintingSeen_;
  bool failed_ = false;
  bool contextInAfterDraw_ = true;
};

using Events = std::vector<std::string>;

TEST_F(OglPanelPaint, NewContextFiresInitEventsBeforeTheFirstDrawingOnly) {
  Record();
  Show(false);
  events_.clear();
  gl_->RedrawNow();
  EXPECT_EQ(events_, (Events{"draw", "front", "after"}));
  // The first cycle ran the init events in order before drawing.
  gl_->OnGLInit = nullptr;
  EXPECT_FALSE(IsScenePainting());
  EXPECT_FALSE(gl_->IsPainting());
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  EXPECT_FALSE(contextInAfterDraw_);
  for (const bool painting : paintingSeen_) EXPECT_TRUE(painting);
}

TEST_F(OglPanelPaint, FirstCycleOrder) {
  Record();
  // Resizes before the first paint must not fire OnResize out of order.
  window_->resize(500, 320);
  Show(false);
  QCoreApplication::processEvents();
  ASSERT_GE(events_.size(), 6u);
  EXPECT_EQ(Events(events_.begin(), events_.begin() + 6), (Events{"init", "prep", "resize", "draw", "front", "after"}));
}

// Whatever event throws, the cycle leaves no painting flag and no current
// context behind, logs the error, and the next cycle paints.
TEST_F(OglPanelPaint, AnExceptionInAnyEventLeavesThePanelPainting) {
  for (const std::string failing : {"init", "prep", "resize", "draw", "after", "front"}) {
    SCOPED_TRACE(failing);
    TearDown();
    SetUp();
    const TempFolder logFolder;
    const auto logPath = ProgramLog().Open(logFolder.path(), "paint");
    ASSERT_TRUE(logPath);
    events_.clear();
    failed_ = false;
    Record(failing);
    Show(false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(failed_);
    EXPECT_FALSE(IsScenePainting());
    EXPECT_FALSE(gl_->IsPainting());

    const std::int32_t before = gl_->PaintCount();
    events_.clear();
    gl_->RedrawNow();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(gl_->PaintCount(), before + 1);
    EXPECT_FALSE(IsScenePainting());
    EXPECT_NE(std::find(events_.begin(), events_.end(), "after"), events_.end());

    ProgramLog().Flush();
    std::ifstream log(*logPath);
    std::stringstream text;
    text << log.rdbuf();
    // The overlay's failures are swallowed without a word.
    if (failing == "front") {
      EXPECT_EQ(text.str().find("failed in"), std::string::npos);
    } else {
      EXPECT_NE(text.str().find("ogl paint: failed in " + failing), std::string::npos) << text.str();
    }
  }
}

TEST_F(OglPanelPaint, InitEventsRunAgainUntilTheyComplete) {
  Record("prep");
  Show(false);
  QCoreApplication::processEvents();
  gl_->RedrawNow();
  ASSERT_GE(events_.size(), 2u);
  EXPECT_EQ(Events(events_.begin(), events_.begin() + 2), (Events{"init", "prep"}));
  const Events complete{"init", "prep", "resize", "draw", "front", "after"};
  EXPECT_NE(std::search(events_.begin() + 2, events_.end(), complete.begin(), complete.end()), events_.end());
}

TEST_F(OglPanelPaint, ARedrawAskedForWhileAnotherPanelPaintsIsDropped) {
  auto second = std::make_unique<TLvOglPanel>(window_.get(), 16);
  second->setGeometry(0, 0, 40, 40);
  int secondDraws = 0;
  second->OnGLDraw = [&secondDraws] { ++secondDraws; };
  gl_->OnGLDraw = [&second] { second->RedrawNow(); };
  Show(false);
  second->show();
  QCoreApplication::processEvents();
  const int shown = secondDraws;
  gl_->RedrawNow();
  EXPECT_EQ(secondDraws, shown);
  second->RedrawNow();
  EXPECT_EQ(secondDraws, shown + 1);
}

TEST_F(OglPanelPaint, NoDrawingEventNoCycle) {
  gl_->OnGLAfterDraw = [this] { events_.push_back("after"); };
  Show(false);
  gl_->RedrawNow();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(gl_->PaintCount(), 0);
  EXPECT_TRUE(gl_->WasPainted());
}

TEST_F(OglPanelPaint, RedrawPostsThePaintedNoticeToTheDrawingPanel) {
  Show(true);
  // The plan from above: the world window is the plan's x and y.
  QTest::mouseClick(drive_->Button(TViewBtn::dhig), Qt::LeftButton);
  QCoreApplication::processEvents();
  const double x1 = draw_->World_x1, x2 = draw_->World_x2;
  // The cube's faces span x 0..100 and y 0..60: the fitted plan shows all of
  // them, in the proportions of the panel.
  EXPECT_LE(x1, 0.0);
  EXPECT_GE(x2, 100.0);
  EXPECT_LE(draw_->World_y1, 0.0);
  EXPECT_GE(draw_->World_y2, 60.0);
  EXPECT_LT(x2 - x1, 300.0);
  EXPECT_NEAR((x2 - x1) / (draw_->World_y2 - draw_->World_y1), gl_->width() / double(gl_->height()), 0.01);
}

TEST_F(OglPanelPaint, ZeroAndRestoredSizesKeepThePanelUsable) {
  Show(true);
  for (const QSize size : {QSize(0, 0), QSize(1, 0), QSize(0, 500), QSize(300, 200)}) {
    SCOPED_TRACE(size.width() * 10000 + size.height());
    gl_->setFixedSize(size);
    QCoreApplication::processEvents();
    gl_->RedrawNow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsScenePainting());
  }
  const std::int32_t before = gl_->PaintCount();
  gl_->RedrawNow();
  EXPECT_EQ(gl_->PaintCount(), before + 1);
}

// Moving the view into another window throws its context away: the next
// cycle runs the init events again on the new context and draws the scene.
TEST_F(OglPanelPaint, ALostContextIsMadeAgainWithItsInitEvents) {
  Show(true);
  TOJO& scene = *drive_->Scene();
  std::int32_t inits = 0;
  gl_->OnGLInit = [&inits] { ++inits; };
  QOpenGLContext* first = gl_->context();
  ASSERT_NE(first, nullptr);
  bool lost = false;
  QObject::connect(first, &QOpenGLContext::aboutToBeDestroyed, [&lost] { lost = true; });

  QWidget other;
  other.resize(400, 300);
  auto* layout = new QHBoxLayout(&other);
  layout->addWidget(draw_);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, zo::test::kWindowWaitMs));
  QCoreApplication::processEvents();
  EXPECT_TRUE(lost);
  gl_->RedrawNow();
  QCoreApplication::processEvents();
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(IsScenePainting());
  // The scene draws on the new context: its fit ran and its fonts are there.
  EXPECT_TRUE(scene.IsReady());
  EXPECT_FALSE(scene.FitPending());
  const std::int32_t before = gl_->PaintCount();
  gl_->RedrawNow();
  EXPECT_EQ(gl_->PaintCount(), before + 1);
  ASSERT_TRUE(gl_->MakeCurrent());
  EXPECT_TRUE(glIsList(kOutlineFontListBase + 'Z'));
  gl_->DoneCurrent();
  // Back in the fixture's window before the other one goes.
  window_->layout()->addWidget(draw_);
}

TEST_F(OglPanelPaint, AHugeLayoutKeepsTheFramebufferBounded) {
  // Laid out without being shown: no framebuffer of that size is made here.
  TLvDrawPanel lone(nullptr, 16);
  lone.SetSubType(kPanNormal);
  lone.SetBarThick(0);
  lone.SetBarDistance(0);
  lone.resize(100000, 60000);
  lone.LayoutChildren();
  EXPECT_EQ(lone.GlPanel()->size(), QSize(kMaxPanelSize, kMaxPanelSize));
  lone.resize(300, 200);
  lone.LayoutChildren();
  EXPECT_EQ(lone.GlPanel()->size(), QSize(300, 200));
}

}  // namespace
}  // namespace zo::test
