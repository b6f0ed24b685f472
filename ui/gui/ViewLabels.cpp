/*
 * Paints length labels over the OpenGL picture of the drive panels with QPainter.
 * DrawAfterEachPaint hangs a callback on the GL panel, and the two entry points for the views turn
 * the engine's composition into side or module labels for DrawLabels. That projects each label's
 * anchor to window pixels and lets PlaceLabelBeside find a free rectangle. One list of taken
 * rectangles runs through a paint: it starts with the projected part boxes and gains each label as
 * it is placed, so earlier labels get the nearer places.
 */
#include "ui/gui/ViewLabels.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/AppSettings.h"
#include "app/gui/DrawingOutput.h"
#include "config/ConfigEngine.h"
#include "export/gui/AssemblyDrawing.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "ui/model/ModuleLabels.h"

namespace zo {
namespace {

// Lengths are held in millimetres in this system.
constexpr std::int32_t kLabelMillimetres = 0;
// Room around a label's text, and the step by which a label moves off the luminaire.
constexpr int kPadding = 3;
constexpr int kStep = 2;

// Relative luminance of a colour (sRGB), as contrast ratios are reckoned.
double Luminance(const QColor& colour) {
  // Undoes the sRGB transfer curve, which is linear near black and a power above it; black comes
  // out as 0 and white as 1.
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Runs from 1 for equal luminance to 21 for black on white, (1 + 0.05) / (0 + 0.05). The order of
// the two colours does not matter.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ViewBackground() {
  const TAppSettings& settings = AppSettings();
  return QColor::fromRgbF(static_cast<float>(std::clamp(settings.BackR, 0.0, 1.0)),
                          static_cast<float>(std::clamp(settings.BackG, 0.0, 1.0)),
                          static_cast<float>(std::clamp(settings.BackB, 0.0, 1.0)));
}

// The window box of every part the scene draws.
std::vector<QRect> PartBoxes(const TOJO& scene) {
  std::vector<QRect> boxes;
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) {
    TSceneExtents box;
    // A drawing without extents takes no room, so labels may lie over it.
    if (!scene.GetDrawingExtents(i, box)) continue;
    QRect window;
    // The bits of `corner` choose Min or Max for each axis: 5 is binary 101, so Max.x, Min.y,
    // Max.z. All eight are projected because the view's direction decides which of them lie
    // outermost on screen.
    for (int corner = 0; corner < 8; ++corner) {
      double wx = 0, wy = 0, wz = 0;
      if (!scene.ProjectPoint(corner & 1 ? box.Max.x : box.Min.x, corner & 2 ? box.Max.y : box.Min.y,
                              corner & 4 ? box.Max.z : box.Min.z, wx, wy, wz))
        continue;
      // Uniting with the null rectangle gives the other one, so the first corner starts the box.
      // Two pixels each way cover the point however it rounds: 10.7 takes pixels 10 and 11.
      window |= QRect(static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy)), 2, 2);
    }
    if (!window.isEmpty()) boxes.push_back(window);
  }
  return boxes;
}

// Writes each label beside the luminaire; labels show in wire-frame mode only.
void DrawLabels(QPainter& painter, TLvDrivePanel& drive, const std::vector<TSideLabel>& labels) {
  if (labels.empty() || drive.Scene() == nullptr || !drive.Scene()->IsWireMode()) return;
  const TOJO& scene = *drive.Scene();
  std::vector<QRect> taken = PartBoxes(scene);
  const QRect area = painter.viewport();
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  // Must measure the same bold font the painter uses, or the words would outgrow their patch.
  const QFontMetrics metrics(font);
  const QColor background = ViewBackground();
  const QColor text = LabelTextColour(background);
  for (const TSideLabel& label : labels) {
    double wx = 0, wy = 0, wz = 0;
    // Anchors lie on the plane z = 0; one that cannot be projected drops its label only.
    if (!scene.ProjectPoint(label.X, label.Y, 0, wx, wy, wz)) continue;
    const QString words = QString::fromStdString(label.Text);
    QRect box(0, 0, metrics.horizontalAdvance(words) + 2 * kPadding, metrics.height() + 2 * kPadding);
    box.moveCenter(QPoint(static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy))));
    box = PlaceLabelBeside(box, taken, area);
    taken.push_back(box);
    painter.fillRect(box, background);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, words);
  }
}

}  // namespace

// A tie goes to white.
QColor LabelTextColour(const QColor& background) {
  return Contrast(Qt::white, background) >= Contrast(Qt::black, background) ? QColor(Qt::white) : QColor(Qt::black);
}

// Tries distances 0, 2, 4 and so on, and at each one down, up, right, left; at equal distance the
// earlier direction wins. Rectangles that only touch do not count as overlapping.
QRect PlaceLabelBeside(const QRect& label, const std::vector<QRect>& taken, const QRect& area) {
  const auto free = [&](const QRect& r) {
    return area.contains(r) &&
           std::none_of(taken.begin(), taken.end(), [&r](const QRect& t) { return t.intersects(r); });
  };
  const int reach = std::max(area.width(), area.height());
  for (int distance = 0; distance <= reach; distance += kStep) {
    for (const QPoint direction : {QPoint(0, 1), QPoint(0, -1), QPoint(1, 0), QPoint(-1, 0)}) {
      const QRect moved = label.translated(direction * distance);
      if (free(moved)) return moved;
      // At distance 0 all four directions give the same place, so one try is enough.
      if (distance == 0) break;
    }
  }
  QRect inside = label;
  // QRect's right() is left + width - 1, hence the + 1: an area of pixels 0 to 99 and a width of
  // 30 allow a left edge up to 70. The inner max keeps the upper bound from falling below the
  // lower one when the label is wider than the area; it then starts at the area's left edge.
  inside.moveLeft(std::clamp(inside.left(), area.left(), std::max(area.left(), area.right() - inside.width() + 1)));
  inside.moveTop(std::clamp(inside.top(), area.top(), std::max(area.top(), area.bottom() - inside.height() + 1)));
  return inside;
}

// The callback is assigned, so a second call for the same panel replaces the first. Whatever
// `drawLabels` captures by reference must outlive the panel's paints.
void DrawAfterEachPaint(TLvDrawPanel& draw, std::function<void(QPainter&)> drawLabels) {
  TLvOglPanel* gl = draw.GlPanel();
  if (gl == nullptr) return;
  gl->OnGLAfterDraw = [gl, drawLabels = std::move(drawLabels)] {
    if (GrState().OutputDevice != kScreenDevice) return;
    QPainter painter(gl);
    if (painter.isActive()) drawLabels(painter);
  };
}

void DrawGlobalViewLabels(QPainter& painter, TLvDrivePanel& drive, const TConfigEngine& engine) {
  DrawLabels(painter, drive, SideLengthLabels(CompositionSidesOf(engine.Composition), kLabelMillimetres));
}

void DrawSideViewLabels(QPainter& painter, TLvDrivePanel& drive, const TConfigEngine& engine, std::int32_t side) {
  // Module lengths come from the tables, so they are asked for only once the engine has them.
  if (!engine.HasTables()) return;
  DrawLabels(painter, drive, ModuleLabels(engine.Tables(), engine.Composition, side));
}

}  // namespace zo
