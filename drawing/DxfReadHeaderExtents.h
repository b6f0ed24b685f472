#pragma once
// The header scan: the $EXTMIN and $EXTMAX of a DXF file, read without
// compiling it.

#include <filesystem>
#include <string_view>

namespace zo {

struct TDxfHeaderExtents {
  double MinX = 0;
  double MinY = 0;
  double Zero = 0;
  double MaxX = 0;
  double MaxY = 0;
  double Size = 0;  // the larger of the width and the height
};

// Reads the header of `path` (its extension replaced by ".dxf") into
// `extents`; true when both variables were found. False when the file cannot
// be opened, is the drawing being compiled (its upper-cased path equals
// `compilingDrawing`), or its header lacks either variable. The size is set
// from whatever the extents hold once the file was opened.
bool DxfReadHeaderExtents(const std::filesystem::path& path, std::string_view compilingDrawing,
                          TDxfHeaderExtents& extents);

}  // namespace zo
