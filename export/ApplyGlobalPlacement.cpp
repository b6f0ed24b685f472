/*
 * Parses the rotation text and applies it to the export lists. The text is read completely before
 * any object is touched, so a malformed one leaves everything as it was. Data items have their
 * positions turned about the origin and the angles added to their rotation; light-emitting objects
 * only receive the added angles.
 */
#include "export/ApplyGlobalPlacement.h"

#include <charconv>

#include "app/TokenCutters.h"
#include "app/geometry/Matrix4.h"
#include "export/DlxWrappers.h"
#include "export/ExportLog.h"
#include "photometry/ParseDecimal.h"

namespace zo {

namespace {

// An axis word: a whole number with an optional sign, nothing else.
int AxisFlag(const std::string& word) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over first.
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last)
    throw TGlobalRotationError("RELUX_TRANSFORM: '" + word + "' is not a valid integer value");
  return value;
}

}  // namespace

void ReadGlobalRotation(const std::string& transform, double& ax, double& ay, double& az) {
  ax = ay = az = 0;
  std::string rest = transform;
  std::string word;
  // The first word only has to exist; its content is not looked at.
  SplitFirstWord(word, rest);
  if (word.empty()) return;
  int flags[3] = {};
  for (int& flag : flags) {
    SplitFirstWord(word, rest);
    flag = AxisFlag(word);
  }
  SplitFirstWord(word, rest);
  const double angle = ParseDecimal(word);
  // One angle serves every flagged axis: "r 1 0 1 90" gives ax = 90, ay = 0 and az = 90.
  if (flags[0] != 0) ax = angle;
  if (flags[1] != 0) ay = angle;
  if (flags[2] != 0) az = angle;
}

bool ApplyGlobalPlacement(const std::string& transform, TDataItemList& items, TLeoList& leos, TDlxLevels& levels) {
  double ax = 0;
  double ay = 0;
  double az = 0;
  try {
    ReadGlobalRotation(transform, ax, ay, az);
  } catch (const TGlobalRotationError& error) {
    AddExportLogLine("ApplyGlobalPlacement: " + std::string(error.what()));
    return false;
  }
  if (ax != 0 || ay != 0 || az != 0) {
    TMatrix4 m;
    EulerToMatrix(m, ax, ay, az);
    for (const TDataItemEntry& entry : items.Entries) {
      if (entry.Value <= 0) continue;
      TPoint3D p;
      // An item whose position cannot be read gets no added rotation either.
      if (!DLX_GetPositionDataItem(entry.Item, p.x, p.y, p.z)) continue;
      TPoint3D turned;
      TransformPoint(p, m, turned);
      DLX_SetPositionDataItem(entry.Item, turned.x, turned.y, turned.z, 1, 1, 1, levels);
      DLX_AddRotationDataItem(entry.Item, ax, ay, az);
    }
    for (const TLeoEntry& entry : leos.Entries) {
      if (entry.Value1 > 0) DLX_AddRotationLEO(entry.Object, ax, ay, az, leos);
    }
  }
  // Runs even when all angles are 0, so rotations recorded earlier are sent in that case too.
  for (const TLeoEntry& entry : leos.Entries) DLX_SetRotationLEO(entry);
  return true;
}

}  // namespace zo
