#pragma once
// The view a drawing compile runs in: a perspective projection of a box onto
// a window, with two work buffers and a work file in the temporary folder.
// The compiler projects nothing; it only asks whether the view looks straight
// along Z (plan view), which decides whether wide shapes are filled.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"

namespace zo {

struct TCompileView {
  enum TState : std::uint8_t { Released = 0, Defined = 1, BeingDefined = 2 };

  std::string Name;          // at most 8 characters
  std::uint8_t Kind = 0;     // 0 perspective, 1 parallel, 2 parallel seen from above
  double Theta = 0;          // polar angle from the Z axis, radians
  double Phi = 0;            // azimuth, radians
  double EyeDistance = 0;
  double Scale = 0;
  double OffsetX = 0;        // window coordinates of the projected origin
  double OffsetY = 0;
  TPoint3D Centre;
  TPoint3D Eye;
  TPoint3D Direction;        // unit vector from the centre towards the eye
  double NegatedEyeDistance = 0;
  double BoxMinX = 0;
  double BoxMaxX = 0;
  double ProjectedMinU = 0;
  double ProjectedMinV = 0;
  double ProjectedMaxU = 0;
  double ProjectedMaxV = 0;
  TMatrix4 ViewMatrix = IdentityMatrix4;
  std::vector<std::uint8_t> WorkBuffer;       // 16,000 bytes while defined
  std::vector<std::uint8_t> SmallWorkBuffer;  // 80 bytes while defined
  std::uint8_t Flag = 0;
  std::ofstream WorkStream;
  TState State = Released;
  // The folder of the work files ("" or ending with "/").
  std::string TemporaryFolder;
};

// Defines the view (θ and φ in degrees). With a file name the box is that DXF
// file's header extents, or (0, 0, 0)-(100, 100, 100) when it has none.
// False, with the view released, when the box projects to a point or the
// work file cannot be created. `compilingDrawing` is the drawing being
// compiled, whose header is not scanned.
bool DefinisciProiezioneProspettica(std::string_view name, const std::filesystem::path& fileName,
                                    const TPoint3D& boxMin, const TPoint3D& boxMax, double windowX1,
                                    double windowY1, double windowX2, double windowY2, double theta, double phi,
                                    double eyeDistance, std::uint8_t flag, std::string_view compilingDrawing,
                                    TCompileView& view);

// Frees the buffers and the work stream and deletes the two work files.
void ReleaseView(TCompileView& view);

std::filesystem::path ViewTempFileName(const TCompileView& view);
std::filesystem::path ViewHlrFileName(const TCompileView& view);

}  // namespace zo
