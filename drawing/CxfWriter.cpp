/*
 * Turns drawing primitives into 128-byte records and sends them to the compiled file. While
 * CompileMode is on, an output primitive calls a builder, which tests the points it takes, fills a
 * record and hands it to CxfWriteRecord; that enforces the record limit, chooses the position and
 * widens the running box. CxfOpenWrite reserves record 0 for the extents and CxfCloseWrite
 * rewrites it with the finished box, so the two bracket a compile. Failures are latched in
 * writeFailed_ and limitReached_ and surface in the result of CxfCloseWrite.
 */
#include "drawing/CxfWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/EngineLog.h"

namespace zo {
namespace {

constexpr double kFarthestWritten = 2147483647.0;

}  // namespace

bool CxfValidPoint(double x, double y, double z) {
  // Within a billion on every axis a point is near enough whatever its distance.
  constexpr double kSurelyNear = 1e9;
  // With 1e9 on all three axes the distance is about 1.73e9, still under 2147483647, so it need
  // not be computed. NaN fails these comparisons and falls through to the next test.
  if (std::abs(x) <= kSurelyNear && std::abs(y) <= kSurelyNear && std::abs(z) <= kSurelyNear) return true;
  if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return false;
  return Distance3D(0.0, 0.0, 0.0, x, y, z) <= kFarthestWritten;
}

// Counts one drop for the whole record, however many of its points fail, and charges one unit of
// work, so a long run of invalid records still moves the compile toward its work limit.
bool TCxfWriter::Valid(std::initializer_list<const TPoint3D*> points) {
  const bool valid = std::all_of(points.begin(), points.end(), [](const TPoint3D* p) { return CxfValidPoint(*p); });
  if (!valid) {
    ++droppedRecords_;
    CountWork();
  }
  return valid;
}

TCxfWriter::TCxfWriter(const TPoint3D& insertionBase, std::size_t bufferRecords)
    : insertionBase_(insertionBase), file_(bufferRecords) {}

bool TCxfWriter::CxfOpenWrite(const std::filesystem::path& path) {
  // The box starts inside out, so the first point widens both corners to itself. If no point
  // arrives, the corners lie about 3.72e9 from the origin, CxfWriteExtents rejects them at closing
  // and record 0 keeps its zero box.
  CompileExtentsMin = {kFarthestWritten, kFarthestWritten, kFarthestWritten};
  CompileExtentsMax = {-kFarthestWritten, -kFarthestWritten, -kFarthestWritten};
  limitReached_ = false;
  droppedRecords_ = 0;
  work_ = 0;
  writeFailed_ = !file_.Open(path);
  if (writeFailed_) return false;
  // Record 0 must be the extents record, whatever the base holds.
  CxfWriteExtents({}, {}, CxfValidPoint(insertionBase_) ? insertionBase_ : TPoint3D{});
  return !writeFailed_;
}

bool TCxfWriter::CxfCloseWrite() {
  // With no file open, as after a failed open, the answer comes from the latched flags alone.
  if (!file_.IsOpen()) return !writeFailed_ && !limitReached_;
  // Must come before Close. It works even after the record limit was reached, because extents
  // records are exempt from it.
  CxfAddExtents(CompileExtentsMin, CompileExtentsMax);
  if (droppedRecords_ > 0) {
    LogProc("Coordinate non valide: " + std::to_string(droppedRecords_) + " record non scritti");
  }
  const bool closed = file_.Close();
  return closed && !writeFailed_ && !limitReached_;
}

void TCxfWriter::CxfSetColour(std::int32_t layer, std::int32_t colour) {
  // Colour 0 becomes 7 before the comparison, so 0 after 7 writes no second record. The current
  // colour is updated even while CompileMode is off, and CxfAddText takes the colour of its text
  // from it.
  if (colour == 0) colour = 7;
  if (colour == CurrentColour) return;
  CurrentColour = colour;
  if (CompileMode) CxfWriteColour(layer, colour);
}

void TCxfWriter::CxfSetLineType(std::int32_t lineType) {
  if (lineType == CurrentLineType) return;
  CurrentLineType = lineType;
  if (CompileMode) CxfWriteLineType(lineType);
}

void TCxfWriter::CxfAddLine(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2) {
  if (CompileMode) CxfWriteLine(layer, p1, p2);
}

void TCxfWriter::CxfAddPolyline3(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                                 const TPoint3D& p4) {
  if (CompileMode) CxfWritePolyline3(layer, p1, p2, p3, p4);
}

void TCxfWriter::CxfAddPoint(std::int32_t layer, const TPoint3D& p) {
  if (CompileMode) CxfWritePoint(layer, p);
}

void TCxfWriter::CxfAddFace(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                            const TPoint3D& p4, std::int32_t edgeFlags, bool filled) {
  if (CompileMode) CxfWriteFace(layer, edgeFlags, filled, p1, p2, p3, p4);
}

void TCxfWriter::CxfAddText(std::int32_t layer, const TPoint3D& p, std::string_view text, double height,
                            double angle) {
  if (CompileMode) CxfWriteText(layer, CurrentColour, text, p, height, angle);
}

void TCxfWriter::CxfBeginMesh(std::int32_t layer) {
  if (CompileMode) CxfWriteMeshStart(layer);
}

void TCxfWriter::CxfEndMesh() {
  if (CompileMode) CxfWriteMeshEnd();
}

void TCxfWriter::CxfAddExtents(const TPoint3D& min, const TPoint3D& max) {
  // A base point that is no point does not cost the drawing its extents.
  if (CompileMode) CxfWriteExtents(min, max, CxfValidPoint(insertionBase_) ? insertionBase_ : TPoint3D{});
}

void TCxfWriter::CxfWriteColour(std::int32_t layer, std::int32_t colour) {
  TCxfRecord record(TCxfRecordType::Colour, layer);
  record.PutInt32(cxf::kValue, colour);
  CxfWriteRecord(record, "colore");
}

void TCxfWriter::CxfWriteLineType(std::int32_t lineType) {
  TCxfRecord record(TCxfRecordType::LineType, -1);
  record.PutInt32(cxf::kValue, lineType);
  CxfWriteRecord(record, "tipo linea");
}

void TCxfWriter::CxfWriteLine(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2) {
  if (!Valid({&p1, &p2})) return;
  TCxfRecord record(TCxfRecordType::Line, layer);
  record.PutPoint(cxf::kPoint1, p1);
  record.PutPoint(cxf::kPoint2, p2);
  CxfWriteRecord(record, "linea");
}

void TCxfWriter::CxfWritePolyline3(std::int32_t layer, const TPoint3D& p1, const TPoint3D& p2,
                                   const TPoint3D& p3, const TPoint3D& p4) {
  if (!Valid({&p1, &p2, &p3, &p4})) return;
  TCxfRecord record(TCxfRecordType::Polyline3, layer);
  record.PutPoint(cxf::kPoint1, p1);
  record.PutPoint(cxf::kPoint2, p2);
  record.PutPoint(cxf::kPoint3, p3);
  record.PutPoint(cxf::kPoint4, p4);
  CxfWriteRecord(record, "linea 3 seg");
}

void TCxfWriter::CxfWritePoint(std::int32_t layer, const TPoint3D& p) {
  if (!Valid({&p})) return;
  TCxfRecord record(TCxfRecordType::Point, layer);
  record.PutPoint(cxf::kPoint1, p);
  CxfWriteRecord(record, "punto");
}

void TCxfWriter::CxfWriteExtents(const TPoint3D& min, const TPoint3D& max, const TPoint3D& base) {
  // Not tested through Valid: an untouched inside-out box fails here and is neither counted as a
  // dropped record nor charged as work.
  if (!CxfValidPoint(min) || !CxfValidPoint(max) || !CxfValidPoint(base)) return;
  TCxfRecord record(TCxfRecordType::Extents, -1);
  record.PutPoint(cxf::kPoint1, min);
  record.PutPoint(cxf::kPoint2, max);
  record.PutPoint(cxf::kPoint3, base);
  CxfWriteRecord(record, "extend");
}

void TCxfWriter::CxfWriteFace(std::int32_t layer, std::int32_t edgeFlags, bool filled, const TPoint3D& p1,
                              const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4) {
  if (!Valid({&p1, &p2, &p3, &p4})) return;
  TCxfRecord record(filled ? TCxfRecordType::FilledFace : TCxfRecordType::Face, layer);
  record.PutPoint(cxf::kPoint1, p1);
  record.PutPoint(cxf::kPoint2, p2);
  record.PutPoint(cxf::kPoint3, p3);
  record.PutPoint(cxf::kPoint4, p4);
  record.PutInt32(cxf::kFaceEdgeFlags, edgeFlags);
  record.PutInt32(cxf::kFaceEnd, -1);
  CxfWriteRecord(record, "solid");
}

void TCxfWriter::CxfWriteText(std::int32_t layer, std::int32_t colour, std::string_view text, const TPoint3D& p,
                              double height, double angle) {
  // Packs height and angle into a point so that the same test rejects NaN or huge values in them.
  // Testing before any record goes out keeps a bad text from leaving a head without its chunks,
  // and counts it as one drop.
  const TPoint3D sizes{p.z, height, angle};
  if (!Valid({&p, &sizes})) return;
  CxfWriteTextRecords(layer, colour, text, p, height, angle);
}

void TCxfWriter::CxfWriteTextRecords(std::int32_t layer, std::int32_t colour, std::string_view text,
                                     const TPoint3D& p, double height, double angle) {
  if (text.empty()) return;
  TCxfRecord head(TCxfRecordType::TextHead, layer);
  head.PutPoint(cxf::kPoint1, p);
  head.PutDouble(cxf::kTextHeight, height);
  head.PutDouble(cxf::kTextAngle, angle);
  CxfWriteRecord(head, "testata txt 1");

  // Rounds up: 80 characters give (80 + 36) / 37 = 3 chunks, holding 37, 37 and 6.
  const std::size_t chunks = (text.size() + cxf::kTextChunkLength - 1) / cxf::kTextChunkLength;
  TCxfRecord count(TCxfRecordType::TextCount, layer);
  count.PutInt32(cxf::kTextColour, colour);
  count.PutInt32(cxf::kTextChunkCount, static_cast<std::int32_t>(chunks));
  CxfWriteRecord(count, "testata txt 2");

  // One buffer for all chunks: a short last chunk keeps the tail of the one
  // before it after its length byte, which readers ignore.
  TCxfRecord chunk(TCxfRecordType::TextChunk, layer);
  for (std::size_t first = 0; first < text.size(); first += cxf::kTextChunkLength) {
    chunk.PutShortString(cxf::kTextChunk, cxf::kTextChunkLength, text.substr(first, cxf::kTextChunkLength));
    CxfWriteRecord(chunk, "testo");
  }
}

void TCxfWriter::CxfWriteMeshStart(std::int32_t layer) {
  CxfWriteRecord(TCxfRecord(TCxfRecordType::MeshStart, layer), "start rete");
}

void TCxfWriter::CxfWriteMeshEnd() { CxfWriteRecord(TCxfRecord(TCxfRecordType::MeshEnd, -1), "stop rete"); }

void TCxfWriter::CxfWriteLayer(std::int32_t layer, std::int32_t colour, std::int32_t lineType, bool frozen,
                               std::string_view name) {
  TCxfRecord record(TCxfRecordType::Layer, layer);
  record.PutInt32(cxf::kLayerColour, colour);
  record.PutInt32(cxf::kLayerLineType, lineType);
  record.PutByte(cxf::kLayerFrozen, frozen ? 1 : 0);
  record.PutShortString(cxf::kLayerName, cxf::kLayerNameLength, name);
  record.PutByte(cxf::kLayerUsage, '0');
  record.PutInt32(cxf::kLayerTableColour, -1);
  CxfWriteRecord(record, "piano");
}

void TCxfWriter::CxfWriteLayerTable(const TDxfTables& tables) {
  if (!CompileMode) return;
  const auto& layers = tables.DxfLayers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // A layer's position in the table becomes the layer index of its record.
    CxfWriteLayer(static_cast<std::int32_t>(i), layers[i].Colour, layers[i].LineType, layers[i].Frozen,
                  layers[i].Name);
  }
}

void TCxfWriter::CxfWriteRecord(const TCxfRecord& record, std::string_view label) {
  const auto type = static_cast<TCxfRecordType>(record.Type());
  const bool extents = type == TCxfRecordType::Extents;
  // Extents records pass even at the limit, so the final box can still replace record 0. With a
  // limit of 500000, position 499999 is the last one filled; the next record is refused and does
  // not widen the box.
  if (!extents && file_.RecordCount() >= EffectiveRecordLimit()) {
    StopCompile("Compilazione interrotta: numero di record eccessivo Max = " + std::to_string(EffectiveRecordLimit()));
    return;
  }
  const std::int32_t position = extents ? 0 : file_.RecordCount();
  CurrentRecordNumber = position;
  // An extents record is appended only while the file is empty, as in CxfOpenWrite; later ones
  // overwrite record 0.
  const bool written = extents && file_.RecordCount() > 0 ? file_.OverwriteFirst(record) : file_.Append(record);
  if (!written) {
    // The failure is remembered rather than returned; later records are still tried, and
    // CxfCloseWrite reports it.
    writeFailed_ = true;
    LogProc("Errore nella compilazione del dxf sul descrittore: " + std::string(label) + "  " +
            std::to_string(position));
  }
  // Points are read back from the record, 24 bytes apart, at offsets 12, 36, 60 and 84. Records of
  // the other types, points and text included, leave the box as it is.
  std::size_t points = 0;
  if (type == TCxfRecordType::Line) points = 2;
  if (type == TCxfRecordType::Polyline3 || type == TCxfRecordType::Face || type == TCxfRecordType::FilledFace) {
    points = 4;
  }
  for (std::size_t i = 0; i < points; ++i) {
    const TPoint3D p = record.GetPoint(cxf::kPoint1 + 24 * i);
    CxfWidenExtents(p.x, p.y, p.z);
  }
}

std::int64_t TCxfWriter::EffectiveRecordLimit() const {
  constexpr std::int64_t kMaxSource = std::numeric_limits<std::int64_t>::max() / kOutputPerSourceByte;
  // Clamping first keeps the product within 64 bits and turns a negative size into 0. A
  // 1,000,000-byte drawing gives 100,000,000 / 128 = 781250 records, above the default 500000; at
  // 640,000 bytes the two limits are equal.
  const std::int64_t bySource = std::min(std::max<std::int64_t>(SourceBytes, 0), kMaxSource) *
                                kOutputPerSourceByte / static_cast<std::int64_t>(kCxfRecordSize);
  return std::max<std::int64_t>(RecordLimit, bySource);
}

void TCxfWriter::StopCompile(const std::string& reason) {
  if (!limitReached_) LogProc(reason);
  limitReached_ = true;
}

bool TCxfWriter::CountWork(std::int64_t units) {
  const std::int64_t limit = kWorkPerRecord * EffectiveRecordLimit();
  work_ += units;
  // With a limit of 500000 records, 4 * 500000 = 2000000 units may be counted and the next one
  // stops the compile. The result is also false when the compile was stopped earlier for another
  // reason.
  if (work_ > limit)
    StopCompile("Compilazione interrotta: numero di elementi elaborati eccessivo Max = " + std::to_string(limit));
  return !limitReached_;
}

void TCxfWriter::CxfWidenExtents(double x, double y, double z) {
  CompileExtentsMin.x = std::min(CompileExtentsMin.x, x);
  CompileExtentsMin.y = std::min(CompileExtentsMin.y, y);
  CompileExtentsMin.z = std::min(CompileExtentsMin.z, z);
  CompileExtentsMax.x = std::max(CompileExtentsMax.x, x);
  CompileExtentsMax.y = std::max(CompileExtentsMax.y, y);
  CompileExtentsMax.z = std::max(CompileExtentsMax.z, z);
}

}  // namespace zo
