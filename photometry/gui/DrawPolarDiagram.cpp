/*
 * Draws the intensity table as a polar diagram: background first, then the grid, the curves and
 * last the title and legend. World coordinates are intensities with gamma 0 on the positive y
 * axis, while texts and legend boxes are placed in device pixels. DrawPolarDiagram finds the
 * maximum, sets the world window from it and drives TDiagram, whose Curve also stores anchor
 * points in the legend records that Legend looks at afterwards.
 */
#include "photometry/gui/DrawPolarDiagram.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/geometry/Angles.h"
#include "app/gui/DrawingOutput.h"
#include "app/gui/DrawingPrimitives.h"
#include "photometry/IntensityAt.h"
#include "photometry/PolarDiagramLayout.h"

namespace zo {
namespace {

constexpr double kLargestMaximum = 5000000;

// Halves round away from zero, so 1234.5 gives 1235.
std::string WholeNumber(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

// Widens the printer's device limits for the time of one drawing.
class TWidenedLimits {
 public:
  explicit TWidenedLimits(TDrawingOutput& out) : out_(out), active_(out.IsPrinting()) {
    if (!active_) return;
    // Saved in the same order in which the destructor puts them back, on every way out of the
    // drawing.
    saved_ = {out.DrawingLimitMin, out.DrawingLimitMaxX, out.DrawingLimitMaxY};
    out.DrawingLimitMin -= 5000;
    out.DrawingLimitMaxX += 5000;
    out.DrawingLimitMaxY += 5000;
  }
  ~TWidenedLimits() {
    if (active_) std::tie(out_.DrawingLimitMin, out_.DrawingLimitMaxX, out_.DrawingLimitMaxY) = saved_;
  }

 private:
  TDrawingOutput& out_;
  bool active_;
  std::tuple<std::int32_t, std::int32_t, std::int32_t> saved_;
};

// Positions of texts, the background and the legend are device points.
struct TDiagram {
  TDrawingOutput& out;
  const TPolarDiagramStyle& style;
  double maximum;
  TDeviceRect area;
  std::int32_t line;  // one text line in device pixels

  void Text(std::int32_t x, std::int32_t y, const std::string& text) const {
    DrawTextIndexed(out, x, y, line, out.CharsToDeviceWidth(1), style.TextIndex, style.BackgroundIndex, 0, text);
  }

  // The step must be above 0, or the ring loops would not end.
  void Grid(double step) const {
    const double width = 1.15 * maximum, below = 1.45 * maximum;
    out.SetPenColorIndex(style.GridIndex);
    out.SetLineStyle(0, -1);
    SelectLineWidth(out, 1);
    // Outlines only: a filled circle would cover the smaller ones drawn before it.
    out.SetTransparentBackground(-1);
    // The rings go on to 3.45 times the maximum, well past the window's farthest corner at about
    // 1.85 times, so the corners are covered as well.
    for (double r = step; r < 3 * width; r += step) DrawEllipseWorld(out, 0, 0, r, r);

    // Distance from the centre to the farthest corner of the window: with a maximum of 1000 it is
    // the hypotenuse of 1150 and 1450, about 1851.
    const double reach = std::hypot(width, below);
    // Each line runs through the centre to both sides, so half a turn in steps of 15 degrees
    // covers the full circle. The values 0 and 90 stand for the two axes, which get their own
    // colour and width.
    for (int a = 0; a < 180; a += 15) {
      if (a == 0 || a == 90) {
        out.SetPenColorIndex(style.TextIndex);
        // The rays before the 90 degree step leave line style 3 set, so the axis has to go back to
        // style 0.
        out.SetLineStyle(0, -1);
        SelectLineWidth(out, style.AxisWidth);
        if (a == 0)
          DrawLineWorld(out, 0, below, 0, -maximum);
        else
          DrawLineWorld(out, -width, 0, width, 0);
        continue;
      }
      out.SetPenColorIndex(style.GridIndex);
      SelectLineWidth(out, 1);
      out.SetLineStyle(3, -1);
      const double x = reach * std::cos(a * kDegToRad), y = reach * std::sin(a * kDegToRad);
      DrawLineWorld(out, -x, -y, x, y);
    }
    out.SetLineStyle(0, -1);

    if (style.ShowIntensityLabels) {
      // Same radii as the rings, so each label sits just beside the point where its ring crosses
      // the positive x axis; points that do not convert to device positions get none.
      for (double r = step; r < 3 * width; r += step) {
        std::int32_t x = 0, y = 0;
        if (out.WorldToDevice(r, 0, x, y))
          Text(x + 3, y + 8, WholeNumber(r) + (style.OmitUnit ? "" : " cd"));
      }
    }
    if (style.ShowAngleLabels) {
      for (int a = 15; a < 360; a += 15) {
        std::int32_t x = 0, y = 0;
        // Sine for x and cosine for y measure the angle from the positive y axis, as Curve does
        // for gamma. The labels stand at 0.92 of the maximum and count up to 180 on both sides:
        // 195 is written as 165 and 345 as 15.
        if (out.WorldToDevice(0.8 * width * std::sin(a * kDegToRad), 0.8 * width * std::cos(a * kDegToRad), x, y))
          Text(x, y, std::to_string(a > 180 ? 360 - a : a) + "°");
      }
    }
  }

  void Curve(const TIntensityTable& table, int c, bool negate, bool mirror, int colorIndex,
             std::vector<TLegendRecord>& legend) const {
    std::array<std::pair<double, double>, kTableGammaCount> points{};
    for (int g = 0; g < kTableGammaCount; ++g) {
      const double value = IntensityAt(table.PlaneCount, c * kDegToRad, g * kDegToRad, 0, table.Intensities);
      // An intensity of 200 at gamma 30 becomes the point (100, 173).
      points[static_cast<std::size_t>(g)] = {value * std::sin(g * kDegToRad), value * std::cos(g * kDegToRad)};
      for (TLegendRecord& record : legend)
        if (record.AnchorC == c && record.AnchorGamma == g)
          std::tie(record.AnchorX, record.AnchorY) = points[static_cast<std::size_t>(g)];
    }
    out.SetPenColorIndex(colorIndex);
    SelectLineWidth(out, style.CurveWidth);
    // With mirror the same half is drawn on both sides of the y axis and negate has no effect;
    // otherwise negate puts it on the negative x side.
    const std::vector<double> signs = mirror ? std::vector<double>{1, -1} : std::vector<double>{negate ? -1.0 : 1.0};
    for (const double sign : signs)
      for (std::size_t g = 1; g < points.size(); ++g)
        DrawLineWorld(out, sign * points[g - 1].first, points[g - 1].second, sign * points[g].first, points[g].second);
  }

  void Legend(const std::vector<TLegendRecord>& legend, int planeCount,
              const std::function<std::string(int)>& textById) const {
    if (style.ShowTitle) {
      // The two title lines are line + 3 pixels apart: with a line of 12 they stand 15 and 30
      // pixels below the top of the area.
      Text(area.Left + 10, area.Top + line + 3, textById(2019) + " " + std::to_string(planeCount));
      Text(area.Left + 10, area.Top + 2 * (line + 3), textById(2020) + " " + WholeNumber(maximum));
    }
    if (!style.ShowLegend) return;
    const std::int32_t x = area.Left + 5;
    std::int32_t y = area.Bottom - 2;
    // Walked backwards while y moves up from the bottom edge, so the records read in their own
    // order from top to bottom.
    for (auto record = legend.rbegin(); record != legend.rend(); ++record) {
      if (!record->HasAnchor()) continue;
      out.SetBrushColorIndex(record->ColorIndex);
      out.SetFillStyle(1, -1);
      out.SetPenColorIndex(style.TextIndex);
      SelectLineWidth(out, 1);
      DrawRectDevice(out, x, y - line + 1, x + 25, y, true);
      Text(x + 33, y + 2, record->Label);
      // The box is line pixels high, so 2 pixels stay free between entries: with a line of 12 the
      // next box ends 14 pixels higher. Skipped records take no room.
      y -= line + 2;
    }
  }
};

}  // namespace

TPolarDiagramResult DrawPolarDiagram(TDrawingOutput& out, const TPolarDiagramStyle& style,
                                     const TIntensityTable& table,
                                     const std::function<std::string(int)>& textById) {
  TWidenedLimits limits(out);
  const TGridMaximum maximum = FindGridMaximum(table);
  TPolarDiagramResult result{maximum.Value, maximum.Plane, 0};
  // Leaves before the layout is made, so the result carries the maximum and its plane but a legend
  // count of 0.
  if (maximum.Value > kLargestMaximum) return result;

  TPolarDiagramStyle used = style;
  TDeviceRect area = out.OutputScreenRect();
  if (out.IsPrinting()) {
    used.BackgroundIndex = 0;
    // When printing through a clipped painter, the clip rectangle replaces the output's own
    // rectangle as the area for background, title and legend.
    if (QPainter* canvas = out.OutputCanvas(); canvas && canvas->hasClipping()) {
      const QRect clip = canvas->clipBoundingRect().toAlignedRect();
      area = {clip.left(), clip.top(), clip.right(), clip.bottom()};
    }
  }
  // Title and legend are offset from Top and Bottom, so the edges have to be in ascending order.
  if (area.Left > area.Right) std::swap(area.Left, area.Right);
  if (area.Top > area.Bottom) std::swap(area.Top, area.Bottom);

  TPolarLayout layout = PolarLayout(table.PlaneCount, maximum.Plane);
  result.LegendCount = static_cast<int>(layout.Legend.size());
  const double m = maximum.Value;
  // Written as a negated test so that a maximum that is not a number also stops here, as does 0.
  // For 1000 the window spans -1150 to 1150 in x and -1000 to 1450 in y, leaving more room on the
  // gamma 0 side.
  if (!(m > 0) || !out.SetWorldWindow(-1.15 * m, 1.45 * m, 1.15 * m, -m)) return result;

  out.SetBrushColorIndex(used.BackgroundIndex);
  out.SetFillStyle(1, -1);
  out.SetPenColorIndex(used.BackgroundIndex);
  // The filled background has to come first, or it would cover the grid and curves.
  DrawRectDevice(out, area.Left, area.Top, area.Right, area.Bottom, true);

  const TDiagram diagram{out, used, m, area, out.LinesToDeviceHeight(1)};
  if (used.ShowGrid) diagram.Grid(GridStep(m));

  const bool pairs = table.PlaneCount >= 3;
  for (std::size_t k = 0; k < layout.Slots.size(); ++k) {
    // With three or more planes two neighbouring slots form one curve and share a legend record:
    // slots 0 to 5 use records 0, 0, 1, 1, 2, 2. With fewer planes each slot has its own record.
    const std::size_t record = pairs ? k / 2 : k;
    // The mask counts records, not slots, so with pairs a mask of 5 draws slots 0, 1, 4 and 5.
    if (!(used.Mask & (1 << record))) continue;
    const int c = layout.Slots[k];
    // In a pair the planes from 180 degrees up go to the negative x side; without pairs the single
    // half is mirrored.
    diagram.Curve(table, c, pairs && c >= 180, !pairs, layout.Legend[record].ColorIndex, layout.Legend);
  }
  diagram.Legend(layout.Legend, table.PlaneCount, textById);
  return result;
}

}  // namespace zo
