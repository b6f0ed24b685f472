#include "ui/gui/ViewLabels.h"

#include <QPainter>
#include <QPointer>
#include <utility>

#include "app/gui/DrawingOutput.h"
#include "config/ConfigEngine.h"
#include "export/gui/AssemblyDrawing.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvOglPanel.h"
#include "scene/gui/SceneLabels.h"
#include "ui/model/ModuleLabels.h"

namespace zo {
namespace {

// Lengths are held in millimetres in this system.
constexpr std::int32_t kLabelMillimetres = 0;

// The screen output bound to a painter on the panel while it lives; the
// output's own binding is put back after.
class TPanelOutput {
 public:
  explicit TPanelOutput(TLvOglPanel& gl)
      : out_(GrState()), canvas_(out_.ScreenCanvas), control_(out_.ScreenControl), painter_(&gl) {
    if (painter_.isActive()) out_.SetOutputCanvas(&painter_, &gl);
  }
  ~TPanelOutput() {
    if (painter_.isActive()) out_.SetOutputCanvas(canvas_, control_);
  }
  TPanelOutput(const TPanelOutput&) = delete;
  TPanelOutput& operator=(const TPanelOutput&) = delete;
  bool Bound() const { return painter_.isActive(); }

 private:
  TDrawingOutput& out_;
  QPainter* canvas_;
  QPointer<QWidget> control_;
  QPainter painter_;
};

}  // namespace

void DrawAfterEachPaint(TLvDrawPanel& draw, std::function<void()> drawLabels) {
  TLvOglPanel* gl = draw.GlPanel();
  if (gl == nullptr) return;
  gl->OnGLAfterDraw = [gl, drawLabels = std::move(drawLabels)] {
    if (GrState().OutputDevice != kScreenDevice) return;
    const TPanelOutput output(*gl);
    if (output.Bound()) drawLabels();
  };
}

void DrawGlobalViewLabels(TLvDrawPanel& draw, TLvDrivePanel& drive, const TConfigEngine& engine) {
  DrawSideLengths(false, &draw, &drive, CompositionSidesOf(engine.Composition), kLabelMillimetres);
}

void DrawSideViewLabels(TLvDrawPanel& draw, TLvDrivePanel& drive, const TConfigEngine& engine, std::int32_t side) {
  if (!engine.HasTables()) return;
  for (const TSideLabel& label : ModuleLabels(engine.Tables(), engine.Composition, side))
    DrawSceneLabel(false, &draw, &drive, label.X, label.Y, label.Text);
}

}  // namespace zo
