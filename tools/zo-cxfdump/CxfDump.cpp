// zo-cxfdump FILE.cxf: prints a compiled drawing one record per line.
//
// Every line is: the record's index, its layer index, its type number, the
// type's label in double quotes, then the payload of the type:
//   1  "linea"          P1 P2
//   2  "colore"         colour
//   3  "tipo linea"     line type
//   4  "solid"          P1 P2 P3 P4 edges=flags          (face, not filled)
//   5  "solid"          P1 P2 P3 P4 edges=flags          (face, filled)
//   6  "testata txt 1"  P height=h angle=a
//   7  "testata txt 2"  colour=c chunks=n
//   8  "testo"          "characters"
//   9  "start rete"
//   10 "stop rete"
//   11 "extend"         min max base=P
//   12 "piano"          colour=c linetype=t frozen=0|1 name="name"
//   15 "punto"          P
//   25 "linea 3 seg"    P1 P2 P3 P4
// A point is x,y,z; numbers are in their shortest exact decimal form. Texts
// are shown in UTF-8 with \" and \\ escaped. A record of another type shows
// its payload as hexadecimal after "?". A trailing partial record is reported
// on standard error. Exit code 0, or 1 when the file cannot be read.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "drawing/CxfReadStream.h"
#include "drawing/CxfRecord.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Point(const TCxfRecord& record, std::size_t offset) {
  const TPoint3D p = record.GetPoint(offset);
  return Number(p.x) + "," + Number(p.y) + "," + Number(p.z);
}

std::string Points(const TCxfRecord& record, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += Point(record, cxf::kPoint1 + 24 * static_cast<std::size_t>(i));
  }
  return text;
}

std::string Quoted(const std::string& singleByteText) {
  std::string text = "\"";
  for (char c : Cp1252ToUtf8(singleByteText)) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + '"';
}

std::string Hex(const TCxfRecord& record) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = cxf::kPayload; i < kCxfRecordSize; ++i) {
    text += digits[record.Bytes()[i] >> 4];
    text += digits[record.Bytes()[i] & 15];
  }
  return text;
}

std::string Describe(const TCxfRecord& record) {
  const std::string integer = std::to_string(record.GetInt32(cxf::kValue));
  switch (static_cast<TCxfRecordType>(record.Type())) {
    case TCxfRecordType::Line: return "\"linea\" " + Points(record, 2);
    case TCxfRecordType::Colour: return "\"colore\" " + integer;
    case TCxfRecordType::LineType: return "\"tipo linea\" " + integer;
    case TCxfRecordType::Face:
    case TCxfRecordType::FilledFace:
      return "\"solid\" " + Points(record, 4) + " edges=" + std::to_string(record.GetInt32(cxf::kFaceEdgeFlags));
    case TCxfRecordType::TextHead:
      return "\"testata txt 1\" " + Point(record, cxf::kPoint1) +
             " height=" + Number(record.GetDouble(cxf::kTextHeight)) +
             " angle=" + Number(record.GetDouble(cxf::kTextAngle));
    case TCxfRecordType::TextCount:
      return "\"testata txt 2\" colour=" + std::to_string(record.GetInt32(cxf::kTextColour)) +
             " chunks=" + std::to_string(record.GetInt32(cxf::kTextChunkCount));
    case TCxfRecordType::TextChunk:
      return "\"testo\" " + Quoted(record.GetShortString(cxf::kTextChunk, cxf::kTextChunkLength));
    case TCxfRecordType::MeshStart: return "\"start rete\"";
    case TCxfRecordType::MeshEnd: return "\"stop rete\"";
    case TCxfRecordType::Extents:
      return "\"extend\" " + Point(record, cxf::kPoint1) + " " + Point(record, cxf::kPoint2) +
             " base=" + Point(record, cxf::kPoint3);
    case TCxfRecordType::Layer:
      return "\"piano\" colour=" + std::to_string(record.GetInt32(cxf::kLayerColour)) +
             " linetype=" + std::to_string(record.GetInt32(cxf::kLayerLineType)) +
             " frozen=" + std::to_string(record.GetByte(cxf::kLayerFrozen)) +
             " name=" + Quoted(record.GetShortString(cxf::kLayerName, cxf::kLayerNameLength));
    case TCxfRecordType::Point: return "\"punto\" " + Point(record, cxf::kPoint1);
    case TCxfRecordType::Polyline3: return "\"linea 3 seg\" " + Points(record, 4);
  }
  return "? " + Hex(record);
}

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zo-cxfdump FILE.cxf\n";
    return 1;
  }
  zo::TCxfReadStream stream;
  if (!stream.CxfOpenRead(argv[1])) {
    std::cerr << "zo-cxfdump: cannot read " << argv[1] << "\n";
    return 1;
  }
  zo::TCxfRecord record;
  long index = 0;
  for (; stream.ReadRecord(record); ++index) {
    std::cout << index << ' ' << record.Layer() << ' ' << record.Type() << ' ' << zo::Describe(record) << '\n';
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(argv[1], error);
  if (!error && size % zo::kCxfRecordSize != 0) {
    std::cerr << "zo-cxfdump: " << size % zo::kCxfRecordSize << " bytes after the last whole record\n";
  }
  return 0;
}
