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
  // A single-precision float (PostgreSQL's REAL): a value given to it is
  // rounded to a float, as the server's "=" rounds a bound value, and held
  // as the double of that float's shortest decimal, as the driver reads it.
  Single,
  Currency,
  FMTBcd,  // an exact decimal, held as its decimal text
  Date,
  Time,
  DateTime,
  Bytes,
  Blob,
  Memo,
  WideMemo,
  // Columns SQLite types by value rather than by column: each value is held
  // of the kind the server stored it as. Variant: a column declared without
  // a type, which takes every value as given; NumericVariant: a column of
  // numeric affinity, which takes a text that reads as a number as that
  // number and holds other texts and bytes as they are.
  Variant,
  NumericVariant,
};

// The kind of TVariant a field of this type holds; Null for the types whose
// values keep a kind of their own.
TVarType StorageTypeOf(TFieldType type);
bool HoldsValuesOfAnyKind(TFieldType type);
// A value as a field of the type holds it: converted to the field's kind, or
// of its own kind where the field keeps that (Booleans as 1 and 0, date-times
// as their text, as SQLite stores them).
TVariant HeldAs(TVariant value, TFieldType type);
// A value as a field of the type compares with it: as it holds it, except
// that a number (or a text reading as one) given to a field of integers
// that no integer equals stays a real, so that it meets the rows the
// server's "=" and ordering meet rather than those of its rounded value.
TVariant ComparedAs(TVariant value, TFieldType type);
// Blob and memo types: contents fetched and copied whole.
bool IsBlobFieldType(TFieldType type);
// String and wide-string fields.
bool IsStringFieldType(TFieldType type);
const char* FieldTypeName(TFieldType type);

}  // namespace zo
