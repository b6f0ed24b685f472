#pragma once
// Writes the compiled drawing during a compile: the output primitives that the
// entity routines call, the record builders that fill one record each and
// drop records with invalid points, and the record writer that places records
// in the file and keeps the running extents.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/geometry/Point3D.h"
#include "drawing/CxfOutputFile.h"
#include "drawing/CxfRecord.h"
#include "drawing/DxfTables.h"

namespace zo {

// True when no coordinate is NaN and the point lies within 2147483647 of the origin.
bool CxfValidPoint(double x, double y, double z);
inline bool CxfValidPoint(const TPoint3D& p) { return CxfValidPoint(p.x, p.y, p.z); }

class TCxfWriter {
 public:
  // The records one compile may write at least (64,000,000 bytes), and how
  // many times the size of its DXF drawing a larger drawing may write. Real
  // drawings stay far below both; nested inserts multiplying each other from
  // a small file cannot fill the disk.
  static constexpr std::int32_t kMaxRecords = 500000;
  static constexpr std::int64_t kOutputPerSourceByte = 100;

  // `insertionBase` is the drawing's $INSBASE as the DXF import holds it; it
  // must outlive the writer. `bufferRecords` as for TCxfOutputFile.
  explicit TCxfWriter(const TPoint3D& insertionBase, std::size_t bufferRecords = 8192);

  // Writer state. Output primitives write only while CompileMode is on.
  bool CompileMode = false;
  std::int32_t CurrentColour = -1;
  std::int32_t CurrentLineType = -1;
  std::int32_t CurrentRecordNumber = -1;  // position of the last record written
  TPoint3D CompileExtentsMin;
  TPoint3D CompileExtentsMax;
  // Records beyond the larger of RecordLimit and kOutputPerSourceByte times
  // SourceBytes (the size of the drawing being compiled) are not written; the
  // first one refused logs a line and the compile fails.
  std::int32_t RecordLimit = kMaxRecords;
  std::int64_t SourceBytes = 0;
  std::int64_t EffectiveRecordLimit() const;
  // True once the compile in progress has been stopped (a limit reached):
  // nothing more is written and the compile fails.
  bool RecordLimitReached() const { return limitReached_; }
  // Stops the compile in progress, logging why unless it was stopped before.
  void StopCompile(const std::string& reason);
  // The work of one compile is bounded as well as its output: entities,
  // vertices and faces visited, insertions expanded and records dropped count
  // alike, whether or not they write anything. Beyond kWorkPerRecord times
  // the record limit the compile stops; false then.
  static constexpr std::int64_t kWorkPerRecord = 4;
  bool CountWork(std::int64_t units = 1);

  // Creates or truncates the file and writes the extents record 0 with an
  // empty box. False when the file cannot be created or written.
  bool CxfOpenWrite(const std::filesystem::path& path);
  // Rewrites record 0 with the running box (when valid, in compile mode) and
  // closes the file; logs how many records were dropped for invalid points.
  // False when any record or the close could not be written, or the record
  // limit was reached: such a file is incomplete.
  bool CxfCloseWrite();
  bool IsOpen() const { return file_.IsOpen(); }

  // Output primitives.
  void CxfSetColour(std::int32_t layer, std::int32_t colour);
  void CxfSetLineType(std::int32_t lineType);
  void CxfAddLine(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2);
  void CxfAddPolyline3(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                       const TPoint3D& p4);
  void CxfAddPoint(std::int32_t layer, const TPoint3D& p);
  void CxfAddFace(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                  const TPoint3D& p4, std::int32_t edgeFlags, bool filled);
  // `text` holds single-byte characters of the drawing's code page.
  void CxfAddText(std::int32_t layer, const TPoint3D& p, std::string_view text, double height, double angle);
  void CxfBeginMesh(std::int32_t layer);
  void CxfEndMesh();
  void CxfAddExtents(const TPoint3D& min, const TPoint3D& max);

  // Record builders.
  void CxfWriteColour(std::int32_t layer, std::int32_t colour);
  void CxfWriteLineType(std::int32_t lineType);
  void CxfWriteLine(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2);
  void CxfWritePolyline3(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                         const TPoint3D& p4);
  void CxfWritePoint(std::int32_t layer, const TPoint3D& p);
  void CxfWriteExtents(const TPoint3D& min, const TPoint3D& max, const TPoint3D& base);
  void CxfWriteFace(std::int32_t layer, std::int32_t edgeFlags, bool filled, const TPoint3D& p1,
                    const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4);
  void CxfWriteText(std::int32_t layer, std::int32_t colour, std::string_view text, const TPoint3D& p,
                    double height, double angle);
  void CxfWriteMeshStart(std::int32_t layer);
  void CxfWriteMeshEnd();
  void CxfWriteLayer(std::int32_t layer, std::int32_t colour, std::int32_t lineType, bool frozen,
                     std::string_view name);
  // One layer record per entry of the layer table, in compile mode.
  void CxfWriteLayerTable(const TDxfTables& tables);

  // Places the record (record 0 for extents, else after the last one),
  // logs a failed write and widens the running box with the record's points.
  void CxfWriteRecord(const TCxfRecord& record, std::string_view label);
  void CxfWidenExtents(double x, double y, double z);

 private:
  void CxfWriteTextRecords(std::int32_t layer, std::int32_t colour, std::string_view text, const TPoint3D& p,
                           double height, double angle);

  // False, counting the record as dropped, when a point is not valid.
  bool Valid(std::initializer_list<const TPoint3D*> points);

  const TPoint3D& insertionBase_;
  TCxfOutputFile file_;
  bool writeFailed_ = false;
  bool limitReached_ = false;
  std::int64_t droppedRecords_ = 0;
  std::int64_t work_ = 0;
};

}  // namespace zo
