/*
 * Sets up a projection of a box onto a window and the buffers and file that go with it.
 * DefinisciProiezioneProspettica picks the box, derives the eye and the view matrix, projects the
 * eight corners, fits their extent into the window and creates the work area last. The view's
 * state moves from BeingDefined to Defined only when all of this succeeds; the failure paths go
 * through ReleaseView. The two file names are derived from the folder and the name, so neither may
 * change while the view is defined.
 */
#include "drawing/CompileView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "app/EngineLog.h"
#include "app/geometry/Angles.h"
#include "drawing/DxfReadHeaderExtents.h"

namespace zo {
namespace {

// Serves both as the distance beyond which an eye can count as far away and as the starting value
// of the projected extents.
constexpr double kFarthest = 2147483647.0;
constexpr std::size_t kWorkBufferSize = 16000;
constexpr std::size_t kSmallWorkBufferSize = 80;

// The view matrix of the angles and the eye distance, preceded by the move of
// the centre to the origin.
TMatrix4 ViewMatrixOf(const TCompileView& view) {
  // Points are row vectors, so the move stands in the last row. With theta 0 and phi -90 degrees,
  // x and y pass through unchanged and the third coordinate becomes EyeDistance - z, the depth
  // seen from the eye.
  const double st = std::sin(view.Theta), ct = std::cos(view.Theta);
  const double sp = std::sin(view.Phi), cp = std::cos(view.Phi);
  const TMatrix4 look = {{{-sp, -ct * cp, -st * cp, 0.0},
                          {cp, -ct * sp, -st * sp, 0.0},
                          {0.0, st, -ct, 0.0},
                          {0.0, 0.0, view.EyeDistance, 1.0}}};
  TMatrix4 toCentre;
  InverseTranslationMatrix(view.Centre, toCentre);
  TMatrix4 result;
  MatrixMultiply(toCentre, look, result);
  return result;
}

// Fits the projected box into the window; false when it has no extent.
bool FitIntoWindow(TCompileView& view, double windowX1, double windowY1, double windowX2, double windowY2) {
  const double du = view.ProjectedMaxU - view.ProjectedMinU;
  const double dv = view.ProjectedMaxV - view.ProjectedMinV;
  const double width = windowX2 - windowX1;
  const double height = windowY2 - windowY1;
  // A direction with practically no extent is left out of the fit, as dividing by it would give a
  // useless or infinite scale.
  const bool useU = std::abs(du) >= 1e-31;
  const bool useV = std::abs(dv) >= 1e-31;
  if (useU && useV) {
    // The smaller ratio makes both directions fit: a 2 x 1 box in a 100 x 100 window gets min(50,
    // 100) = 50 and covers 100 x 50.
    view.Scale = std::min(width / du, height / dv);
  } else if (useU) {
    view.Scale = width / du;
  } else if (useV) {
    view.Scale = height / dv;
  } else {
    return false;
  }
  // Puts the middle of the box on the middle of the window. With U from 0 to 2, scale 50 and a
  // window from 0 to 100, the offset is 50 - 50 * 1 = 0.
  view.OffsetX = (windowX1 + windowX2) / 2 - view.Scale * (view.ProjectedMinU + view.ProjectedMaxU) / 2;
  view.OffsetY = (windowY1 + windowY2) / 2 - view.Scale * (view.ProjectedMinV + view.ProjectedMaxV) / 2;
  return true;
}

bool CreateWorkArea(TCompileView& view) {
  try {
    view.WorkBuffer.assign(kWorkBufferSize, 0);
    view.SmallWorkBuffer.assign(kSmallWorkBufferSize, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  view.WorkStream.open(ViewTempFileName(view), std::ios::out | std::ios::trunc | std::ios::binary);
  return view.WorkStream.is_open();
}

}  // namespace

std::filesystem::path ViewTempFileName(const TCompileView& view) {
  return view.TemporaryFolder + view.Name + ".TMP";
}

std::filesystem::path ViewHlrFileName(const TCompileView& view) {
  return view.TemporaryFolder + view.Name + ".HLR";
}

void ReleaseView(TCompileView& view) {
  view.WorkBuffer = {};
  view.SmallWorkBuffer = {};
  if (view.WorkStream.is_open()) view.WorkStream.close();
  // Clears error flags left by a failed open or write, so that the stream can be used again for
  // the next definition.
  view.WorkStream.clear();
  view.State = TCompileView::Released;
  // The error code overload keeps a missing file from throwing; a view released before its work
  // area was made has none.
  std::error_code ignored;
  std::filesystem::remove(ViewTempFileName(view), ignored);
  std::filesystem::remove(ViewHlrFileName(view), ignored);
}

bool DefinisciProiezioneProspettica(std::string_view name, const std::filesystem::path& fileName,
                                    const TPoint3D& boxMin, const TPoint3D& boxMax, double windowX1,
                                    double windowY1, double windowX2, double windowY2, double theta, double phi,
                                    double eyeDistance, std::uint8_t flag, std::string_view compilingDrawing,
                                    TCompileView& view) {
  // Must come before Name is replaced: the files to delete are found by the old name, and the old
  // stream is still open.
  if (view.State == TCompileView::Defined) ReleaseView(view);
  view.State = TCompileView::BeingDefined;
  // Names that agree in their first eight characters share their work files within one folder.
  view.Name = std::string(name.substr(0, 8));
  view.Flag = flag;

  TPoint3D low = boxMin;
  TPoint3D high = boxMax;
  if (!fileName.empty()) {
    TDxfHeaderExtents extents;
    if (DxfReadHeaderExtents(fileName, compilingDrawing, extents)) {
      low = {extents.MinX, extents.MinY, extents.Zero};
      high = {extents.MaxX, extents.MaxY, extents.Size};
    } else {
      low = {0, 0, 0};
      high = {100, 100, 100};
    }
  }
  view.Centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
  view.BoxMinX = low.x;
  view.BoxMaxX = high.x;

  // Both limits must be passed. At distance 3e9 with the centre at z = 50, the eye is beyond
  // kFarthest and beyond 1000, so theta 0 with phi -90 gives kind 2 and theta 30 gives kind 1. The
  // angles are compared here while still in degrees.
  const bool farAway = eyeDistance > kFarthest && eyeDistance > 20 * view.Centre.z;
  view.Kind = farAway ? (std::abs(theta) < 1e-7 && std::abs(phi + 90) < 1e-7 ? 2 : 1) : 0;
  view.Theta = theta * kDegToRad;
  view.Phi = phi * kDegToRad;
  view.EyeDistance = eyeDistance;

  TPoint3D direction{std::sin(view.Theta) * std::cos(view.Phi), std::sin(view.Theta) * std::sin(view.Phi),
                     std::cos(view.Theta)};
  if (!NormalizeComponents(direction.x, direction.y, direction.z)) {
    LogProc("Proiezione: errore nella normalizzazione");
  }
  view.Direction = direction;
  view.Eye = {view.Centre.x + eyeDistance * direction.x, view.Centre.y + eyeDistance * direction.y,
              view.Centre.z + eyeDistance * direction.z};
  view.NegatedEyeDistance = -eyeDistance;
  // Reads Centre, Theta, Phi and EyeDistance from the view, so these have to be set by now.
  view.ViewMatrix = ViewMatrixOf(view);

  view.ProjectedMinU = view.ProjectedMinV = kFarthest;
  view.ProjectedMaxU = view.ProjectedMaxV = -kFarthest;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the counter choose low or high per axis: corner 5 is high x, low y, high
    // z.
    const TPoint3D p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
    TPoint3D q;
    TransformPoint(p, view.ViewMatrix, q);
    // A corner level with the eye has no finite projection and is left out of the extents.
    if (std::abs(q.z) <= 1e-5) continue;
    view.ProjectedMinU = std::min(view.ProjectedMinU, q.x / q.z);
    view.ProjectedMinV = std::min(view.ProjectedMinV, q.y / q.z);
    view.ProjectedMaxU = std::max(view.ProjectedMaxU, q.x / q.z);
    view.ProjectedMaxV = std::max(view.ProjectedMaxV, q.y / q.z);
  }

  if (!FitIntoWindow(view, windowX1, windowY1, windowX2, windowY2)) {
    ReleaseView(view);
    return false;
  }
  if (!CreateWorkArea(view)) {
    ProgramLog().WriteLines({"DefinisciProiezioneProspettica: errore nella definizione di " + view.Name});
    ProgramLog().Flush();
    // Either the buffers or the file may have failed; ReleaseView copes with whichever part
    // exists.
    ReleaseView(view);
    return false;
  }
  view.State = TCompileView::Defined;
  return true;
}

}  // namespace zo
