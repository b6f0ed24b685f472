#pragma once
// A dynamic value: what a field of a data set, a key value or a bound SQL
// parameter holds. Conversions between the kinds follow what the stored
// data expects (texts read with "." as decimal point) and throw
// EVariantError when a value cannot be read as the kind asked for.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/DateTime.h"
#include "platform/TextCompare.h"

namespace zo {

using TBlob = std::vector<std::uint8_t>;

enum class TVarType { Null, Boolean, Integer, Float, String, DateTime, Blob };

class EVariantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TVariant {
 public:
  TVariant() = default;
  TVariant(bool value) : value_(value) {}
  TVariant(int value) : value_(std::int64_t{value}) {}
  TVariant(std::int64_t value) : value_(value) {}
  TVariant(double value) : value_(value) {}
  TVariant(std::string value) : value_(std::move(value)) {}
  TVariant(std::string_view value) : value_(std::string(value)) {}
  TVariant(const char* value) : value_(std::string(value)) {}
  TVariant(TDateTime value) : value_(value) {}
  TVariant(TBlob value) : value_(std::move(value)) {}

  TVarType Type() const { return static_cast<TVarType>(value_.index()); }
  bool IsNull() const { return Type() == TVarType::Null; }
  // "Null", "Boolean", "Integer", "Float", "String", "DateTime" or "Blob".
  const char* TypeName() const;

  bool AsBoolean() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  // Null gives "", booleans "True"/"False", numbers with "." as decimal
  // point, date-times in ISO form, blobs their bytes.
  std::string AsString() const;
  TDateTime AsDateTime() const;
  TBlob AsBlob() const;

  // The value converted to the given kind; Null stays Null. A double becomes
  // the shortest text that reads back as it, not the display text of
  // AsString.
  TVariant ConvertedTo(TVarType type) const;

  // Direct access to a value known to be of the kind (no conversion).
  const std::string& String() const { return std::get<std::string>(value_); }
  std::int64_t Integer() const { return std::get<std::int64_t>(value_); }
  double Float() const { return std::get<double>(value_); }
  const TBlob& Blob() const { return std::get<TBlob>(value_); }

  // Values of one kind and value; a NaN equals a NaN, as a value read twice
  // equals itself.
  friend bool operator==(const TVariant& a, const TVariant& b);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, TDateTime, TBlob> value_;
};

const char* VarTypeName(TVarType type);

// Negative, zero or positive as a sorts before, equal to or after b. NaN
// equals NaN only and sorts after every number, infinity included, as the
// servers that store it compare and order it.
int CompareReals(double a, double b);
// Date-times by their days, then the microseconds after the millisecond;
// those of different UTC offsets (or one without) as the instants they name.
int CompareDateTimes(TDateTime a, TDateTime b);

// Values as SQLite orders them whatever their kinds: Null first, then the
// numbers by value (an integer and a real exactly), then the texts by the
// rule, then the bytes.
int CompareByStorageClass(const TVariant& a, const TVariant& b, const TTextRule& textRule);

// The number SQLite's numeric affinity makes of a text: blanks around it
// allowed, an integer where it reads as one of 64 bits or as a real of a
// whole value that fits, else a real; nullopt for a text that reads as no
// number ("1x", "0x10", ".") or as one beyond the doubles.
std::optional<TVariant> SqliteNumberOf(std::string_view text);

}  // namespace zo
