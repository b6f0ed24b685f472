#pragma once
// The final turn of a whole exported luminaire, from the descriptor's
// RELUX_TRANSFORM text: "word ax ay az angle", where ax, ay and az are
// integers telling which axes turn (not 0) and the angle is in degrees.

#include <stdexcept>
#include <string>

#include "export/DlxLevels.h"
#include "export/ExportObjectLists.h"

namespace zo {

// A RELUX_TRANSFORM whose axis words are missing or not integers.
class TGlobalRotationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The angles in degrees about x, y and z; all 0 for an empty text. A missing
// or unreadable angle word reads as 0; words after it are ignored. Raises
// TGlobalRotationError for a text of fewer than four words or axis words
// that are not integers.
void ReadGlobalRotation(const std::string& transform, double& ax, double& ay, double& az);

// Turns every data item's position and rotation, and every light-emitting
// object's, by the global rotation, then sends each object's rotation again
// from the turns its entry recorded. A malformed text is logged as
// "ApplyGlobalPlacement: " and the reason, nothing is turned, and the result
// is false.
bool ApplyGlobalPlacement(const std::string& transform, TDataItemList& items, TLeoList& leos, TDlxLevels& levels);

}  // namespace zo
