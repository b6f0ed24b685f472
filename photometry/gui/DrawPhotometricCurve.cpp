/*
 * Loads a stored curve and passes its table to DrawPolarDiagram.
 */
#include "photometry/gui/DrawPhotometricCurve.h"

#include <QWidget>

#include "app/gui/DrawingOutput.h"

namespace zo {

bool DrawPhotometricCurve(TDrawingOutput& out, TDataLayer& layer, const std::optional<TCurveTables>& tables,
                          const std::string& curveCode, QPainter* canvas, QWidget* control,
                          const TCurveLoadOptions& options, TPolarDiagramStyle style,
                          const std::function<std::string(int)>& textById, TPolarDiagramResult& result) {
  if (curveCode.empty() || !canvas || !control) return false;
  std::optional<TCurveHeader> curve;
  std::unique_ptr<TIntensityTable> table;
  if (LoadPhotometryByCurveCode(layer, tables, curveCode, options, curve, table) != kCurveLoaded) return false;
  // Done only after the load succeeded, so a failure leaves the control and the output unchanged.
  // With auto-fill off, Qt does not paint the control's background itself.
  control->setAutoFillBackground(false);
  out.SetOutputCanvas(canvas, control);
  // Bits 0, 1 and 2 select the first three legend records, whatever mask the caller's style had.
  style.Mask = 7;
  style.OmitUnit = options.KeepUnits;
  result = DrawPolarDiagram(out, style, *table, textById);
  return true;
}

}  // namespace zo
