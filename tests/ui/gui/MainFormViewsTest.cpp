// The main form's views on the demo family: the labels each view writes over
// its picture after a paint, and the hint of the part under the mouse.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "app/gui/StatusTexts.h"
#include "config/CompositionRecords.h"
#include "config/LdsLookups.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "scene/gui/ViewHandlers.h"
#include "tests/ui/gui/MainFormFixture.h"

namespace zo::test {
namespace {

class MainFormViewsTest : public MainFormFixture {
 protected:
  // The demo's 1,120 mm luminaire as its scan sees it: one side of one
  // module, whose length stands four attributes after the element's group
  // start. Taken away for the bare pictures, given back for the labelled ones.
  void TakeScanAway() {
    scan_ = form_->Engine().Composition;
    ASSERT_EQ(scan_.Sides[0].Length, 1120);
    form_->Engine().Composition.Sides[0].Present = 0;
    form_->Engine().Composition.Branches.clear();
  }
  void ComposeOneSide() { form_->Engine().Composition = scan_; }
  // The view painted now, with what was drawn over it after the paint.
  static QImage Painted(TLvDrawPanel* draw) {
    draw->GlPanel()->RedrawNow();
    return draw->GlPanel()->grabFramebuffer();
  }
  // Where a label of the world point (x, y) goes: right of and above the point.
  static QRect LabelArea(TLvDrivePanel* drive, double x, double y) {
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(drive->Scene()->ProjectPoint(x, y, 0, wx, wy, wz));
    return QRect(static_cast<int>(wx), static_cast<int>(wy) - 50, 120, 55);
  }
  // Pixels that differ inside and outside the area.
  static std::pair<int, int> Changes(const QImage& a, const QImage& b, const QRect& area) {
    std::pair<int, int> changes{0, 0};
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) ++(area.contains(x, y) ? changes.first : changes.second);
    return changes;
  }

  TCompositionScan scan_;
};

TEST_F(MainFormViewsTest, EachViewWritesItsLabelsOverThePicture) {
  TakeScanAway();
  const QImage globalBare = Painted(form_->LvdSimb), sideBare = Painted(form_->LvdMono);
  ComposeOneSide();
  const QImage global = Painted(form_->LvdSimb), side = Painted(form_->LvdMono);
  // The side's length at its middle (560, 50) over the global view, the
  // module's at (510, 50) over the view of side 1; nothing else changes.
  const struct {
    const char* name;
    TLvDrivePanel* drive;
    const QImage& bare;
    const QImage& labelled;
    double x, y;
  } views[] = {{"global", form_->GlTjSimb, globalBare, global, 560, 50},
               {"side", form_->GlTjMono, sideBare, side, 510, 50}};
  const std::filesystem::path folder = std::filesystem::path(ZO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  for (const auto& view : views) {
    ASSERT_EQ(view.bare.size(), view.labelled.size()) << view.name;
    const auto [inside, outside] = Changes(view.bare, view.labelled, LabelArea(view.drive, view.x, view.y));
    EXPECT_GT(inside, 30) << view.name;
    EXPECT_EQ(outside, 0) << view.name;
    view.labelled.save(QString::fromStdString((folder / (std::string(view.name) + "-view-labels.png")).string()));
  }
  // Another side shown has no module there.
  form_->SetCurrentSide(2);
  const auto [inside, outside] = Changes(sideBare, Painted(form_->LvdMono), LabelArea(form_->GlTjMono, 510, 50));
  EXPECT_EQ(inside + outside, 0);
}

// The hover of the view handlers with the form as their host: the part's
// box under the mouse names the part by the insert its drawing is tagged with.
TEST_F(MainFormViewsTest, APartUnderTheMouseIsNamedInTheStatusBar) {
  TOJO& scene = *form_->GlTjSimb->Scene();
  // The parts' boxes are picked once the user has clicked a view.
  scene.SetPickMask(25088);
  ASSERT_GT(scene.DrawingCount(), 0);
  // A point on the lower front edge of the first part's box (the profile of the first module).
  TSceneExtents box;
  ASSERT_TRUE(scene.GetDrawingExtents(0, box));
  double wx = 0, wy = 0, wz = 0;
  ASSERT_TRUE(scene.ProjectPoint((box.Min.x + box.Max.x) / 2, box.Min.y, box.Min.z, wx, wy, wz));
  TViewHandlers hover(*form_, form_->CommandState());
  hover.MouseMove(form_->GlTjSimb, form_->LvdSimb->GlPanel(), Qt::NoButton, {}, static_cast<int>(std::lround(wx)),
                  static_cast<int>(std::lround(wy)), true);
  ASSERT_EQ(hover.HoverEntry().Kind, 9);
  const std::string hint = form_->StatusBar1->PanelText(2).toStdString();
  const std::int32_t tag = scene.GetDrawingTag(scene.DrawingOfPick(hover.HoverEntry()));
  // The article code, the catalogue's words for it and the descriptor's for the part.
  EXPECT_EQ(hint, form_->DrawingHint(2, tag));
  const TLdsInsert& part = form_->Engine().Tables().Insert(tag);
  EXPECT_EQ(hint.rfind(part.Code + " : Zo 50 - ", 0), 0u) << hint;
  EXPECT_EQ(hint.substr(hint.size() - part.Description.size()), part.Description) << hint;
  // No drawing of another kind, nor any surface, has a hint here.
  EXPECT_EQ(form_->DrawingHint(5, tag), "");
  EXPECT_EQ(form_->SurfaceHint(0), "");
}

}  // namespace
}  // namespace zo::test
