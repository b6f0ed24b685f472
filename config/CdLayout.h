#pragma once
// The byte layout of the compiled descriptor (.cd): record sizes and the
// codec of every record, little-endian, field by field. Encoding fills the
// whole record: bytes no field covers (spare areas, run-time areas, the
// characters after a text's length) are written as zero, so equal tables
// give equal files. Decoding clamps a text length byte above the field's
// capacity to that capacity; it never reads outside the record.

#include <cstddef>
#include <cstdint>

#include "config/LdsRecords.h"

namespace zo::cd {

inline constexpr std::size_t kCountsSize = 40;
inline constexpr std::size_t kHeaderSize = 3599;
inline constexpr std::size_t kSourceSize = 260;
inline constexpr std::size_t kHookSize = 403;
inline constexpr std::size_t kFotomSize = 38892;
inline constexpr std::size_t kTupleSize = 77;
inline constexpr std::size_t kAttribSize = 1181;
inline constexpr std::size_t kValueSize = 513;
inline constexpr std::size_t kCondBlockSize = 77708;
inline constexpr std::size_t kCondEntrySize = 259;
inline constexpr std::size_t kInsertSize = 498;
inline constexpr std::size_t kRotationSize = 33;
inline constexpr std::size_t kInsertCondSize = 1275;
inline constexpr std::size_t kAngleSize = 6882;
inline constexpr std::size_t kDrawingSize = 424;
inline constexpr std::size_t kPrimitiveSize = 65;
// The attribute state record of the size report (never stored).
inline constexpr std::size_t kAttribStateSize = 1021;

void EncodeCounts(const TLdsCounts& counts, std::uint8_t* out);
TLdsCounts DecodeCounts(const std::uint8_t* in);

void EncodeHeader(const TLdsHeader& header, std::uint8_t* out);
TLdsHeader DecodeHeader(const std::uint8_t* in);
void EncodeSource(const TLdsSource& source, std::uint8_t* out);
void DecodeSource(const std::uint8_t* in, TLdsSource& source);
void EncodeHook(const TLdsHook& hook, std::uint8_t* out);
void DecodeHook(const std::uint8_t* in, TLdsHook& hook);
void EncodeFotom(const TLdsFotom& fotom, std::uint8_t* out);
void DecodeFotom(const std::uint8_t* in, TLdsFotom& fotom);
void EncodeAttrib(const TLdsAttrib& attrib, std::uint8_t* out);
void DecodeAttrib(const std::uint8_t* in, TLdsAttrib& attrib);
void EncodeValue(const TLdsValue& value, std::uint8_t* out);
void DecodeValue(const std::uint8_t* in, TLdsValue& value);
void EncodeCondBlock(const TLdsValueCondBlock& block, std::uint8_t* out);
void DecodeCondBlock(const std::uint8_t* in, TLdsValueCondBlock& block);
void EncodeInsert(const TLdsInsert& insert, std::uint8_t* out);
void DecodeInsert(const std::uint8_t* in, TLdsInsert& insert);
void EncodeInsertCond(const TLdsInsertCond& cond, std::uint8_t* out);
void DecodeInsertCond(const std::uint8_t* in, TLdsInsertCond& cond);
void EncodeAngle(const TLdsAngle& angle, std::uint8_t* out);
void DecodeAngle(const std::uint8_t* in, TLdsAngle& angle);
void EncodeDrawing(const TLdsDrawing& drawing, std::uint8_t* out);
void DecodeDrawing(const std::uint8_t* in, TLdsDrawing& drawing);

}  // namespace zo::cd
