// The main form's views on the demo family: the labels each view writes
// beside the luminaire after a paint, and the hint of the part under the mouse.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <filesystem>

#include "app/gui/StatusTexts.h"
#include "config/CompositionRecords.h"
#include "config/LdsLookups.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "scene/gui/ViewHandlers.h"
#include "tests/ui/gui/ContrastRatio.h"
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
  // Where the scene draws its parts: the window box of each.
  static std::vector<QRect> PartBoxes(TLvDrivePanel* drive) {
    const TOJO& scene = *drive->Scene();
    std::vector<QRect> boxes;
    for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) {
      TSceneExtents box;
      if (!scene.GetDrawingExtents(i, box)) continue;
      QRect window;
      for (const double x : {box.Min.x, box.Max.x})
        for (const double y : {box.Min.y, box.Max.y})
          for (const double z : {box.Min.z, box.Max.z}) {
            double wx = 0, wy = 0, wz = 0;
            EXPECT_TRUE(scene.ProjectPoint(x, y, z, wx, wy, wz));
            window |= QRect(static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy)), 2, 2);
          }
      boxes.push_back(window);
    }
    return boxes;
  }
  static QPoint Projected(TLvDrivePanel* drive, double x, double y) {
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(drive->Scene()->ProjectPoint(x, y, 0, wx, wy, wz));
    return {static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy))};
  }
  // The box of the pixels that differ, and the colours they have in the second picture.
  static QRect Changed(const QImage& a, const QImage& b, std::map<QRgb, int>& colours) {
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1), ++colours[b.pixel(x, y)];
    return changed;
  }

  TCompositionScan scan_;
};

TEST_F(MainFormViewsTest, EachViewWritesItsLabelsReadablyBesideTheLuminaire) {
  TakeScanAway();
  const QImage globalBare = Painted(form_->LvdSimb), sideBare = Painted(form_->LvdMono);
  ComposeOneSide();
  const QImage global = Painted(form_->LvdSimb), side = Painted(form_->LvdMono);
  // The side's length belongs to its middle (560, 50) in the global view,
  // the module's to (510, 50) in the view of side 1.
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
    SCOPED_TRACE(view.name);
    ASSERT_EQ(view.bare.size(), view.labelled.size());
    view.labelled.save(QString::fromStdString((folder / (std::string(view.name) + "-view-labels.png")).string()));
    std::map<QRgb, int> colours;
    const QRect label = Changed(view.bare, view.labelled, colours);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_LT(label.width(), 80);
    EXPECT_LT(label.height(), 30);
    // Off every part, yet near the point its length belongs to.
    for (const QRect& part : PartBoxes(view.drive)) EXPECT_FALSE(part.intersects(label)) << part.x() << "," << part.y();
    const QPoint anchor = Projected(view.drive, view.x, view.y);
    EXPECT_LT(std::abs(label.center().x() - anchor.x()) + std::abs(label.center().y() - anchor.y()), 120);
    // The text's colour, the commonest of the changed pixels, on the view's background.
    const auto text = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const QRgb background = view.labelled.pixel(1, 1);
    EXPECT_GE(ContrastRatio(text->first, background), 4.5) << std::hex << text->first << " on " << background;
  }
  // Another side shown has no module there.
  form_->SetCurrentSide(2);
  std::map<QRgb, int> colours;
  EXPECT_TRUE(Changed(sideBare, Painted(form_->LvdMono), colours).isEmpty());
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
