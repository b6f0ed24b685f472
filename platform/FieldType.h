#pragma once
// Field types of data sets, with the value kind each one holds in memory.

#include "platform/Variant.h"

namespace zo {

enum class TFieldType {
  Unknown,
  String,
  WideString,
  Smallint,
  Integer,
  Word,
  Largeint,
  AutoInc,
  Boolean,
  Float,
  Currency,
  FMTBcd,  // an exact decimal, held as its decimal text
  Date,
  Time,
  DateTime,
  Bytes,
  Blob,
  Memo,
  WideMemo,
};

// The kind of TVariant a field of this type holds.
TVarType StorageTypeOf(TFieldType type);
// Blob and memo types: contents fetched and copied whole.
bool IsBlobFieldType(TFieldType type);
// String and wide-string fields.
bool IsStringFieldType(TFieldType type);
const char* FieldTypeName(TFieldType type);

}  // namespace zo
