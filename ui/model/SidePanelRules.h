#pragma once
// What the side panels beside the views list after a global rebuild: the
// light sources that are on, the global angles with their values and
// ranges, the photometries the configuration uses, and whether the
// configuration may be exported.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

// Whether active source n can be aimed: an AZIMUT and an ELEVAZIONE angle
// (the last of each that acts on its insert) give the two angle numbers.
bool FindSourceTargets(const TLdsTables& tables, int n, int& azimuth, int& elevation);

// The active sources, in index order.
std::vector<int> ActiveSources(const TLdsTables& tables);

struct TAngleRow {
  int Angle = 0;
  std::string Caption;
  std::uint8_t Kind = 0;  // 1 AZIMUT, 2 ELEVAZIONE, 3 GENERICO
  double Value = 0;
  double Minimum = 0;
  double Maximum = 0;
};

// The current value of angle a: that of its first target.
double AngleValue(const TLdsTables& tables, int a);

// One row per global angle, its value stored into the angle's targets on
// the way: the default while a redraw is pending, else its current value.
// The range is listed lower limit first.
std::vector<TAngleRow> FillAngleRows(TConfigEngine& engine, bool useDefaults);

struct TPhotometryItem {
  std::string Code;  // the curve code
  std::string Text;  // code and " : " cut to 15 characters, then the caption
};

// The photometries the configuration uses: one item per tuple in force of
// every photometry that resolves.
std::vector<TPhotometryItem> ListPhotometries(TConfigEngine& engine);

// The curve code that heads an item's text.
std::string PhotometryCodeOf(const std::string& itemText);

// How the polar diagram turns its curve: the tuple's intensity factor, its
// rotation about the vertical and its elevation, in degrees.
struct TPhotometryOrientation {
  double Tilt = 1.0;
  double Rotation = 0.0;
  double Elevation = 0.0;

  friend bool operator==(const TPhotometryOrientation&, const TPhotometryOrientation&) = default;
};

// The rotation brought up to 0 or more and down by one turn from 360; one
// turn off an elevation from 360; an elevation under 20 degrees either way
// is none. A rotation or elevation that is not a finite number is none.
TPhotometryOrientation NormalizedOrientation(TPhotometryOrientation orientation);

// The diagram's orientation for the curve code: with a source in the preview
// instance, the first tuple of the first photometry in force with that curve,
// turned by the instance's first view angle; normalized.
TPhotometryOrientation PhotometryOrientation(TConfigEngine& engine, const std::string& code, std::int32_t roomIndex);

struct TExportState {
  bool RedrawPending = false;
  bool ConfError = false;
  int SourceCount = 0;  // sources of the descriptor
  int ActiveSourceCount = 0;
  int ListedPhotometryCount = 0;
  std::string PaintedPhotometryCode;
  bool PhotometryAimOk = false;
};

// Whether the export commands are enabled.
bool ExportCommandsEnabled(const TExportState& state);

}  // namespace zo
