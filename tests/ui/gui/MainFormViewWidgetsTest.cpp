// The main form's two views as widgets: the GL panel fills each drawing
// panel, the fit leaves the luminaire at the lower left with its margin, the
// wheel zooms about the view's centre, the side view's panel steps the
// global selection, and a pick hits what OpenGL's selection of every part
// and face hits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "tests/scene/GlSelectionReference.h"
#include "tests/ui/gui/MainFormFixture.h"

namespace zo::test {
namespace {

// The window box of the scene extents in the view's last frame: left, top,
// right, bottom, y counted from the top.
std::array<double, 4> ProjectedBox(const TOJO& scene) {
  TSceneExtents e;
  EXPECT_TRUE(scene.GetSceneExtents(e));
  std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
  for (int corner = 0; corner < 8; ++corner) {
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(scene.ProjectPoint(corner & 1 ? e.Max.x : e.Min.x, corner & 2 ? e.Max.y : e.Min.y,
                                   corner & 4 ? e.Max.z : e.Min.z, x, y, z));
    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  }
  return box;
}

class MainFormViewWidgetsTest : public MainFormFixture {
 protected:
  std::array<TLvDrawPanel*, 2> Views() const { return {form_->LvdSimb, form_->LvdMono}; }
};

TEST_F(MainFormViewWidgetsTest, TheGlPanelFillsEachViewWithoutRulers) {
  form_->GlTjMono->show();
  Settle();
  for (TLvDrawPanel* draw : Views()) {
    SCOPED_TRACE(draw->objectName().toStdString());
    draw->GlPanel()->RedrawNow();
    draw->repaint();
    Settle();
    EXPECT_EQ(draw->SubType(), kPanNormal);
    EXPECT_EQ(draw->BarThick(), 0);
    EXPECT_FALSE(draw->TopRuler()->isVisible());
    EXPECT_FALSE(draw->SideRuler()->isVisible());
    EXPECT_EQ(draw->GlPanel()->geometry(), draw->rect());
  }
}

// The fit zooms to the projected box widened by its margin, the widened
// box's lower left corner at the viewport's: the gaps on the left and below
// the box are the same, and along the tighter direction the far gap too.
TEST_F(MainFormViewWidgetsTest, TheFitLeavesTheLuminaireAtTheLowerLeftWithItsMargin) {
  for (TLvDrivePanel* drive : {form_->GlTjSimb, form_->GlTjMono}) {
    const TOJO& scene = *drive->Scene();
    SCOPED_TRACE(drive->objectName().toStdString());
    const TViewport& view = scene.GetViewport();
    const auto [left, top, right, bottom] = ProjectedBox(scene);
    const double leftGap = left, bottomGap = view.Height - bottom;
    const double rightGap = view.Width - right, topGap = top;
    EXPECT_NEAR(leftGap, bottomGap, 2);
    EXPECT_TRUE(std::abs(rightGap - leftGap) < 2 || std::abs(topGap - bottomGap) < 2)
        << leftGap << " " << bottomGap << " " << rightGap << " " << topGap;
    EXPECT_GT(leftGap, 0);
  }
}

// One notch is an inset of 36 pixels on every side: the scale becomes
// r = max((w - 73) / w, (h - 73) / h) of itself, and every point moves away
// from the viewport's centre by 1 / r, so the luminaire stays in the middle.
TEST_F(MainFormViewWidgetsTest, SixWheelNotchesZoomAboutTheCentreOfTheView) {
  TLvOglPanel* gl = form_->LvdSimb->GlPanel();
  TOJO& scene = *form_->GlTjSimb->Scene();
  gl->RedrawNow();
  const TViewport view = scene.GetViewport();
  const double w = view.Width, h = view.Height;
  const double scale = scene.Scale();
  const auto before = ProjectedBox(scene);
  const QPointF at(w / 4, h / 4);
  for (int notch = 0; notch < 6; ++notch) {
    QWheelEvent wheel(at, gl->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(gl, &wheel);
    Settle();
  }
  gl->RedrawNow();
  const double r = std::max((w - 73) / w, (h - 73) / h);
  ASSERT_NEAR(scene.Scale(), scale * std::pow(r, 6), scale * 1e-6);
  const auto after = ProjectedBox(scene);
  const double grown = 1 / std::pow(r, 6);
  for (int side = 0; side < 4; ++side) {
    const double centre = side % 2 == 0 ? w / 2 : h / 2;
    EXPECT_NEAR(after[static_cast<std::size_t>(side)],
                centre + (before[static_cast<std::size_t>(side)] - centre) * grown, 1.5)
        << "side " << side;
  }
}

// The button steps the global view's selection: after the last marker
// nothing, then the first placed element (the first marker without any).
TEST_F(MainFormViewWidgetsTest, TheInsertionPointButtonSelectsTheNextInTheGlobalView) {
  auto* button = form_->GlTjMono->findChild<QToolButton*>("SpeedButton2");
  ASSERT_NE(button, nullptr);
  TOJO& scene = *form_->GlTjSimb->Scene();
  scene.SelectMarker(5);
  ASSERT_EQ(scene.GetSelectedMarker(), 5);
  button->click();
  EXPECT_EQ(scene.GetSelectedElement(), -1);
  EXPECT_EQ(scene.GetSelectedMarker(), -1);
  button->click();
  if (scene.PlacedElementCount() > 0) {
    EXPECT_EQ(scene.GetSelectedElement(), 0);
  } else {
    EXPECT_EQ(scene.GetSelectedMarker(), 1);
  }
}

// The parts of the demo luminaire taken as drawings whose faces are picked:
// over a grid across each view, the pick hits what drawing every part's box
// and every face through OpenGL's selection hits.
TEST_F(MainFormViewWidgetsTest, APickOfTheDemoLuminaireHitsWhatSelectingEveryFaceHits) {
  std::array<std::int32_t, kHitListSize> hits{};
  for (TLvDrivePanel* drive : {form_->GlTjSimb, form_->GlTjMono}) {
    SCOPED_TRACE(drive->objectName().toStdString());
    TOJO& scene = *drive->Scene();
    TLvOglPanel* gl = drive->DrawPanel()->GlPanel();
    for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) {
      if (tj_drawing* drawing = scene.DrawingAt(i)) drawing->Kind = 3;
    }
    scene.SetPickMask(25088);
    ASSERT_TRUE(scene.IsWireMode());
    const TViewport view = scene.GetViewport();
    int withFaces = 0;
    for (int y = 0; y < view.Height; y += 32) {
      for (int x = 0; x < view.Width; x += 32) {
        const std::int32_t count = scene.PickPass(x, y, hits, 10, 10);
        gl->makeCurrent();
        const std::vector<std::int32_t> expected = SelectBoxesAndFaces(scene, x, y, 10, 10);
        gl->doneCurrent();
        ASSERT_EQ(std::vector<std::int32_t>(hits.begin(), hits.begin() + count), expected) << x << "," << y;
        const bool face = std::any_of(hits.begin(), hits.begin() + count, [&scene](std::int32_t hit) {
          tj_pick pick;
          return scene.GetPickEntry(hit, pick) && pick.Kind == 13;
        });
        withFaces += face ? 1 : 0;
      }
    }
    EXPECT_GT(withFaces, 5);
  }
}

}  // namespace
}  // namespace zo::test
