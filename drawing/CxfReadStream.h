#pragma once
// Reading compiled drawings back: the record stream the scene loads a drawing
// through, the up-to-date test against the DXF file, and the stored extents.

#include <filesystem>
#include <fstream>

#include "app/geometry/Point3D.h"
#include "drawing/CxfRecord.h"

namespace zo {

class TCxfReadStream {
 public:
  // False when the file does not exist or cannot be opened; any stream open
  // before is closed first.
  bool CxfOpenRead(const std::filesystem::path& path);
  void CxfCloseRead();
  bool IsOpen() const { return file_.is_open(); }

  // The next record; false when fewer than 128 bytes are left.
  bool ReadRecord(TCxfRecord& record);

 private:
  std::ifstream file_;
};

// Whether the compiled drawing is current: it exists, is not empty and is not
// older than the DXF file (a missing DXF file does not make it stale). The
// extensions of both paths are replaced by ".dxf" and ".cxf".
bool CxfIsUpToDateTest(const std::filesystem::path& dxfPath, const std::filesystem::path& cxfPath);
inline bool CxfIsUpToDate(const std::filesystem::path& dxfPath, const std::filesystem::path& cxfPath) {
  return CxfIsUpToDateTest(dxfPath, cxfPath);
}

struct TCxfExtents {
  TPoint3D Min;
  TPoint3D Max;
  TPoint3D Base;  // the drawing's insertion base
};

// The first extents record of the compiled drawing of `name` (its extension
// replaced by ".cxf"); all zeros when the file or the record is missing.
TCxfExtents CxfStoredExtents(const std::filesystem::path& name);

}  // namespace zo
