/*
 * Scans a DXF file group by group for its two extent variables, stopping at the first ENDSEC or as
 * soon as both are known, and derives the drawing's size from them.
 */
#include "drawing/DxfReadHeaderExtents.h"

#include <algorithm>
#include <string>

#include "drawing/DxfGroupReader.h"
#include "drawing/UpperCasePath.h"

namespace zo {

bool DxfReadHeaderExtents(const std::filesystem::path& path, std::string_view compilingDrawing,
                          TDxfHeaderExtents& extents) {
  const std::filesystem::path dxf = std::filesystem::path(path).replace_extension(".dxf");
  // The scan has a reader of its own, so it never disturbs a compile in progress.
  TDxfGroupReader reader;
  if (!reader.Open(dxf)) return false;
  if (UpperCasePath(dxf) == compilingDrawing) return false;
  bool foundMin = false;
  bool foundMax = false;
  bool found = false;
  std::string value;
  while (!reader.DxfEof()) {
    reader.leggi_gruppo(value);
    if (value == "$EXTMIN") {
      reader.DxfReadFloat2(extents.MinX, extents.MinY);
      foundMin = true;
    } else if (value == "$EXTMAX") {
      reader.DxfReadFloat2(extents.MaxX, extents.MaxY);
      foundMax = true;
    } else if (value == "ENDSEC") {
      break;
    }
    // Both flags are needed, in either order; one variable alone leaves the result false.
    if (foundMin && foundMax) {
      found = true;
      break;
    }
  }
  // For X from 0 to 30 and Y from 10 to 20 the size is 30.
  extents.Size = std::max(extents.MaxX - extents.MinX, extents.MaxY - extents.MinY);
  extents.Zero = 0.0;
  return found;
}

}  // namespace zo
