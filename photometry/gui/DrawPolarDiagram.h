#pragma once
// The polar intensity diagram of an intensity table on the current output of
// the drawing output: intensity circles, gamma lines every 15°, the curves of
// the C0-C180 and C90-C270 planes and of the plane of the maximum, labels,
// two title lines and a legend. The luminaire sits at the origin; gamma 0
// points down.

#include <cstdint>
#include <functional>
#include <string>

#include "photometry/IntensityTable.h"

namespace zo {

class TDrawingOutput;

struct TPolarDiagramStyle {
  int BackgroundIndex = 0;
  int TextIndex = 15;
  int GridIndex = 8;
  std::int32_t CurveWidth = 1;
  std::int32_t AxisWidth = 1;
  int Mask = 7;           // 1 the C0-C180 pair, 2 the C90-C270 pair, 4 the pair of the maximum
  bool OmitUnit = false;  // values in cd/klm: the intensity labels carry no " cd"
  bool ShowGrid = true;
  bool ShowLegend = true;
  bool ShowTitle = true;
  bool ShowIntensityLabels = true;
  bool ShowAngleLabels = true;
};

struct TPolarDiagramResult {
  double Maximum = 0;
  int MaximumPlane = 0;
  int LegendCount = 0;
};

// Draws nothing when the maximum is 0 or above 5,000,000. textById gives
// the two title texts (2019 and 2020).
TPolarDiagramResult DrawPolarDiagram(TDrawingOutput& out, const TPolarDiagramStyle& style,
                                     const TIntensityTable& table,
                                     const std::function<std::string(int)>& textById);

}  // namespace zo
