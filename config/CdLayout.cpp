/*
 * Converts the in-memory descriptor records to fixed-size byte records and back. An encode
 * function opens a field writer on the caller's buffer, which clears the whole record, and then
 * puts fields at literal offsets; its decode partner reads the same offsets through a field
 * reader. A pair is thus one layout written twice: an offset, capacity or field width changed in
 * one function must change in the other and still fit the record size in the header. Nothing is
 * kept between calls, and counts and indexes pass through as plain numbers.
 */
#include "config/CdLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/Cp1252.h"

namespace zo::cd {
namespace {

// Writes fields at offsets of one record; the caller's buffer is cleared first.
class TFieldWriter {
 public:
  // The size serves the clearing alone, so the buffer must hold that many bytes and the offsets
  // used later must stay inside them. Clearing has to come before the first field; without it the
  // gaps between fields would keep whatever the buffer held.
  TFieldWriter(std::uint8_t* record, std::size_t size) : p_(record) { std::memset(p_, 0, size); }

  void Byte(std::size_t at, std::uint8_t value) { p_[at] = value; }
  // The cast keeps the two's complement pattern, so -1 becomes four FF bytes and the reader's cast
  // back gives -1 again.
  void Int32(std::size_t at, std::int32_t value) { Bits32(at, static_cast<std::uint32_t>(value)); }
  void Single(std::size_t at, float value) { Bits32(at, std::bit_cast<std::uint32_t>(value)); }
  // Shifting the bit pattern makes the byte order the same on any host, and byte-wise stores allow
  // odd offsets. 1.0 has the pattern 3FF0000000000000 and ends in the bytes F0 3F.
  void Double(std::size_t at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) p_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  // Takes 24 bytes without padding, so a field after a point starts 24 further on: the header's
  // Center at 0 is followed by Name at 24.
  void Point(std::size_t at, const TPoint3D& point) {
    Double(at, point.x);
    Double(at + 8, point.y);
    Double(at + 16, point.z);
  }
  // A length byte and up to `capacity` CP1252 characters.
  void Text(std::size_t at, std::size_t capacity, const std::string& text) {
    // The conversion comes before the cut because the capacity counts CP1252 bytes, one per
    // character. Cutting the UTF-8 text instead could split a character and would shorten accented
    // texts too early.
    std::string bytes = Utf8ToCp1252(text);
    if (bytes.size() > capacity) bytes.resize(capacity);
    // One byte holds the length, so a capacity must not exceed 255, the largest one used below.
    p_[at] = static_cast<std::uint8_t>(bytes.size());
    // The characters start after the length byte, so a text field occupies capacity + 1 bytes. A
    // capacity of 20 at offset 24 covers 24 to 44, and the next field can start at 45.
    std::memcpy(p_ + at + 1, bytes.data(), bytes.size());
  }

 private:
  // Lowest byte first: 258 is written as 02 01 00 00.
  void Bits32(std::size_t at, std::uint32_t bits) {
    for (int i = 0; i < 4; ++i) p_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  }

  // The caller's buffer, borrowed for the life of the writer.
  std::uint8_t* p_;
};

// Mirror of the writer over a borrowed record. It knows no record size, so the caller must pass a
// complete record of the kind being decoded.
class TFieldReader {
 public:
  explicit TFieldReader(const std::uint8_t* record) : p_(record) {}

  std::uint8_t Byte(std::size_t at) const { return p_[at]; }
  std::int32_t Int32(std::size_t at) const { return static_cast<std::int32_t>(Bits32(at)); }
  float Single(std::size_t at) const { return std::bit_cast<float>(Bits32(at)); }
  double Double(std::size_t at) const {
    std::uint64_t bits = 0;
    // Runs from the highest byte down, so that each shift makes room for the next lower one and
    // the byte at the lowest offset ends up in the lowest bits.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p_[at + static_cast<std::size_t>(i)];
    return std::bit_cast<double>(bits);
  }
  TPoint3D Point(std::size_t at) const { return {Double(at), Double(at + 8), Double(at + 16)}; }
  std::string Text(std::size_t at, std::size_t capacity) const {
    // The smaller of the two bounds the read: a length byte of 200 in a field of capacity 20 gives
    // 20 characters, and a zero gives an empty text.
    const std::size_t length = std::min<std::size_t>(p_[at], capacity);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p_ + at + 1), length));
  }

 private:
  std::uint32_t Bits32(std::size_t at) const {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | p_[at + static_cast<std::size_t>(i)];
    return bits;
  }

  const std::uint8_t* p_;
};

// A rotation is 8 bytes of angle, 1 of axis and 24 of point, which makes the 33 of kRotationSize.
// Inserts and angles both store arrays of it, so a change here moves the fields of both.
void PutRotation(TFieldWriter& w, std::size_t at, const TLdsRotation& rotation) {
  w.Double(at, rotation.Angle);
  w.Byte(at + 8, rotation.Axis);
  w.Point(at + 9, rotation.Point);
}

// The values are matched to the members of TLdsRotation by position, so the order in the braces
// must follow the order in which the struct declares them.
TLdsRotation GetRotation(const TFieldReader& r, std::size_t at) {
  return {r.Double(at), r.Byte(at + 8), r.Point(at + 9)};
}

}  // namespace

void EncodeCounts(const TLdsCounts& c, std::uint8_t* out) {
  TFieldWriter w(out, kCountsSize);
  // The place in this array fixes the offset, 4 bytes for each entry: NextSource is third and
  // lands at 8. Reordering the entries would change the stored format.
  const std::int32_t values[] = {c.SymbolSections, c.NextFotom,      c.NextSource, c.NextHook,       c.NextAttrib,
                                 c.NextValue,      c.CondBlocksUsed, c.NextInsert, c.NextInsertCond, c.NextAngle};
  for (std::size_t i = 0; i < 10; ++i) w.Int32(4 * i, values[i]);
}

// Filled by position, so the members of TLdsCounts must be declared in the order in which
// EncodeCounts lists them.
TLdsCounts DecodeCounts(const std::uint8_t* in) {
  const TFieldReader r(in);
  return {r.Int32(0),  r.Int32(4),  r.Int32(8),  r.Int32(12), r.Int32(16),
          r.Int32(20), r.Int32(24), r.Int32(28), r.Int32(32), r.Int32(36)};
}

// The fields leave two stretches unused, 191 to 2595 and 2944 to the end at 3598. They stay zero,
// and the offsets after the first one depend on its length.
void EncodeHeader(const TLdsHeader& h, std::uint8_t* out) {
  TFieldWriter w(out, kHeaderSize);
  w.Point(0, h.Center);
  w.Text(24, 20, h.Name);
  w.Double(45, h.Date);
  w.Text(53, 80, h.Description);
  for (std::size_t i = 0; i < 6; ++i) w.Double(134 + 8 * i, h.Visualize[i]);
  w.Int32(182, h.AzimuthAngle);
  w.Int32(186, h.ElevationAngle);
  w.Byte(190, h.AggregateType);
  w.Int32(2596, h.DrawingCount);
  // Stored row by row, 32 bytes a row: the element in row 1, column 2 lies at 2600 + 32 + 16 =
  // 2648. The sixteen doubles end just before StockType at 2728.
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t col = 0; col < 4; ++col) w.Double(2600 + 32 * row + 8 * col, h.ViewMatrix[row][col]);
  w.Byte(2728, h.StockType);
  w.Int32(2729, h.TDescription);
  w.Byte(2733, h.InsPointType);
  w.Int32(2734, h.CommitValue);
  w.Int32(2738, h.StateFlags);
  w.Text(2742, 200, h.ReluxTransform);
  w.Byte(2943, h.RuleBased);
}

TLdsHeader DecodeHeader(const std::uint8_t* in) {
  const TFieldReader r(in);
  TLdsHeader h;
  h.Center = r.Point(0);
  h.Name = r.Text(24, 20);
  h.Date = r.Double(45);
  h.Description = r.Text(53, 80);
  for (std::size_t i = 0; i < 6; ++i) h.Visualize[i] = r.Double(134 + 8 * i);
  h.AzimuthAngle = r.Int32(182);
  h.ElevationAngle = r.Int32(186);
  h.AggregateType = r.Byte(190);
  h.DrawingCount = r.Int32(2596);
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t col = 0; col < 4; ++col) h.ViewMatrix[row][col] = r.Double(2600 + 32 * row + 8 * col);
  h.StockType = r.Byte(2728);
  h.TDescription = r.Int32(2729);
  h.InsPointType = r.Byte(2733);
  h.CommitValue = r.Int32(2734);
  h.StateFlags = r.Int32(2738);
  h.ReluxTransform = r.Text(2742, 200);
  h.RuleBased = r.Byte(2943);
  return h;
}

// The fields end at 175; the remaining bytes up to 259 stay zero.
void EncodeSource(const TLdsSource& s, std::uint8_t* out) {
  TFieldWriter w(out, kSourceSize);
  w.Int32(0, s.Index);
  w.Text(4, 20, s.Symbol);
  w.Int32(25, s.InsertIndex);
  w.Point(29, s.Position);
  w.Byte(53, s.Active);
  w.Point(54, s.WorldPosition);
  w.Point(78, s.FluxDirection);
  w.Double(102, s.DirectionExtra);
  w.Point(110, s.WorldAimPoint);
  w.Text(134, 20, s.FotomName);
  w.Int32(155, s.FotomIndex);
  w.Int32(159, s.TupleNumber);
  // These three components are 4-byte singles, unlike the points above, so they fill only 163 to
  // 174. Writing them as doubles would run over HookBound.
  for (std::size_t i = 0; i < 3; ++i) w.Single(163 + 4 * i, s.SecondDirection[i]);
  w.Byte(175, s.HookBound);
}

// Assigns into the caller's object, so a member added to the struct without a line here would keep
// its earlier value.
void DecodeSource(const std::uint8_t* in, TLdsSource& s) {
  const TFieldReader r(in);
  s.Index = r.Int32(0);
  s.Symbol = r.Text(4, 20);
  s.InsertIndex = r.Int32(25);
  s.Position = r.Point(29);
  s.Active = r.Byte(53);
  s.WorldPosition = r.Point(54);
  s.FluxDirection = r.Point(78);
  s.DirectionExtra = r.Double(102);
  s.WorldAimPoint = r.Point(110);
  s.FotomName = r.Text(134, 20);
  s.FotomIndex = r.Int32(155);
  s.TupleNumber = r.Int32(159);
  for (std::size_t i = 0; i < 3; ++i) s.SecondDirection[i] = r.Single(163 + 4 * i);
  s.HookBound = r.Byte(175);
}

// The bytes 174 to 185, 236 to 308, 317 to 344 and 349 to 402 belong to no field, which is why the
// later offsets jump.
void EncodeHook(const TLdsHook& h, std::uint8_t* out) {
  TFieldWriter w(out, kHookSize);
  w.Int32(0, h.HookNumber);
  w.Text(4, 20, h.Name);
  w.Int32(25, h.InsertIndex);
  w.Point(29, h.Point1);
  w.Point(53, h.Point2);
  w.Byte(77, h.Active);
  w.Point(78, h.WorldPoint1);
  w.Point(102, h.WorldPoint2);
  w.Point(126, h.Vector1);
  w.Point(150, h.Vector2);
  w.Int32(186, h.HookNumber2);
  w.Int32(190, h.Kind);
  w.Text(194, 25, h.NodeName);
  w.Int32(220, h.NodeValue);
  w.Double(224, h.Size);
  w.Int32(232, h.NodeRef);
  w.Double(309, h.Length);
  w.Int32(345, h.SceneRef);
}

void DecodeHook(const std::uint8_t* in, TLdsHook& h) {
  const TFieldReader r(in);
  h.HookNumber = r.Int32(0);
  h.Name = r.Text(4, 20);
  h.InsertIndex = r.Int32(25);
  h.Point1 = r.Point(29);
  h.Point2 = r.Point(53);
  h.Active = r.Byte(77);
  h.WorldPoint1 = r.Point(78);
  h.WorldPoint2 = r.Point(102);
  h.Vector1 = r.Point(126);
  h.Vector2 = r.Point(150);
  h.HookNumber2 = r.Int32(186);
  h.Kind = r.Int32(190);
  h.NodeName = r.Text(194, 25);
  h.NodeValue = r.Int32(220);
  h.Size = r.Double(224);
  h.NodeRef = r.Int32(232);
  h.Length = r.Double(309);
  h.SceneRef = r.Int32(345);
}

// The arrays are written at full capacity whatever the counts say; this keeps the fields behind
// them at fixed offsets.
void EncodeFotom(const TLdsFotom& f, std::uint8_t* out) {
  TFieldWriter w(out, kFotomSize);
  w.Int32(0, f.Index);
  w.Text(4, 20, f.Name);
  w.Text(25, 12, f.DefaultFile);
  w.Text(38, 12, f.CurrentFile);
  w.Byte(51, f.Resolved);
  w.Text(52, 76, f.Description);
  w.Int32(129, f.TDescription);
  // Names and indexes lie in two separate runs, not in pairs. The names have 343 - 133 = 210
  // bytes, room for ten of 21 bytes, and ten indexes then end at AttribCount, 383. A larger
  // kLdsMaxFotomAttribs would make the runs overlap.
  for (std::size_t k = 0; k < kLdsMaxFotomAttribs; ++k) {
    w.Text(133 + 21 * k, 20, f.AttribNames[k]);
    w.Int32(343 + 4 * k, f.AttribIndexes[k]);
  }
  w.Int32(383, f.AttribCount);
  for (std::size_t t = 0; t < kLdsMaxTuples; ++t) {
    const TLdsTuple& tuple = f.Tuples[t];
    // Tuple 2 starts at 387 + 154 = 541 and its file name at 581. The space up to TupleCount is
    // 38500 bytes, exactly 500 tuples of 77.
    const std::size_t at = 387 + kTupleSize * t;
    for (std::size_t k = 0; k < kLdsMaxFotomAttribs; ++k) w.Int32(at + 4 * k, tuple.Codes[k]);
    w.Text(at + 40, 12, tuple.FileName);
    w.Double(at + 53, tuple.Factor1);
    w.Double(at + 61, tuple.Factor2);
    w.Double(at + 69, tuple.Factor3);
  }
  w.Int32(38887, f.TupleCount);
  w.Byte(38891, f.HookBound);
}

void DecodeFotom(const std::uint8_t* in, TLdsFotom& f) {
  const TFieldReader r(in);
  f.Index = r.Int32(0);
  f.Name = r.Text(4, 20);
  f.DefaultFile = r.Text(25, 12);
  f.CurrentFile = r.Text(38, 12);
  f.Resolved = r.Byte(51);
  f.Description = r.Text(52, 76);
  f.TDescription = r.Int32(129);
  for (std::size_t k = 0; k < kLdsMaxFotomAttribs; ++k) {
    f.AttribNames[k] = r.Text(133 + 21 * k, 20);
    f.AttribIndexes[k] = r.Int32(343 + 4 * k);
  }
  f.AttribCount = r.Int32(383);
  for (std::size_t t = 0; t < kLdsMaxTuples; ++t) {
    TLdsTuple& tuple = f.Tuples[t];
    const std::size_t at = 387 + kTupleSize * t;
    for (std::size_t k = 0; k < kLdsMaxFotomAttribs; ++k) tuple.Codes[k] = r.Int32(at + 4 * k);
    tuple.FileName = r.Text(at + 40, 12);
    tuple.Factor1 = r.Double(at + 53);
    tuple.Factor2 = r.Double(at + 61);
    tuple.Factor3 = r.Double(at + 69);
  }
  f.TupleCount = r.Int32(38887);
  f.HookBound = r.Byte(38891);
}

// The last field ends at 1080, which leaves 100 zero bytes at the end of the record.
void EncodeAttrib(const TLdsAttrib& a, std::uint8_t* out) {
  TFieldWriter w(out, kAttribSize);
  w.Int32(0, a.Index);
  w.Text(4, 20, a.Name);
  w.Text(25, 80, a.Description);
  w.Text(106, 72, a.Query);
  w.Int32(179, a.Priority);
  w.Int32(183, a.TDescription);
  w.Byte(187, a.Kind);
  w.Byte(188, a.ListinoKind);
  w.Text(189, 20, a.ColorName);
  w.Int32(210, a.ColorAttrib);
  w.Int32(214, a.ParentAttrib);
  w.Text(218, 255, a.Default);
  w.Text(474, 255, a.CurrentValue);
  w.Int32(730, a.FirstValue);
  w.Int32(734, a.ValueCount);
  w.Byte(738, a.HasConstraints);
  w.Int32(739, a.CondBlock);
  w.Point(743, a.Position);
  // The fourth component is a single, so the four together take 24 + 4 bytes and Flags follows at
  // 771.
  w.Single(767, a.PositionW);
  w.Int32(771, a.Flags);
  w.Byte(775, a.NoQuery);
  w.Int32(776, a.ColorValue);
  w.Byte(780, a.PositionGiven);
  w.Text(781, 20, a.OnlyIfName);
  w.Int32(802, a.OnlyIfAttrib);
  w.Text(806, 250, a.OnlyIfValues);
  w.Byte(1057, a.HasOnlyIf);
  w.Byte(1058, a.Available);
  w.Double(1059, a.MinValue);
  w.Double(1067, a.MaxValue);
  w.Byte(1075, a.HookBound);
  w.Byte(1076, a.HasDisplayTexts);
  w.Int32(1077, a.CheckResult);
}

void DecodeAttrib(const std::uint8_t* in, TLdsAttrib& a) {
  const TFieldReader r(in);
  a.Index = r.Int32(0);
  a.Name = r.Text(4, 20);
  a.Description = r.Text(25, 80);
  a.Query = r.Text(106, 72);
  a.Priority = r.Int32(179);
  a.TDescription = r.Int32(183);
  a.Kind = r.Byte(187);
  a.ListinoKind = r.Byte(188);
  a.ColorName = r.Text(189, 20);
  a.ColorAttrib = r.Int32(210);
  a.ParentAttrib = r.Int32(214);
  a.Default = r.Text(218, 255);
  a.CurrentValue = r.Text(474, 255);
  a.FirstValue = r.Int32(730);
  a.ValueCount = r.Int32(734);
  a.HasConstraints = r.Byte(738);
  a.CondBlock = r.Int32(739);
  a.Position = r.Point(743);
  a.PositionW = r.Single(767);
  a.Flags = r.Int32(771);
  a.NoQuery = r.Byte(775);
  a.ColorValue = r.Int32(776);
  a.PositionGiven = r.Byte(780);
  a.OnlyIfName = r.Text(781, 20);
  a.OnlyIfAttrib = r.Int32(802);
  a.OnlyIfValues = r.Text(806, 250);
  a.HasOnlyIf = r.Byte(1057);
  a.Available = r.Byte(1058);
  a.MinValue = r.Double(1059);
  a.MaxValue = r.Double(1067);
  a.HookBound = r.Byte(1075);
  a.HasDisplayTexts = r.Byte(1076);
  a.CheckResult = r.Int32(1077);
}

// Two texts of 1 + 255 bytes and the flag fill the 513 bytes exactly.
void EncodeValue(const TLdsValue& v, std::uint8_t* out) {
  TFieldWriter w(out, kValueSize);
  w.Text(0, 255, v.Text);
  w.Text(256, 255, v.DisplayText);
  w.Byte(512, v.Flag);
}

void DecodeValue(const std::uint8_t* in, TLdsValue& v) {
  const TFieldReader r(in);
  v.Text = r.Text(0, 255);
  v.DisplayText = r.Text(256, 255);
  v.Flag = r.Byte(512);
}

// Every entry slot is written, including those beyond EntryCount, and the 77708 bytes are 8 plus
// 300 entries of 259.
void EncodeCondBlock(const TLdsValueCondBlock& b, std::uint8_t* out) {
  TFieldWriter w(out, kCondBlockSize);
  w.Int32(0, b.Attrib);
  w.Int32(4, b.EntryCount);
  for (std::size_t k = 0; k < kLdsMaxCondEntries; ++k) {
    // Entry 1 starts at 267, with its text at 275. The text's 251 bytes after two integers
    // complete the 259 of an entry.
    const std::size_t at = 8 + kCondEntrySize * k;
    w.Int32(at, b.Entries[k].Value);
    w.Int32(at + 4, b.Entries[k].CondAttrib);
    w.Text(at + 8, 250, b.Entries[k].Values);
  }
}

void DecodeCondBlock(const std::uint8_t* in, TLdsValueCondBlock& b) {
  const TFieldReader r(in);
  b.Attrib = r.Int32(0);
  b.EntryCount = r.Int32(4);
  for (std::size_t k = 0; k < kLdsMaxCondEntries; ++k) {
    const std::size_t at = 8 + kCondEntrySize * k;
    b.Entries[k].Value = r.Int32(at);
    b.Entries[k].CondAttrib = r.Int32(at + 4);
    b.Entries[k].Values = r.Text(at + 8, 250);
  }
}

// Fields end at 477, and the last 20 bytes stay zero.
void EncodeInsert(const TLdsInsert& i, std::uint8_t* out) {
  TFieldWriter w(out, kInsertSize);
  w.Int32(0, i.Index);
  w.Text(4, 25, i.FileName);
  w.Text(30, 20, i.Name);
  w.Text(51, 76, i.Description);
  w.Int32(128, i.TDescription);
  w.Point(132, i.Position);
  w.Point(156, i.Scale);
  // Three rotations of 33 bytes fill the space from 180 up to RotationCount at 279, so
  // kLdsMaxRotations cannot grow without moving what follows.
  for (std::size_t k = 0; k < kLdsMaxRotations; ++k) PutRotation(w, 180 + kRotationSize * k, i.Rotations[k]);
  w.Int32(279, i.RotationCount);
  w.Text(283, 20, i.ColorName);
  w.Int32(304, i.ColorAttrib);
  w.Int32(308, i.CondSet);
  w.Int32(312, i.CondCount);
  w.Byte(316, i.CondLogic);
  // Byte 317 belongs to no field, so this one starts at 318 and not directly after CondLogic.
  w.Byte(318, i.Listino);
  w.Int32(319, i.DrawingIndex);
  w.Int32(323, i.Flags);
  w.Byte(327, i.Level);
  w.Text(328, 20, i.Code);
  w.Text(349, 20, i.Lamp);
  w.Text(370, 20, i.Color);
  w.Text(391, 20, i.Holder1);
  w.Int32(412, i.Holder2);
  w.Int32(416, i.Holder3);
  w.Double(420, i.Qty);
  w.Point(428, i.Dimension);
  w.Point(452, i.Center);
  w.Byte(476, i.HookBound);
  w.Byte(477, i.Active);
}

void DecodeInsert(const std::uint8_t* in, TLdsInsert& i) {
  const TFieldReader r(in);
  i.Index = r.Int32(0);
  i.FileName = r.Text(4, 25);
  i.Name = r.Text(30, 20);
  i.Description = r.Text(51, 76);
  i.TDescription = r.Int32(128);
  i.Position = r.Point(132);
  i.Scale = r.Point(156);
  for (std::size_t k = 0; k < kLdsMaxRotations; ++k) i.Rotations[k] = GetRotation(r, 180 + kRotationSize * k);
  i.RotationCount = r.Int32(279);
  i.ColorName = r.Text(283, 20);
  i.ColorAttrib = r.Int32(304);
  i.CondSet = r.Int32(308);
  i.CondCount = r.Int32(312);
  i.CondLogic = r.Byte(316);
  i.Listino = r.Byte(318);
  i.DrawingIndex = r.Int32(319);
  i.Flags = r.Int32(323);
  i.Level = r.Byte(327);
  i.Code = r.Text(328, 20);
  i.Lamp = r.Text(349, 20);
  i.Color = r.Text(370, 20);
  i.Holder1 = r.Text(391, 20);
  i.Holder2 = r.Int32(412);
  i.Holder3 = r.Int32(416);
  i.Qty = r.Double(420);
  i.Dimension = r.Point(428);
  i.Center = r.Point(452);
  i.HookBound = r.Byte(476);
  i.Active = r.Byte(477);
}

void EncodeInsertCond(const TLdsInsertCond& c, std::uint8_t* out) {
  TFieldWriter w(out, kInsertCondSize);
  // Each condition takes 255 bytes, 4 for the attribute and 251 for the text, and five of them
  // make up the record. No count is stored here; TLdsInsert carries a CondCount of its own.
  for (std::size_t k = 0; k < kLdsMaxInsertCondCount; ++k) {
    w.Int32(255 * k, c.Conds[k].Attrib);
    w.Text(255 * k + 4, 250, c.Conds[k].Values);
  }
}

void DecodeInsertCond(const std::uint8_t* in, TLdsInsertCond& c) {
  const TFieldReader r(in);
  for (std::size_t k = 0; k < kLdsMaxInsertCondCount; ++k) {
    c.Conds[k].Attrib = r.Int32(255 * k);
    c.Conds[k].Values = r.Text(255 * k + 4, 250);
  }
}

void EncodeAngle(const TLdsAngle& a, std::uint8_t* out) {
  TFieldWriter w(out, kAngleSize);
  w.Int32(0, a.Index);
  w.Text(4, 20, a.Name);
  w.Text(25, 30, a.Description);
  w.Text(56, 26, a.Query);
  w.Int32(83, a.TDescription);
  w.Double(87, a.Default);
  w.Double(95, a.RangeMin);
  w.Double(103, a.RangeMax);
  w.Double(111, a.MapMin);
  w.Double(119, a.MapMax);
  w.Byte(127, a.Kind);
  // Targets, rotations and factors are three parallel runs joined by k: for k = 1 they lie at 132,
  // 761 and 5686. The runs meet without a gap at 150 elements, since 128 + 600 = 728, 728 + 4950 =
  // 5678 and 5678 + 1200 = 6878.
  for (std::size_t k = 0; k < kLdsMaxActons; ++k) {
    w.Int32(128 + 4 * k, a.Targets[k]);
    PutRotation(w, 728 + kRotationSize * k, a.Actons[k]);
    w.Double(5678 + 8 * k, a.Factors[k]);
  }
  w.Int32(6878, a.ActonCount);
}

void DecodeAngle(const std::uint8_t* in, TLdsAngle& a) {
  const TFieldReader r(in);
  a.Index = r.Int32(0);
  a.Name = r.Text(4, 20);
  a.Description = r.Text(25, 30);
  a.Query = r.Text(56, 26);
  a.TDescription = r.Int32(83);
  a.Default = r.Double(87);
  a.RangeMin = r.Double(95);
  a.RangeMax = r.Double(103);
  a.MapMin = r.Double(111);
  a.MapMax = r.Double(119);
  a.Kind = r.Byte(127);
  for (std::size_t k = 0; k < kLdsMaxActons; ++k) {
    a.Targets[k] = r.Int32(128 + 4 * k);
    a.Actons[k] = GetRotation(r, 728 + kRotationSize * k);
    a.Factors[k] = r.Double(5678 + 8 * k);
  }
  a.ActonCount = r.Int32(6878);
}

// After the count, the 424 bytes have room for six whole primitives of 65 bytes, so
// kLdsMaxPrimitives must not exceed six.
void EncodeDrawing(const TLdsDrawing& d, std::uint8_t* out) {
  TFieldWriter w(out, kDrawingSize);
  w.Int32(0, d.PrimitiveCount);
  for (std::size_t k = 0; k < kLdsMaxPrimitives; ++k) {
    const TLdsPrimitive& p = d.Primitives[k];
    const std::size_t at = 4 + kPrimitiveSize * k;
    // The first 4 bytes of a primitive stay zero, as do those from 45 to 64; the three integer
    // triples take 9 to 44.
    w.Byte(at + 4, p.Kind);
    w.Int32(at + 5, p.Face);
    for (std::size_t i = 0; i < 3; ++i) {
      w.Int32(at + 9 + 4 * i, p.Params[i]);
      w.Int32(at + 21 + 4 * i, p.Offset[i]);
      w.Int32(at + 33 + 4 * i, p.Rotations[i]);
    }
  }
}

void DecodeDrawing(const std::uint8_t* in, TLdsDrawing& d) {
  const TFieldReader r(in);
  d.PrimitiveCount = r.Int32(0);
  for (std::size_t k = 0; k < kLdsMaxPrimitives; ++k) {
    TLdsPrimitive& p = d.Primitives[k];
    const std::size_t at = 4 + kPrimitiveSize * k;
    p.Kind = r.Byte(at + 4);
    p.Face = r.Int32(at + 5);
    for (std::size_t i = 0; i < 3; ++i) {
      p.Params[i] = r.Int32(at + 9 + 4 * i);
      p.Offset[i] = r.Int32(at + 21 + 4 * i);
      p.Rotations[i] = r.Int32(at + 33 + 4 * i);
    }
  }
}

}  // namespace zo::cd
