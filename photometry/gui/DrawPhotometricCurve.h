#pragma once
// The polar diagram of a stored curve, drawn into a control on the screen.

#include <functional>
#include <optional>
#include <string>

#include "photometry/data/LoadPhotometryByCurveCode.h"
#include "photometry/gui/DrawPolarDiagram.h"

class QPainter;
class QWidget;

namespace zo {

class TDataLayer;
class TDrawingOutput;

// Loads the curve of the code and draws its diagram with every curve pair
// through `canvas`, the painter of `control`. The curve is loaded with the
// given options; a curve kept in cd/klm is labelled without " cd". False,
// nothing drawn, for an empty code, a curve that cannot be loaded, or no
// control or painter.
bool DrawPhotometricCurve(TDrawingOutput& out, TDataLayer& layer, const std::optional<TCurveTables>& tables,
                          const std::string& curveCode, QPainter* canvas, QWidget* control,
                          const TCurveLoadOptions& options, TPolarDiagramStyle style,
                          const std::function<std::string(int)>& textById, TPolarDiagramResult& result);

}  // namespace zo
