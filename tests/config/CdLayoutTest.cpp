// Golden bytes of every record of the compiled descriptor. Each expected
// record is all zero except the fields listed, written out as hex at the
// offsets of the record layout: a field written at a wrong offset, with a
// wrong width or byte order, or a spare byte left non-zero fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

#include "config/CdLayout.h"

namespace zo {
namespace {

// IEEE 754 little-endian forms used below.
constexpr const char* kOne = "00 00 00 00 00 00 F0 3F";
constexpr const char* kTwo = "00 00 00 00 00 00 00 40";
constexpr const char* kThree = "00 00 00 00 00 00 08 40";
// The sign is the top bit of the last byte, which turns the 3F of kOne into BF.
constexpr const char* kMinusOne = "00 00 00 00 00 00 F0 BF";
constexpr const char* kHalf = "00 00 00 00 00 00 E0 3F";
// Ten is 1.25 x 2^3: the exponent field is 1023 + 3 = 0x402 and the fraction 0.25 gives the hex
// digit 4, so the value begins 0x4024 and its bytes are listed from the low end.
constexpr const char* kTen = "00 00 00 00 00 00 24 40";
// Two's complement -1 in four bytes, for the 32-bit integer fields; -1 in a double field needs
// kMinusOne instead.
constexpr const char* kMinusOneInt = "FF FF FF FF";

using TPatches = std::initializer_list<std::pair<std::size_t, const char*>>;

// Builds the expected record from zeros and lays each hex string down from its offset. Texts are
// given as stored, a length byte and then the characters: "02 5A 4F" is the two-character text
// "ZO".
std::vector<std::uint8_t> Golden(std::size_t size, TPatches patches) {
  std::vector<std::uint8_t> bytes(size, 0);
  for (const auto& [offset, hex] : patches) {
    std::istringstream in(hex);
    std::size_t at = offset;
    // Reading stops when the hex string runs out. at() throws on an offset past the record, so a
    // mistyped patch fails the test instead of writing outside the buffer.
    for (unsigned value; in >> std::hex >> value;) bytes.at(at++) = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

// Runs an encoder over a buffer that is not zero beforehand. An encoder that skips an unused byte
// leaves 0xAA there and differs from the golden record, so encoders must write the whole record,
// gaps included.
template <typename T, typename Encode>
std::vector<std::uint8_t> Encoded(const T& record, std::size_t size, Encode encode) {
  std::vector<std::uint8_t> bytes(size, 0xAA);  // stale bytes must not survive
  encode(record, bytes.data());
  return bytes;
}

TEST(CdLayout, Counters) {
  // Ten different values in a row of 4-byte integers, so two swapped counters show up. The last
  // one sits at 9 x 4 = 36 and is negative to check the sign.
  const TLdsCounts counts{1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
  const auto golden = Golden(cd::kCountsSize, {{0, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"},
                                               {20, "06 00 00 00 07 00 00 00 08 00 00 00 09 00 00 00"},
                                               {36, kMinusOneInt}});
  EXPECT_EQ(Encoded(counts, cd::kCountsSize, cd::EncodeCounts), golden);
  // Decoding starts from the golden bytes, not from the encoder's output, so the same wrong offset
  // in both directions cannot cancel out.
  EXPECT_EQ(cd::DecodeCounts(golden.data()), counts);
}

TEST(CdLayout, Header) {
  TLdsHeader h;
  h.Center = {1.0, 2.0, 3.0};
  h.Name = "ZO";
  h.Date = 2.0;
  h.Description = "D";
  // The first and the last of six doubles are set, which pins both ends of the array: 134 and 134
  // + 5 x 8 = 174.
  h.Visualize = {1.0, 0, 0, 0, 0, -1.0};
  h.AzimuthAngle = 3;
  h.ElevationAngle = 4;
  h.AggregateType = 1;
  h.DrawingCount = 2;
  // The matrix is stored row by row from offset 2600: element [3][0] is number 12, at 2600 + 12 x
  // 8 = 2696.
  h.ViewMatrix[3][0] = 10.0;
  h.StockType = 1;
  h.TDescription = -1;
  h.InsPointType = 1;
  // Four different bytes make the order visible: the low byte 04 must come first, at offset 2734.
  h.CommitValue = 0x01020304;
  h.StateFlags = 5;
  h.ReluxTransform = "R";
  h.RuleBased = 1;
  // Fields follow each other without alignment padding: the one-byte StockType at 2728 is followed
  // at once by a 4-byte integer at 2729. Copying a normally aligned struct would not give this
  // layout.
  const auto golden = Golden(cd::kHeaderSize, {{0, kOne},         {8, kTwo},          {16, kThree},
                                               {24, "02 5A 4F"},  {45, kTwo},         {53, "01 44"},
                                               {134, kOne},       {174, kMinusOne},   {182, "03 00 00 00"},
                                               {186, "04 00 00 00"}, {190, "01"},     {2596, "02 00 00 00"},
                                               {2696, kTen},      {2728, "01"},       {2729, kMinusOneInt},
                                               {2733, "01"},      {2734, "04 03 02 01"}, {2738, "05 00 00 00"},
                                               {2742, "01 52"},   {2943, "01"}});
  EXPECT_EQ(Encoded(h, cd::kHeaderSize, cd::EncodeHeader), golden);
  EXPECT_EQ(cd::DecodeHeader(golden.data()), h);
}

TEST(CdLayout, Source) {
  TLdsSource s;
  s.Index = 1;
  s.Symbol = "S1";
  s.InsertIndex = 2;
  s.Position = {1.0, 2.0, 3.0};
  s.Active = 1;
  s.WorldPosition.x = -1.0;
  s.FluxDirection.z = -1.0;
  s.DirectionExtra = 0.5;
  s.WorldAimPoint.x = 10.0;
  s.FotomName = "F";
  s.FotomIndex = 3;
  s.TupleNumber = 4;
  // This direction holds 4-byte floats, unlike the double vectors before it: element 2 lies at 163
  // + 2 x 4 = 171, and -1.0F is 0xBF800000, stored as 00 00 80 BF.
  s.SecondDirection[2] = -1.0F;
  s.HookBound = 1;
  const auto golden =
      Golden(cd::kSourceSize, {{0, "01 00 00 00"}, {4, "02 53 31"}, {25, "02 00 00 00"}, {29, kOne}, {37, kTwo},
                               {45, kThree},      {53, "01"},       {54, kMinusOne},     {94, kMinusOne},
                               {102, kHalf},      {110, kTen},      {134, "01 46"},      {155, "03 00 00 00"},
                               {159, "04 00 00 00"}, {171, "00 00 80 BF"}, {175, "01"}});
  EXPECT_EQ(Encoded(s, cd::kSourceSize, cd::EncodeSource), golden);
  TLdsSource back;
  // The decoder fills an object supplied by the caller; a fresh one is used so that a field it
  // failed to set cannot match by leftover.
  cd::DecodeSource(golden.data(), back);
  EXPECT_EQ(back, s);
}

TEST(CdLayout, Hook) {
  TLdsHook h;
  h.HookNumber = 7;
  h.Name = "H";
  h.InsertIndex = 2;
  // The points and vectors take turns in which coordinate is set, so a swapped axis or a swapped
  // point moves a value. Point2 starts at 53, which puts its y at 53 + 8 = 61.
  h.Point1.x = 1.0;
  h.Point2.y = 2.0;
  h.Active = 1;
  h.WorldPoint1.z = 3.0;
  h.WorldPoint2.x = -1.0;
  h.Vector1.y = 1.0;
  h.Vector2.z = 1.0;
  // The hook number is stored twice, at 0 and at 186, and both copies are checked.
  h.HookNumber2 = 7;
  h.Kind = 20;
  h.NodeName = "ND7";
  h.Size = 10.0;
  h.NodeRef = -1;
  h.Length = 2.0;
  h.SceneRef = 9;
  const auto golden =
      Golden(cd::kHookSize, {{0, "07 00 00 00"},   {4, "01 48"},          {25, "02 00 00 00"}, {29, kOne},
                             {61, kTwo},           {77, "01"},            {94, kThree},        {102, kMinusOne},
                             {134, kOne},          {166, kOne},           {186, "07 00 00 00"}, {190, "14 00 00 00"},
                             {194, "03 4E 44 37"}, {224, kTen},           {232, kMinusOneInt}, {309, kTwo},
                             {345, "09 00 00 00"}});
  EXPECT_EQ(Encoded(h, cd::kHookSize, cd::EncodeHook), golden);
  TLdsHook back;
  cd::DecodeHook(golden.data(), back);
  EXPECT_EQ(back, h);
}

TEST(CdLayout, PhotometryWithTuples) {
  TLdsFotom f;
  f.Index = 1;
  f.Name = "P";
  f.DefaultFile = "A.LDT";
  f.CurrentFile = "B";
  f.Resolved = 1;
  f.Description = "d";
  f.TDescription = -1;
  f.AttribNames[0] = "L";
  // First and last elements fix the stride of the arrays: names take 21 bytes each, so the tenth
  // is at 133 + 9 x 21 = 322, and the tenth index is at 343 + 9 x 4 = 379.
  f.AttribNames[9] = "Z";
  f.AttribIndexes[0] = 5;
  f.AttribIndexes[9] = 6;
  f.AttribCount = 2;
  f.Tuples[0].Codes[0] = 1;
  f.Tuples[0].Codes[9] = -1;
  f.Tuples[0].FileName = "T";
  f.Tuples[0].Factor1 = 1.0;
  f.Tuples[0].Factor2 = 0.5;
  f.Tuples[0].Factor3 = -1.0;
  // A tuple takes 77 bytes: ten 4-byte codes, a 13-byte file name and three doubles. Tuple 499
  // starts at 387 + 499 x 77 = 38810, and its name follows the 40 bytes of codes at 38850.
  f.Tuples[499].FileName = "U";
  // The count follows the last tuple at 387 + 500 x 77 = 38887; 500 is 0x1F4, stored as F4 01 00
  // 00.
  f.TupleCount = 500;
  f.HookBound = 1;
  const auto golden =
      Golden(cd::kFotomSize, {{0, "01 00 00 00"},  {4, "01 50"},       {25, "05 41 2E 4C 44 54"}, {38, "01 42"},
                              {51, "01"},          {52, "01 64"},      {129, kMinusOneInt},       {133, "01 4C"},
                              {322, "01 5A"},      {343, "05 00 00 00"}, {379, "06 00 00 00"},    {383, "02 00 00 00"},
                              {387, "01 00 00 00"}, {423, kMinusOneInt}, {427, "01 54"},          {440, kOne},
                              {448, kHalf},        {456, kMinusOne},   {38850, "01 55"},          {38887, "F4 01 00 00"},
                              {38891, "01"}});
  EXPECT_EQ(Encoded(f, cd::kFotomSize, cd::EncodeFotom), golden);
  TLdsFotom back;
  cd::DecodeFotom(golden.data(), back);
  EXPECT_EQ(back, f);
}

TEST(CdLayout, Attribute) {
  TLdsAttrib a;
  a.Index = 3;
  a.Name = "A";
  a.Description = "D";
  a.Query = "Q";
  a.Priority = -1;
  a.TDescription = 8;
  a.Kind = 7;
  a.ListinoKind = 2;
  a.ColorName = "C";
  a.ColorAttrib = 4;
  a.ParentAttrib = -1;
  // Default and CurrentValue each span 256 bytes, a length byte and up to 255 characters, so they
  // start at 218 and 474, and FirstValue follows at 730.
  a.Default = "X";
  a.CurrentValue = "Y";
  a.FirstValue = 17;
  a.ValueCount = 2;
  a.HasConstraints = 1;
  a.CondBlock = 1;
  a.Position.z = 3.0;
  // A 4-byte float directly after three doubles: Position starts at 743, its z is at 759 and this
  // field at 767. Written as a double it would run over Flags at 771.
  a.PositionW = 0.5F;
  a.Flags = 1;
  a.NoQuery = 1;
  a.ColorValue = 15;
  a.PositionGiven = 1;
  a.OnlyIfName = "O";
  a.OnlyIfAttrib = 2;
  a.OnlyIfValues = "V W";
  a.HasOnlyIf = 1;
  a.Available = 1;
  a.MinValue = 1.0;
  a.MaxValue = 10.0;
  a.HookBound = 1;
  a.HasDisplayTexts = 1;
  a.CheckResult = 6;
  const auto golden =
      Golden(cd::kAttribSize, {{0, "03 00 00 00"},   {4, "01 41"},        {25, "01 44"},        {106, "01 51"},
                               {179, kMinusOneInt},  {183, "08 00 00 00"}, {187, "07"},         {188, "02"},
                               {189, "01 43"},       {210, "04 00 00 00"}, {214, kMinusOneInt}, {218, "01 58"},
                               {474, "01 59"},       {730, "11 00 00 00"}, {734, "02 00 00 00"}, {738, "01"},
                               {739, "01 00 00 00"}, {759, kThree},        {767, "00 00 00 3F"}, {771, "01 00 00 00"},
                               {775, "01"},          {776, "0F 00 00 00"}, {780, "01"},         {781, "01 4F"},
                               {802, "02 00 00 00"}, {806, "03 56 20 57"}, {1057, "01"},        {1058, "01"},
                               {1059, kOne},         {1067, kTen},         {1075, "01"},        {1076, "01"},
                               {1077, "06 00 00 00"}});
  EXPECT_EQ(Encoded(a, cd::kAttribSize, cd::EncodeAttrib), golden);
  TLdsAttrib back;
  cd::DecodeAttrib(golden.data(), back);
  EXPECT_EQ(back, a);
}

TEST(CdLayout, ValueTextsAreCp1252) {
  // In memory the text is two UTF-8 bytes. The stored length must count the converted text, so the
  // record holds 01 E9 and not a length of 2.
  const TLdsValue v{"0040", "\xC3\xA9", 1};  // the display text is "é", one CP1252 byte
  const auto golden = Golden(cd::kValueSize, {{0, "04 30 30 34 30"}, {256, "01 E9"}, {512, "01"}});
  EXPECT_EQ(Encoded(v, cd::kValueSize, cd::EncodeValue), golden);
  TLdsValue back;
  cd::DecodeValue(golden.data(), back);
  EXPECT_EQ(back, v);
}

TEST(CdLayout, ValueConditionBlock) {
  TLdsValueCondBlock b;
  b.Attrib = 3;
  b.EntryCount = 300;
  b.Entries[0] = {2, 1, "A"};
  // An entry takes 4 + 4 + 251 = 259 bytes, so the last of the 300 starts at 8 + 299 x 259 = 77449
  // and its text at 77457.
  b.Entries[299] = {5, -1, "Z"};
  const auto golden = Golden(cd::kCondBlockSize, {{0, "03 00 00 00"},
                                                  {4, "2C 01 00 00"},
                                                  {8, "02 00 00 00 01 00 00 00 01 41"},
                                                  {77449, "05 00 00 00"},
                                                  {77453, kMinusOneInt},
                                                  {77457, "01 5A"}});
  EXPECT_EQ(Encoded(b, cd::kCondBlockSize, cd::EncodeCondBlock), golden);
  TLdsValueCondBlock back;
  cd::DecodeCondBlock(golden.data(), back);
  EXPECT_EQ(back, b);
}

TEST(CdLayout, Insert) {
  TLdsInsert i;
  i.Index = 1;
  i.FileName = "P.DXF";
  i.Name = "I";
  i.Description = "d";
  i.TDescription = -1;
  i.Position.x = 10.0;
  i.Scale.y = 2.0;
  i.Rotations[0] = {2.0, 2, {1.0, 0, 0}};
  // A rotation takes 33 bytes: the angle as a double, one byte, then three doubles for the axis.
  // The third starts at 180 + 2 x 33 = 246, and its axis z is at 246 + 9 + 16 = 271.
  i.Rotations[2] = {-1.0, 1, {0, 0, 3.0}};
  i.RotationCount = 4;
  i.ColorName = "C";
  i.ColorAttrib = 5;
  i.CondSet = 1;
  i.CondCount = 2;
  i.CondLogic = 1;
  i.Listino = 1;
  i.DrawingIndex = 2;
  i.Flags = 3;
  i.Level = 9;
  i.Code = "1234";
  i.Lamp = "L";
  i.Color = "K";
  i.Holder1 = "H";
  i.Holder2 = 7;
  i.Holder3 = -1;
  i.Qty = 2.0;
  i.Dimension.y = 1.0;
  i.Center.z = -1.0;
  i.HookBound = 1;
  i.Active = 1;
  // Offset 317, between CondLogic at 316 and Listino at 318, is not listed, so it has to be
  // written as zero.
  const auto golden =
      Golden(cd::kInsertSize, {{0, "01 00 00 00"},  {4, "05 50 2E 44 58 46"}, {30, "01 49"},        {51, "01 64"},
                               {128, kMinusOneInt}, {132, kTen},             {164, kTwo},           {180, kTwo},
                               {188, "02"},         {189, kOne},             {246, kMinusOne},      {254, "01"},
                               {271, kThree},       {279, "04 00 00 00"},    {283, "01 43"},        {304, "05 00 00 00"},
                               {308, "01 00 00 00"}, {312, "02 00 00 00"},   {316, "01"},           {318, "01"},
                               {319, "02 00 00 00"}, {323, "03 00 00 00"},   {327, "09"},           {328, "04 31 32 33 34"},
                               {349, "01 4C"},      {370, "01 4B"},          {391, "01 48"},        {412, "07 00 00 00"},
                               {416, kMinusOneInt}, {420, kTwo},             {436, kOne},           {468, kMinusOne},
                               {476, "01"},         {477, "01"}});
  EXPECT_EQ(Encoded(i, cd::kInsertSize, cd::EncodeInsert), golden);
  TLdsInsert back;
  cd::DecodeInsert(golden.data(), back);
  EXPECT_EQ(back, i);
}

TEST(CdLayout, InsertConditionSet) {
  TLdsInsertCond c;
  c.Conds[0] = {3, "A B"};
  // The five conditions are 255 bytes apart, an integer and a 251-byte text, which puts the last
  // at 4 x 255 = 1020.
  c.Conds[4] = {-1, "N_A"};
  const auto golden = Golden(cd::kInsertCondSize,
                             {{0, "03 00 00 00 03 41 20 42"}, {1020, kMinusOneInt}, {1024, "03 4E 5F 41"}});
  EXPECT_EQ(Encoded(c, cd::kInsertCondSize, cd::EncodeInsertCond), golden);
  TLdsInsertCond back;
  cd::DecodeInsertCond(golden.data(), back);
  EXPECT_EQ(back, c);
}

TEST(CdLayout, GlobalAngle) {
  TLdsAngle a;
  a.Index = 2;
  a.Name = "AZ";
  a.Description = "d";
  a.Query = "q";
  a.TDescription = -1;
  a.Default = 10.0;
  a.RangeMin = -1.0;
  a.RangeMax = 1.0;
  a.MapMin = 0.5;
  a.MapMax = 2.0;
  a.Kind = 1;
  a.Targets[0] = 4;
  // Targets has 150 integers, so the last is at 128 + 149 x 4 = 724 and Actons begins right behind
  // it at 728.
  a.Targets[149] = 6;
  a.Actons[0] = {3.0, 2, {0, 1.0, 0}};
  // These elements take 33 bytes as well: the last starts at 728 + 149 x 33 = 5645, and Factors
  // follows at 5678 as one run of doubles, not interleaved with them.
  a.Actons[149] = {0.5, 1, {0, 0, 2.0}};
  a.Factors[0] = -1.0;
  a.Factors[149] = 2.0;
  a.ActonCount = 3;
  const auto golden =
      Golden(cd::kAngleSize, {{0, "02 00 00 00"}, {4, "02 41 5A"},   {25, "01 64"},       {56, "01 71"},
                              {83, kMinusOneInt}, {87, kTen},        {95, kMinusOne},     {103, kOne},
                              {111, kHalf},       {119, kTwo},       {127, "01"},         {128, "04 00 00 00"},
                              {724, "06 00 00 00"}, {728, kThree},   {736, "02"},         {745, kOne},
                              {5645, kHalf},      {5653, "01"},      {5670, kTwo},        {5678, kMinusOne},
                              {6870, kTwo},       {6878, "03 00 00 00"}});
  EXPECT_EQ(Encoded(a, cd::kAngleSize, cd::EncodeAngle), golden);
  TLdsAngle back;
  cd::DecodeAngle(golden.data(), back);
  EXPECT_EQ(back, a);
}

TEST(CdLayout, DrawingPrimitives) {
  TLdsDrawing d;
  d.PrimitiveCount = 6;
  d.Primitives[0] = {1, 2, {1, 2, 3}, {4, 0, 0}, {0, 0, 9}};
  // Primitives are 65 bytes apart from offset 8, so the sixth starts at 8 + 5 x 65 = 333. The
  // listed fields take the first 41 bytes, with coordinates as 4-byte integers; the other 24 must
  // be zero here.
  d.Primitives[5] = {3, -1, {7, 0, 0}, {0, 8, 0}, {5, 0, 0}};
  const auto golden = Golden(cd::kDrawingSize, {{0, "06 00 00 00"},
                                                {8, "01 02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00"},
                                                {25, "04 00 00 00"},
                                                {45, "09 00 00 00"},
                                                {333, "03"},
                                                {334, kMinusOneInt},
                                                {338, "07 00 00 00"},
                                                {354, "08 00 00 00"},
                                                {362, "05 00 00 00"}});
  EXPECT_EQ(Encoded(d, cd::kDrawingSize, cd::EncodeDrawing), golden);
  TLdsDrawing back;
  cd::DecodeDrawing(golden.data(), back);
  EXPECT_EQ(back, d);
}

TEST(CdLayout, TextsAreCutOnWriteAndLengthBytesClampedOnRead) {
  TLdsAttrib a;
  a.Name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 characters into a text of 20
  std::vector<std::uint8_t> bytes(cd::kAttribSize);
  cd::EncodeAttrib(a, bytes.data());
  // The length byte records the shortened length, 20, not the 26 of the source text. The
  // characters fill 5 to 24, so 'T', the twentieth letter, is the last one stored.
  EXPECT_EQ(bytes[4], 20);
  EXPECT_EQ(bytes[24], 'T');
  EXPECT_EQ(bytes[25], 0);  // the next field (Description) is untouched

  // Without the clamp the reader would take 255 bytes and pull the following fields into the name.
  // The 20 stored characters come back instead.
  bytes[4] = 0xFF;  // a length beyond the capacity reads as the capacity
  TLdsAttrib back;
  cd::DecodeAttrib(bytes.data(), back);
  EXPECT_EQ(back.Name, "ABCDEFGHIJKLMNOPQRST");
}

}  // namespace
}  // namespace zo
