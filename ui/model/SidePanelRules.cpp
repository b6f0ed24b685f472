/*
 * Reads the engine's tables, numbered from 1, into plain rows and items for the panels. The Next
 * counters point one past the last used entry, so loops stop before them and also at the table's
 * capacity. FillAngleRows writes angle values back into the tables, while photometries are
 * resolved through the engine before they are read. ExportCommandsEnabled needs no tables and
 * decides from the state it is given.
 */
#include "ui/model/SidePanelRules.h"

#include <array>
#include <cmath>
#include <memory>

#include "app/TokenCutters.h"
#include "config/CatalogueDescriptions.h"
#include "config/InstanceGeometry.h"
#include "config/LdsInserts.h"
#include "config/ResolveFotomTuples.h"
#include "config/TextColumn.h"
#include "scene/gui/ViewPreset.h"

namespace zo {

namespace {

constexpr std::uint8_t kAzimut = 1;
constexpr std::uint8_t kElevazione = 2;

// NextAngle 4 means angles 1 to 3 are in use, and NextAngle 1 means none.
int AngleCount(const TLdsTables& tables) { return std::min(tables.Counts.NextAngle - 1, kLdsMaxAngles); }

// The first n characters (not bytes) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t n) {
  // Each round takes a lead byte and then its continuation bytes (10xxxxxx), so no character is
  // split. The first two characters of "aéb" are three bytes.
  std::size_t bytes = 0;
  for (std::size_t count = 0; bytes < text.size() && count < n; ++count) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return text.substr(0, bytes);
}

}  // namespace

bool FindSourceTargets(const TLdsTables& tables, int n, int& azimuth, int& elevation) {
  if (n < 1 || n >= tables.Counts.NextSource || n > kLdsMaxSources) return false;
  const TLdsSource& source = tables.Source(n);
  if (source.Active == 0) return false;
  // A refusal above leaves the caller's numbers untouched; from here on -1 marks an angle not
  // found, and a false result may still leave one of the two set.
  azimuth = -1;
  elevation = -1;
  for (int a = 1; a <= AngleCount(tables); ++a) {
    const TLdsAngle& angle = tables.Angle(a);
    // ActonCount is also one past the count, while Targets starts at 0: a count of 3 reads
    // Targets[0] and Targets[1].
    for (int k = 0; k < std::min(angle.ActonCount - 1, kLdsMaxActons); ++k) {
      if (angle.Targets[static_cast<std::size_t>(k)] != source.InsertIndex) continue;
      if (angle.Kind == kAzimut) azimuth = a;
      if (angle.Kind == kElevazione) elevation = a;
    }
  }
  return azimuth > 0 && elevation > 0;
}

std::vector<int> ActiveSources(const TLdsTables& tables) {
  std::vector<int> sources;
  for (int n = 1; n < tables.Counts.NextSource && n <= kLdsMaxSources; ++n)
    if (tables.Source(n).Active != 0) sources.push_back(n);
  return sources;
}

double AngleValue(const TLdsTables& tables, int a) {
  const TLdsAngle& angle = tables.Angle(a);
  // A count above 1 means at least one target exists; without any, the angle's default stands in.
  return angle.ActonCount > 1 ? angle.Actons[0].Angle : angle.Default;
}

std::vector<TAngleRow> FillAngleRows(TConfigEngine& engine, bool useDefaults) {
  TLdsTables& tables = engine.Tables();
  std::vector<TAngleRow> rows;
  for (int a = 1; a <= AngleCount(tables); ++a) {
    const TLdsAngle& angle = tables.Angle(a);
    // The value is copied before the tables are written, so the row shows exactly what was stored.
    // It is not clamped to the range.
    const double value = useDefaults ? angle.Default : AngleValue(tables, a);
    SetAngleValue(tables, a, value);
    MapAngleValue(tables, a, value);
    std::string caption;
    GetTextByIdOrDefault(angle.Description, angle.TDescription, GetLanguageNumber(), caption);
    // Limits stored the wrong way round, such as 90 and -90, are listed as -90 to 90.
    rows.push_back({a, caption, angle.Kind, value, std::min(angle.RangeMin, angle.RangeMax),
                    std::max(angle.RangeMin, angle.RangeMax)});
  }
  return rows;
}

std::vector<TPhotometryItem> ListPhotometries(TConfigEngine& engine) {
  TLdsTables& tables = engine.Tables();
  std::vector<TPhotometryItem> items;
  std::array<TFotomActive, kFotomActiveCapacity> tuples;
  for (int p = 1; p < tables.Counts.NextFotom && p <= kLdsMaxFotoms; ++p) {
    int count = 0;
    // Must run before the test below, which relies on the count it gives and on the entry's
    // Resolved mark.
    ResolveFotomTuples(engine, p, count, tuples);
    const TLdsFotom& fotom = tables.Fotom(p);
    if (count < 1 || fotom.Resolved == 0) continue;
    std::string caption;
    GetTextByIdOrDefault(fotom.Description, fotom.TDescription, GetLanguageNumber(), caption);
    for (int k = 0; k < count; ++k) {
      const TFotomActive& tuple = tuples[static_cast<std::size_t>(k)];
      // A code of 6 characters keeps its whole separator, 9 characters in all, before the caption;
      // only longer prefixes are cut. Code keeps the full name.
      items.push_back({tuple.File, FirstCharacters(tuple.File + " : ", 15) + caption});
    }
  }
  return items;
}

std::string PhotometryCodeOf(const std::string& itemText) {
  std::string word;
  std::string rest = itemText;
  SplitFirstWord(word, rest);
  return word;
}

TPhotometryOrientation NormalizedOrientation(TPhotometryOrientation orientation) {
  double& rotation = orientation.Rotation;
  double& elevation = orientation.Elevation;
  if (!std::isfinite(rotation)) rotation = 0.0;
  if (!std::isfinite(elevation)) elevation = 0.0;
  // Whole turns at once: adding 360 at a time never ends for a huge negative rotation.
  if (rotation < 0) rotation = std::fmod(rotation, 360.0) + 360.0;
  // Must follow the step above: -450 becomes 270 there, but -360 becomes exactly 360 and only
  // turns into 0 here.
  if (rotation >= 360) rotation -= 360;
  if (elevation >= 360) elevation -= 360;
  // Tested after the turn is taken off, so 370 becomes 10 and then 0.
  if (std::fabs(elevation) < 20) elevation = 0.0;
  return orientation;
}

TPhotometryOrientation PhotometryOrientation(TConfigEngine& engine, const std::string& code, std::int32_t roomIndex) {
  TPhotometryOrientation orientation;
  const auto preview = std::make_unique<TInstanceRecord>();
  InitPreviewInstance(engine, *preview);
  // Without a source the default orientation stays: factor 1, no rotation, no elevation. With a
  // source but no matching curve, the view angle still turns that default.
  if (preview->SourceCount >= 1) {
    TLdsTables& tables = engine.Tables();
    std::array<TFotomActive, kFotomActiveCapacity> tuples;
    for (int p = 1; p < tables.Counts.NextFotom && p <= kLdsMaxFotoms; ++p) {
      int count = 0;
      ResolveFotomTuples(engine, p, count, tuples);
      const TLdsFotom& fotom = tables.Fotom(p);
      if (count < 1 || fotom.Resolved == 0 || fotom.CurrentFile != code) continue;
      orientation = {tuples[0].Factor1, tuples[0].Factor2, tuples[0].Factor3};
      break;
    }
    // Only the first view angle turns the diagram; the other two leave it as it is.
    std::array<double, 7> viewAngles{};
    CopyViewAngles(roomIndex, viewAngles, {preview->RotationZ, preview->RotationY, preview->RotationX, 0, 0, 0, 0});
    orientation.Rotation += viewAngles[0];
  }
  return NormalizedOrientation(orientation);
}

bool ExportCommandsEnabled(const TExportState& state) {
  if (state.RedrawPending || state.ConfError) return false;
  if (state.SourceCount == 0) return true;
  // With two sources active and two photometries listed, the aim must be right. With only one
  // listed, a painted code of "NONE" is enough.
  if (state.ListedPhotometryCount == state.ActiveSourceCount)
    return state.ActiveSourceCount == 0 || state.PhotometryAimOk;
  return state.PaintedPhotometryCode == "NONE" || state.PhotometryAimOk;
}

}  // namespace zo
