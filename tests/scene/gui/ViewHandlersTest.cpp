#include <map>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "scene/TrimmedDecimals.h"
#include "scene/gui/ViewHandlers.h"

namespace zo::test {
namespace {

// Records what reaches the main window; texts by number read "T" + number.
class RecordingHost : public TViewHost {
 public:
  bool IsActiveForm() const override { return false; }
  void SetStatusText(const std::string& text) override { hints.push_back(text), status = text; }
  void ShowStatusOrPrompt(const std::string& text) override { coordinates.push_back(text), status = text; }
  std::string TextById(std::int32_t id) const override { return "T" + std::to_string(id); }
  std::string DrawingHint(std::int32_t kind, std::int32_t tag) const override {
    return "drawing " + std::to_string(kind) + "/" + std::to_string(tag);
  }
  std::string SurfaceHint(std::int32_t index) const override { return "surface " + std::to_string(index); }

  std::vector<std::string> hints, coordinates;
  std::string status;
};

// A pick table and the hit list of the last pick, set by the test.
class FakePicker : public TViewPicker {
 public:
  void PickAt(std::int32_t, std::int32_t) override { ++picks; }
  std::int32_t ChoosePickHit(std::uint16_t preference) const override {
    std::int32_t chosen = -1;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      if (preference & PickBit(entries.at(hits[i]).Kind)) chosen = static_cast<std::int32_t>(i + 1);
    }
    return chosen;
  }
  std::int32_t GetPickHit(std::int32_t position) const override {
    return position >= 1 && position <= static_cast<std::int32_t>(hits.size()) ? hits[static_cast<std::size_t>(position - 1)]
                                                                                : -1;
  }
  bool GetPickEntry(std::int32_t entry, tj_pick& pick) const override {
    const auto found = entries.find(entry);
    if (found == entries.end()) return false;
    pick = found->second;
    return true;
  }
  // Entry `entry` alone under the mouse.
  void Under(std::int32_t entry, const tj_pick& pick) {
    entries[entry] = pick;
    hits = {entry};
  }

  std::map<std::int32_t, tj_pick> entries;
  std::vector<std::int32_t> hits;
  std::int32_t picks = 0;
};

tj_pick Pick(std::uint8_t kind, std::int32_t index, float x = 0, float y = 0, float z = 0) {
  tj_pick pick;
  pick.Kind = kind;
  pick.Index = index;
  pick.X = x, pick.Y = y, pick.Z = z;
  return pick;
}

class ViewHandlersTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    if (IsSkipped()) return;
    Show(true);
    scene_ = drive_->Scene();
    ASSERT_TRUE(scene_->IsReady());
  }

  void AddElement(std::int32_t index, std::int32_t id) {
    TPlacedElementRequest request;
    request.Type = 10;
    request.Id = id;
    request.Second = {10, 0, 0};
    scene_->AddPlacedElement(index, request);
  }

  RecordingHost host_;
  FakePicker picker_;
  TViewCommandState commands_;
  TViewHandlers handlers_{host_, commands_, &picker_};
  TOJO* scene_ = nullptr;
};

TEST_F(ViewHandlersTest, HintTextsByPickKind) {
  AddElement(0, 4);
  AddElement(1, -1);
  for (std::int32_t id = 1; id <= 7; ++id) AddElement(10 + id, id);
  scene_->SetMarkerCoord(2, 0, 10.4);
  scene_->SetMarkerCoord(2, 1, 20.6);
  scene_->SetMarkerCoord(2, 2, -3.5);
  scene_->AddNode(2, 0, {5, 6, 7}, 0, -1, 0, nullptr);
  tj_pick box;
  box.Kind = 9;
  box.Drawing = scene_->GetDrawing(0);
  box.Index = -1;

  const struct {
    tj_pick Entry;
    const char* Hint;  // "": none
  } cases[] = {
      {Pick(1, 0), "T70347 0"},
      {Pick(3, 0), "T70347 0"},
      {Pick(1, 1), ""},  // a negative identifier is not hinted
      {Pick(5, 11), "T70348: T70349 Z"},
      {Pick(5, 12), "T70348: T70349 Y"},
      {Pick(5, 13), "T70348: T70349 X"},
      {Pick(5, 14), "T70348: T70350 - T70351"},
      {Pick(5, 15), "T70348: T70350 - T70352"},
      {Pick(5, 16), "T70348: T70350"},
      {Pick(5, 17), "T70348"},
      {Pick(4, 2), "T11326 2 (10,21,-4)"},
      {Pick(4, 0), ""},
      {Pick(6, 0, 1.2f, 3.7f, 0), "Nodo griglia  (1,4,0)"},
      {Pick(7, 2), "T70353 3 (5,6,7)"},
      {Pick(7, 9), ""},  // no such node
      {box, "drawing 2/1"},
      {Pick(14, 3), "surface 3"},
      {Pick(2, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Entry.Kind) + "/" + std::to_string(c.Entry.Index));
    picker_.Under(7, c.Entry);
    host_.hints.clear();
    tj_pick out;
    EXPECT_EQ(handlers_.PickHint(drive_, 7, out), *c.Hint != 0);
    EXPECT_EQ(out.Kind, c.Entry.Kind);
    EXPECT_EQ(host_.hints, *c.Hint ? std::vector<std::string>{c.Hint} : std::vector<std::string>{});
  }
  tj_pick out;
  EXPECT_FALSE(handlers_.PickHint(drive_, 99, out));
}

// Over an item the hint and the pick cursor show; off it the cursor comes
// back and the world point under the mouse shows.
TEST_F(ViewHandlersTest, HoverShowsHintsOrCoordinates) {
  drive_->ApplyViewPreset(0);
  QCoreApplication::processEvents();
  AddElement(0, 4);
  picker_.Under(3, Pick(1, 0));
  handlers_.MouseMove(drive_, gl_, Qt::NoButton, Qt::NoModifier, 100, 80, true);
  EXPECT_EQ(host_.status, "T70347 0");
  EXPECT_EQ(gl_->GetCursor(), kCursorPick);
  EXPECT_EQ(handlers_.HoverEntry().Kind, 1);

  picker_.hits.clear();
  handlers_.MouseMove(drive_, gl_, Qt::NoButton, Qt::NoModifier, 100, 80, true);
  EXPECT_NE(gl_->GetCursor(), kCursorPick);
  EXPECT_EQ(handlers_.HoverEntry().Kind, 0);
  // The plan's world point under pixel (100, 80): x from the left edge, y
  // from the bottom, z on the plane of the origin.
  const double scale = scene_->Scale();
  const std::int32_t height = scene_->GetViewport().Height;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(host_.status.c_str(), "x = %lf  y = %lf  z = %lf", &x, &y, &z), 3) << host_.status;
  EXPECT_NEAR(x, scene_->PanX() + 100 * scale, 0.006);
  EXPECT_NEAR(y, scene_->PanY() + (height - 80) * scale, 0.006);
  EXPECT_NEAR(z, 0, 0.006);

  // A placed element with a negative identifier gives coordinates instead.
  AddElement(1, -1);
  picker_.Under(4, Pick(1, 1));
  host_.coordinates.clear();
  handlers_.MouseMove(drive_, gl_, Qt::NoButton, Qt::NoModifier, 100, 80, true);
  EXPECT_EQ(host_.coordinates.size(), 1u);

  // Shift without a button shows coordinates and picks nothing.
  const std::int32_t picks = picker_.picks;
  host_.coordinates.clear();
  handlers_.MouseMove(drive_, gl_, Qt::NoButton, Qt::ShiftModifier, 100, 80, true);
  EXPECT_EQ(picker_.picks, picks);
  EXPECT_EQ(host_.coordinates.size(), 1u);
}

TEST_F(ViewHandlersTest, TrackballTurnsWithShiftAndTheLeftButtonWithoutCoordinates) {
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::ShiftModifier, 100, 100, true, true);
  EXPECT_TRUE(scene_->IsTrackballActive());
  EXPECT_FALSE(scene_->IsRubberBandActive());
  host_.coordinates.clear();
  const std::int32_t picks = picker_.picks;
  handlers_.MouseMove(drive_, gl_, Qt::LeftButton, Qt::ShiftModifier, 140, 100, true);
  EXPECT_GT(scene_->TrackballStepAngle(), 0);
  EXPECT_TRUE(host_.coordinates.empty());
  EXPECT_EQ(picker_.picks, picks);
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::ShiftModifier, 140, 100);
  EXPECT_TRUE(scene_->IsTrackballSpinning());
}

// A click selects the marker under the mouse; a second click on it changes
// nothing and redraws nothing.
TEST_F(ViewHandlersTest, AClickSelectsAMarkerOnce) {
  picker_.Under(5, Pick(4, 2));
  const std::int32_t paints = gl_->PaintCount();
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 50, 50, true, true);
  EXPECT_EQ(scene_->GetSelectedMarker(), 2);
  EXPECT_EQ(host_.hints.back().rfind("T11326 2", 0), 0u);
  EXPECT_EQ(gl_->PaintCount(), paints + 1);
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 50, 50, true, true);
  EXPECT_EQ(gl_->PaintCount(), paints + 1);
  // Without selection allowed nothing is selected.
  AddElement(0, 4);
  picker_.Under(6, Pick(1, 0));
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 50, 50, false, true);
  EXPECT_EQ(scene_->GetSelectedElement(), -1);
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 50, 50, true, true);
  EXPECT_EQ(scene_->GetSelectedElement(), 0);
}

// The zoom window and pan tools work once per press; the real-time tools
// stay down; a press without a tool starts no rubber band.
TEST_F(ViewHandlersTest, ToolsStartTheBandAndActAtTheRelease) {
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 40, 40, true, true);
  EXPECT_FALSE(scene_->IsRubberBandActive());
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 40, 40);

  const double scale = scene_->Scale(), panX = scene_->PanX(), panY = scene_->PanY();
  const std::int32_t width = scene_->GetViewport().Width, height = scene_->GetViewport().Height;
  // A 4 x 4 band zooms nothing, yet the tool goes up.
  drive_->Button(TViewBtn::dzoo)->setChecked(true);
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 40, 40, true, true);
  EXPECT_TRUE(scene_->IsRubberBandActive());
  handlers_.MouseMove(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 44, 44, true);
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 44, 44);
  EXPECT_FALSE(scene_->IsRubberBandActive());
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dzoo));
  EXPECT_DOUBLE_EQ(scene_->Scale(), scale);
  // 100 x 40 pixels: the band fills the view across. While it is dragged
  // it shows over the picture, the picture itself left as it was.
  drive_->Button(TViewBtn::dzoo)->setChecked(true);
  const QImage before = gl_->grabFramebuffer();
  const std::int32_t paints = gl_->PaintCount();
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 40, 60, true, true);
  handlers_.MouseMove(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 140, 100, true);
  const QImage during = gl_->grabFramebuffer();
  EXPECT_EQ(gl_->PaintCount(), paints);
  EXPECT_NE(during.pixel(90, 60), before.pixel(90, 60));  // on the band's top edge
  EXPECT_EQ(during.pixel(90, 80), before.pixel(90, 80));  // inside it
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 140, 100);
  const double r = std::max(100.0 / width, 40.0 / height);
  EXPECT_NEAR(scene_->Scale(), scale * r, 1e-12);
  EXPECT_NEAR(scene_->PanX(), panX + 40 * scale, 1e-9);
  EXPECT_NEAR(scene_->PanY(), panY + (height - 100) * scale, 1e-9);

  // The pan tool moves the view by the band at the release.
  const double panX2 = scene_->PanX(), scale2 = scene_->Scale();
  drive_->Button(TViewBtn::dpan)->setChecked(true);
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 100, 100, true, true);
  handlers_.MouseMove(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 130, 100, true);
  EXPECT_DOUBLE_EQ(scene_->PanX(), panX2);
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 130, 100);
  EXPECT_NEAR(scene_->PanX(), panX2 - 30 * scale2, 1e-9);
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dpan));

  // The middle button pans in real time until it is released.
  const double panX3 = scene_->PanX();
  handlers_.MouseDown(drive_, gl_, Qt::MiddleButton, Qt::NoModifier, 100, 100, true, true);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dpanrt));
  handlers_.MouseMove(drive_, gl_, Qt::MiddleButton, Qt::NoModifier, 110, 100, true);
  EXPECT_NEAR(scene_->PanX(), panX3 - 10 * scale2, 1e-9);
  handlers_.MouseUp(drive_, gl_, Qt::MiddleButton, Qt::NoModifier, 110, 100);
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dpanrt));

  // The orbit tool turns the view and stays down.
  drive_->Button(TViewBtn::dorbit)->setChecked(true);
  handlers_.MouseDown(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 100, 100, true, true);
  EXPECT_TRUE(scene_->IsFreeRotation());
  handlers_.MouseMove(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 100, 160, true);
  handlers_.MouseUp(drive_, gl_, Qt::LeftButton, Qt::NoModifier, 100, 160);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dorbit));
  EXPECT_NE(scene_->FreeRotationMatrix()[5], 1.0f);
}

// The wheel amount is 3 pixels per 10 of the delta: from 5 pixels it zooms
// and every tool goes up; an amount of 3 only releases; an amount of 0
// leaves the real-time zoom tool down.
TEST_F(ViewHandlersTest, WheelStepsZoomByTheirInset) {
  const std::int32_t width = scene_->GetViewport().Width, height = scene_->GetViewport().Height;
  const struct {
    std::int32_t Delta;
    std::int32_t Inset;  // 0: no zoom
    bool ToolStaysDown;
  } cases[] = {{120, 36, false}, {-120, -36, false}, {19, 0, false}, {10, 0, false}, {9, 0, true}, {20, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Delta);
    drive_->ReleaseTools();
    scene_->SetRubberBand(false, 0, 0, 0, 0);
    const double scale = scene_->Scale();
    EXPECT_TRUE(handlers_.MouseWheel(drive_, gl_, Qt::NoModifier, c.Delta, QPoint(200, 150)));
    const double w = c.Inset;
    const double r = std::max(std::fabs(width - 2 * w - 1) / width, std::fabs(height - 2 * w - 1) / height);
    const double expected = c.Inset == 0 ? scale
                            : r > 1   ? scale * (1 - 2 * w / width)  // zooming out: the left edge moves to w
                                      : scale * r;
    EXPECT_NEAR(scene_->Scale(), expected, scale * 1e-9);
    EXPECT_EQ(drive_->IsButtonDown(TViewBtn::dzoomrt), c.ToolStaysDown);
    EXPECT_EQ(drive_->GetWheelZoom(), 0);
  }
}

TEST(ViewHandlerTexts, CoordinatesShowAtMostTwoDecimals) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{1.5, "1.5"},     {2, "2"},         {-0.001, "0"},           {3.14159, "3.14"},
               {0.005, "0.01"},  {-12.3456, "-12.35"}, {1234567.891, "1234567.89"}, {0.1, "0.1"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTrimmedDecimals(c.Value, 2), c.Text) << c.Value;
}

}  // namespace
}  // namespace zo::test
