// The demo family in the main form as a new user first sees it: the 3,000 mm
// wall luminaire is cut into three modules, the global view writes the side's
// length beside the luminaire and the side view each module's length beside
// its module. Keeps <build>/screenshots/demo-*.png for a person to look at.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/CompositionRecords.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "tests/ui/gui/MainFormFixture.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class DemoViewsScreenshotTest : public MainFormFixture {
 protected:
  void SetValue(const std::string& attribute, const std::string& value) {
    TConfigEngine& engine = form_->Engine();
    EXPECT_TRUE(SetAttribValue(engine, FindAttrib(engine.Tables(), attribute), value));
    ReevaluateConfiguration(engine);
  }
  static QImage Painted(TLvDrawPanel* draw) {
    draw->GlPanel()->RedrawNow();
    return draw->GlPanel()->grabFramebuffer();
  }
  // Pixels that differ between a and b near the world point (x, y), where its
  // label goes: within 100 pixels of it each way.
  static int ChangesAt(TLvDrivePanel* drive, const QImage& a, const QImage& b, double x, double y) {
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(drive->Scene()->ProjectPoint(x, y, 0, wx, wy, wz));
    const QRect area(static_cast<int>(wx) - 100, static_cast<int>(wy) - 100, 201, 201);
    int changes = 0;
    for (int py = std::max(0, area.top()); py <= std::min(a.height() - 1, area.bottom()); ++py)
      for (int px = std::max(0, area.left()); px <= std::min(a.width() - 1, area.right()); ++px)
        if (a.pixel(px, py) != b.pixel(px, py)) ++changes;
    return changes;
  }
  static fs::path Screenshots() {
    const fs::path folder = fs::path(ZO_BINARY_DIR) / "screenshots";
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(DemoViewsScreenshotTest, TheWallLuminaireOfThreeModulesIsLabelledInBothViews) {
  SetValue("MONTAGGIO", "PARETE");
  SetValue("LUNGHEZZA", "3000");
  form_->RedrawNow();
  Settle();
  // 3,000 mm is cut into 1,120 + 1,400 + 560 (the closest standard modules),
  // which the length takes; the composition scan sees one side of 3,080, the
  // length the label over the views gives, and one element per module
  // on it; the electrical data and the accessories, the groups after the
  // elements, stand on no side.
  const TCompositionScan& scan = form_->Engine().Composition;
  ASSERT_EQ(scan.Sides[0].Present, 1);
  EXPECT_EQ(scan.Sides[0].Length, 3080);
  ASSERT_EQ(scan.Branches.size(), 5u);
  EXPECT_EQ(scan.Branches[3].Side, -1);
  EXPECT_EQ(scan.Branches[4].Side, -1);
  const std::vector<std::string> modules{"1120", "1400", "560"};
  for (std::size_t k = 0; k < modules.size(); ++k) {
    EXPECT_EQ(scan.Branches[k].Side, 1);
    EXPECT_EQ(form_->Engine().Tables().Attrib(scan.Branches[k].AttribNumber + 4).CurrentValue, modules[k]);
  }

  const QImage global = Painted(form_->LvdSimb), side = Painted(form_->LvdMono);
  form_->grab().save(QString::fromStdString((Screenshots() / "demo-wall-3000-window.png").string()));
  global.save(QString::fromStdString((Screenshots() / "demo-wall-3000-global.png").string()));
  side.save(QString::fromStdString((Screenshots() / "demo-wall-3000-side.png").string()));

  // The same views without the scan's sides and elements carry no labels.
  const TCompositionScan labelled = scan;
  form_->Engine().Composition.Sides[0].Present = 0;
  form_->Engine().Composition.Branches.clear();
  const QImage globalBare = Painted(form_->LvdSimb), sideBare = Painted(form_->LvdMono);
  form_->Engine().Composition = labelled;
  // The side's length at its middle; each module's length at its own middle
  // less 50 mm: 510, 1,770 and 2,750 along the side.
  EXPECT_GT(ChangesAt(form_->GlTjSimb, globalBare, global, 1500, 50), 30);
  for (const double at : {510.0, 1770.0, 2750.0})
    EXPECT_GT(ChangesAt(form_->GlTjMono, sideBare, side, at, 50), 30) << at;
}

}  // namespace
}  // namespace zo::test
