/*
 * Maps each field type to the kind of value it keeps in memory and converts values accordingly.
 * HeldAs gives what a field stores; ComparedAs gives the form a value takes when matched against
 * stored ones, and differs from HeldAs only for numbers that an integer field cannot hold exactly.
 * Both rest on StorageTypeOf, where Null marks the types whose values keep their own kind.
 */
#include "platform/FieldType.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/NumberFormat.h"

namespace zo {
namespace {

// The float nearest the double, as the double its shortest decimal reads as
// (0.1f as 0.1); NaN and the infinities as they are. A number beyond the
// floats, or too small for one but not 0, is no value of the field, as the
// server refuses it.
double RoundedToSingle(double value) {
  if (!std::isfinite(value)) return value;
  // The range is tested before the cast, since converting a double beyond the floats is undefined
  // behaviour. A zero coming from a non-zero value, such as 1e-60, is an underflow and is refused
  // as well.
  const bool beyond = std::fabs(value) > std::numeric_limits<float>::max();
  const float single = beyond ? 0.0f : static_cast<float>(value);
  if (beyond || (single == 0.0f && value != 0.0))
    throw EVariantError("Value out of the range of a float: " + FormatShortest(value));
  char text[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same float.
  // Reading them as a double gives 0.1, where widening the float directly would give about
  // 0.100000001.
  const auto written = std::to_chars(text, text + sizeof text, single);
  double held = single;
  std::from_chars(text, written.ptr, held);
  return held;
}

// Whether the double is a whole number an int64 holds exactly.
bool IsWholeInt64(double value) {
  // 2^63 is one more than the largest int64, so the upper bound is exclusive while -2^63 is
  // included. NaN fails the comparison with its own truncation, and the infinities fail the range.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  return std::trunc(value) == value && value >= -kTwoTo63 && value < kTwoTo63;
}

}  // namespace

TVarType StorageTypeOf(TFieldType type) {
  switch (type) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::Largeint:
    case TFieldType::AutoInc: return TVarType::Integer;
    case TFieldType::Boolean: return TVarType::Boolean;
    case TFieldType::Float:
    case TFieldType::Single:
    case TFieldType::Currency: return TVarType::Float;
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime: return TVarType::DateTime;
    case TFieldType::Bytes:
    case TFieldType::Blob: return TVarType::Blob;
    case TFieldType::Unknown:
    case TFieldType::FMTBcd:
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
    case TFieldType::WideMemo: return TVarType::String;
    case TFieldType::Variant:
    case TFieldType::NumericVariant: return TVarType::Null;
  }
  // The switch covers every enumerator, so this is reached only by a number cast to the
  // enumeration from outside it.
  return TVarType::String;
}

bool HoldsValuesOfAnyKind(TFieldType type) {
  return type == TFieldType::Variant || type == TFieldType::NumericVariant;
}

TVariant HeldAs(TVariant value, TFieldType type) {
  // Null stays Null for every type, so the conversions below only meet real values.
  if (value.IsNull()) return value;
  if (!HoldsValuesOfAnyKind(type)) {
    const TVarType storage = StorageTypeOf(type);
    // This comes before the shortcut for matching kinds: a value that is already a Float still has
    // to be rounded to single precision.
    if (type == TFieldType::Single) return RoundedToSingle(value.ConvertedTo(storage).Float());
    return value.Type() == storage ? value : value.ConvertedTo(storage);
  }
  switch (value.Type()) {
    case TVarType::Boolean: return std::int64_t{value.AsBoolean() ? 1 : 0};
    case TVarType::DateTime: return value.AsString();
    case TVarType::String:
      if (type == TFieldType::NumericVariant) {
        if (std::optional<TVariant> number = SqliteNumberOf(value.String())) return *std::move(number);
      }
      return value;
    default: return value;
  }
}

TVariant ComparedAs(TVariant value, TFieldType type) {
  if (StorageTypeOf(type) == TVarType::Integer) {
    std::optional<TVariant> number;
    if (value.Type() == TVarType::Float) number = value;
    if (value.Type() == TVarType::String) number = SqliteNumberOf(value.String());
    // Against an Integer field, 2.5 or "2.5" stays 2.5 and equals no stored row, where a rounded
    // value could match one. 3.0 passes IsWholeInt64 and goes on to HeldAs, which makes it the
    // integer 3.
    if (number && number->Type() == TVarType::Float && !IsWholeInt64(number->Float())) return *std::move(number);
  }
  return HeldAs(std::move(value), type);
}

// This grouping differs from StorageTypeOf: Bytes is held as a Blob but is not counted here, while
// the memo types are counted although they hold strings.
bool IsBlobFieldType(TFieldType type) {
  return type == TFieldType::Blob || type == TFieldType::Memo || type == TFieldType::WideMemo;
}

bool IsStringFieldType(TFieldType type) {
  return type == TFieldType::String || type == TFieldType::WideString;
}

// The results are string literals: they stay valid for the whole run and are not to be freed.
const char* FieldTypeName(TFieldType type) {
  switch (type) {
    case TFieldType::Unknown: return "Unknown";
    case TFieldType::String: return "String";
    case TFieldType::WideString: return "WideString";
    case TFieldType::Smallint: return "Smallint";
    case TFieldType::Integer: return "Integer";
    case TFieldType::Word: return "Word";
    case TFieldType::Largeint: return "Largeint";
    case TFieldType::AutoInc: return "AutoInc";
    case TFieldType::Boolean: return "Boolean";
    case TFieldType::Float: return "Float";
    case TFieldType::Single: return "Single";
    case TFieldType::Currency: return "Currency";
    case TFieldType::FMTBcd: return "FMTBcd";
    case TFieldType::Date: return "Date";
    case TFieldType::Time: return "Time";
    case TFieldType::DateTime: return "DateTime";
    case TFieldType::Bytes: return "Bytes";
    case TFieldType::Blob: return "Blob";
    case TFieldType::Memo: return "Memo";
    case TFieldType::WideMemo: return "WideMemo";
    case TFieldType::Variant: return "Variant";
    case TFieldType::NumericVariant: return "NumericVariant";
  }
  return "Unknown";
}

}  // namespace zo
