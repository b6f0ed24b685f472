/*
 * Binds the three curve callbacks of the side panels to the photometric module: a lookup in the
 * extension table, a trial load and a drawing, the last two on the tables OpenCurveTables gives
 * for the database asked for.
 */
#include "ui/gui/SidePanelCurves.h"

#include "app/gui/DrawingOutput.h"
#include "config/InstancePhotometry.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/LoadIntensityTable.h"
#include "photometry/gui/DrawPhotometricCurve.h"

namespace zo {

TCurveSource MakeCurveSource(TDMFoto& foto, TDataLayer& layer, std::function<std::string(int)> textById) {
  TCurveSource source;
  source.InExtensionTable = [&foto](const std::string& code) { return LocateInTable(foto, code); };
  source.Loads = [&foto](const std::string& code, bool network) {
    TIntensityTable table;
    // The table filled here is dropped; only whether the load succeeded counts.
    return LoadIntensityTable(OpenCurveTables(foto, network), code, TCurveLoadOptions(), table);
  };
  source.Draw = [&foto, &layer, textById](const std::string& code, bool network, QPainter& painter, QWidget& control,
                                          const TCurveLoadOptions& options) {
    TDrawingOutput out;
    out.InitPalettes();
    out.SetOutputDevice(kScreenDevice);
    TPolarDiagramResult result;
    const bool drawn = DrawPhotometricCurve(out, layer, OpenCurveTables(foto, network), code, &painter, &control,
                                            options, TPolarDiagramStyle(), textById, result);
    // Painter and control belong to the caller, so out drops them before it goes.
    out.SetOutputCanvas(nullptr, nullptr);
    return drawn;
  };
  return source;
}

}  // namespace zo
