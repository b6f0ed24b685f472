/*
 * Converts variants between their types and orders them. The As methods switch on the held type
 * and either return a value or end in ThrowConversion, and ConvertedTo picks among them by target
 * type. CompareByStorageClass ranks the types first and compares values only within a rank,
 * leaving texts to CompareText and mixed integers and reals to an exact comparison. SqliteNumberOf
 * reads a text as a number by a stricter grammar of its own and returns nothing, rather than
 * throwing, when the text is not one.
 */
#include "platform/Variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/FilePath.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Being noreturn, it can stand as the last statement of the As methods, which then need no return
// value for the types they refuse.
[[noreturn]] void ThrowConversion(const TVariant& value, TVarType target) {
  throw EVariantError("Could not convert variant of type (" + std::string(value.TypeName()) +
                      ") into type (" + VarTypeName(target) + ")");
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Succeeds only if the whole trimmed text is a number within int64. On failure value may still
// have been written ("12ab" leaves 12), so callers must look at the result first. The plus is
// removed because from_chars does not accept one.
bool ParseInteger(std::string_view text, std::int64_t& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Follows the same rules as ParseInteger. from_chars also reads "inf" and "nan", so a caller that
// needs a finite number has to check for it.
bool ParseFloat(std::string_view text, double& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const char* VarTypeName(TVarType type) {
  switch (type) {
    case TVarType::Null: return "Null";
    case TVarType::Boolean: return "Boolean";
    case TVarType::Integer: return "Integer";
    case TVarType::Float: return "Float";
    case TVarType::String: return "String";
    case TVarType::DateTime: return "DateTime";
    case TVarType::Blob: return "Blob";
  }
  return "Unknown";
}

int CompareReals(double a, double b) {
  // NaN sorts after every other number and equals another NaN, which keeps the order total; a
  // plain < would make NaN look equal to everything.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) - std::isnan(b);
  return a < b ? -1 : a > b ? 1 : 0;
}

int CompareDateTimes(TDateTime a, TDateTime b) {
  // Days and microseconds can be compared directly only when both values have the same offset, or
  // both have none.
  if (a.utcOffset != b.utcOffset) return CompareInstants(a, b);
  const int days = CompareReals(a.days, b.days);
  return days != 0 ? days : a.microsecond < b.microsecond ? -1 : a.microsecond > b.microsecond ? 1 : 0;
}

namespace {

// Gives the order of the classes: Null, then numbers (with Boolean and DateTime among them), then
// String, then Blob.
int StorageClassRank(TVarType type) {
  switch (type) {
    case TVarType::Null: return 0;
    case TVarType::String: return 2;
    case TVarType::Blob: return 3;
    default: return 1;
  }
}

// Compares without turning the integer into a double, which would round it above 2^53:
// 9007199254740993 would then equal 9007199254740992.0, while here it sorts after it.
int CompareIntegerWithReal(std::int64_t integer, double real) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(real)) return -1;
  // The bounds differ because -2^63 is itself an int64 and 2^63 is not. Past these checks the cast
  // below cannot overflow.
  if (real < -kTwoTo63) return 1;
  if (real >= kTwoTo63) return -1;
  const double whole = std::trunc(real);
  const auto wholeInteger = static_cast<std::int64_t>(whole);
  if (integer != wholeInteger) return integer < wholeInteger ? -1 : 1;
  // The whole parts are equal, so the fraction decides: 3 against 3.5 gives -1, and -3 against
  // -3.5 gives 1.
  return whole < real ? -1 : whole > real ? 1 : 0;
}

}  // namespace

int CompareByStorageClass(const TVariant& a, const TVariant& b, const TTextRule& textRule) {
  const int rankA = StorageClassRank(a.Type()), rankB = StorageClassRank(b.Type());
  // Values of different classes are never converted to each other: the Integer 5 sorts before the
  // String '3'.
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  switch (rankA) {
    case 0: return 0;
    case 2: return CompareText(a.String(), b.String(), textRule);
    case 3: return a.Blob() < b.Blob() ? -1 : b.Blob() < a.Blob() ? 1 : 0;
    default: break;
  }
  if (a.Type() == TVarType::Integer && b.Type() == TVarType::Integer)
    return a.Integer() < b.Integer() ? -1 : a.Integer() > b.Integer() ? 1 : 0;
  if (a.Type() == TVarType::Integer && b.Type() == TVarType::Float) return CompareIntegerWithReal(a.Integer(), b.Float());
  // The operands are swapped to reuse the same function, so its sign is turned round.
  if (a.Type() == TVarType::Float && b.Type() == TVarType::Integer) return -CompareIntegerWithReal(b.Integer(), a.Float());
  return CompareReals(a.AsFloat(), b.AsFloat());
}

std::optional<TVariant> SqliteNumberOf(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // The scan checks the grammar before from_chars runs: an optional minus, digits with at most one
  // point, then an optional exponent. The variable digits counts those on both sides of the point,
  // so ".5" and "5." pass while "." and "-" do not.
  std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0, digits = 0;
  bool whole = true;
  for (; at < text.size() && digit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    whole = false;
    for (++at; at < text.size() && digit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    whole = false;
    if (++at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent = at;
    while (at < text.size() && digit(text[at])) ++at;
    // An exponent mark must be followed by at least one digit, so "1e" and "1e+" are no numbers.
    if (at == exponent) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const char* const end = text.data() + text.size();
  // A whole number too large for int64 fails here and is read as a double below.
  if (std::int64_t integer = 0; whole && std::from_chars(text.data(), end, integer).ec == std::errc())
    return TVariant(integer);
  double real = 0;
  // from_chars leaves real untouched when the result is out of range, so the text itself has to
  // tell whether it was too large or too small.
  if (std::from_chars(text.data(), end, real).ec == std::errc::result_out_of_range) {
    // Beyond the doubles: infinite above them, zero below, as SQLite reads it.
    const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    const std::size_t first = text.find_first_of("123456789"), point = std::min(text.find('.'), exponentAt);
    long exponent = 0;
    if (exponentAt < text.size()) {
      std::string_view digits = text.substr(exponentAt + 1);
      if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
      std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    // Places the first nonzero digit relative to the decimal point and adds the exponent. For
    // "1e400" first is 0 and point is 1, so the magnitude is 401 and the result infinite; for
    // "0.001e-400" it is -400 - 3 = -403 and the result zero.
    const long magnitude = exponent + (first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point));
    real = magnitude > 0 ? (text.front() == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
  }
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // A real with no fraction that fits int64 comes back as an Integer: "1e3" gives 1000, while
  // "2.5" stays a Float. Infinity equals its own trunc but fails the range check.
  if (real == std::trunc(real) && real >= -kTwoTo63 && real < kTwoTo63)
    return TVariant(static_cast<std::int64_t>(real));
  return TVariant(real);
}

bool operator==(const TVariant& a, const TVariant& b) {
  // Through CompareReals two NaN values are equal. Other pairs must hold the same type to be
  // equal, so Integer 1 differs from Float 1.0.
  if (a.Type() == TVarType::Float && b.Type() == TVarType::Float) return CompareReals(a.Float(), b.Float()) == 0;
  return a.value_ == b.value_;
}

const char* TVariant::TypeName() const { return VarTypeName(Type()); }

bool TVariant::AsBoolean() const {
  switch (Type()) {
    case TVarType::Boolean: return std::get<bool>(value_);
    case TVarType::Integer: return Integer() != 0;
    case TVarType::Float: return Float() != 0;
    case TVarType::String: {
      const std::string_view text = Trimmed(String());
      // The words are tried first, in any letter case; other text must read as a number, and "yes"
      // throws.
      if (EqualsIgnoringCase(text, "true")) return true;
      if (EqualsIgnoringCase(text, "false")) return false;
      double number = 0;
      if (ParseFloat(text, number)) return number != 0;
      break;
    }
    default: break;
  }
  ThrowConversion(*this, TVarType::Boolean);
}

std::int64_t TVariant::AsInteger() const {
  switch (Type()) {
    // True becomes -1, not 1, here and in AsFloat.
    case TVarType::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case TVarType::Integer: return Integer();
    case TVarType::Float:
      if (std::isfinite(Float())) return RoundHalfEven(Float());
      break;
    case TVarType::String: {
      std::int64_t number = 0;
      // Integer text is tried first because a detour through a double would lose digits beyond
      // 2^53. Only text such as "2.5" or "1e3" goes on to be rounded.
      if (ParseInteger(String(), number)) return number;
      double real = 0;
      if (ParseFloat(String(), real) && std::isfinite(real)) return RoundHalfEven(real);
      break;
    }
    case TVarType::DateTime: return RoundHalfEven(std::get<TDateTime>(value_).days);
    default: break;
  }
  ThrowConversion(*this, TVarType::Integer);
}

double TVariant::AsFloat() const {
  switch (Type()) {
    case TVarType::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case TVarType::Integer: return static_cast<double>(Integer());
    case TVarType::Float: return Float();
    case TVarType::String: {
      double number = 0;
      if (ParseFloat(String(), number)) return number;
      break;
    }
    // Only the days are kept; the microsecond and the UTC offset are dropped.
    case TVarType::DateTime: return std::get<TDateTime>(value_).days;
    default: break;
  }
  ThrowConversion(*this, TVarType::Float);
}

std::string TVariant::AsString() const {
  switch (Type()) {
    // Null gives an empty text here and an empty blob in AsBlob, whereas the other As methods
    // throw for it.
    case TVarType::Null: return {};
    case TVarType::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case TVarType::Integer: return std::to_string(Integer());
    case TVarType::Float: return FormatGeneral(Float());
    case TVarType::String: return String();
    case TVarType::DateTime: return FormatIsoDateTime(std::get<TDateTime>(value_));
    case TVarType::Blob: {
      const TBlob& blob = std::get<TBlob>(value_);
      return std::string(blob.begin(), blob.end());
    }
  }
  return {};
}

TDateTime TVariant::AsDateTime() const {
  switch (Type()) {
    case TVarType::DateTime: return std::get<TDateTime>(value_);
    case TVarType::Integer:
    // A number is taken as a count of days, the reverse of what AsFloat returns for a DateTime.
    case TVarType::Float: return TDateTime{AsFloat()};
    case TVarType::String:
      if (auto parsed = ParseIsoDateTime(Trimmed(String()))) return *parsed;
      break;
    default: break;
  }
  ThrowConversion(*this, TVarType::DateTime);
}

TBlob TVariant::AsBlob() const {
  switch (Type()) {
    case TVarType::Blob: return std::get<TBlob>(value_);
    case TVarType::String: return TBlob(String().begin(), String().end());
    case TVarType::Null: return {};
    default: break;
  }
  ThrowConversion(*this, TVarType::Blob);
}

TVariant TVariant::ConvertedTo(TVarType type) const {
  // Null stays Null whatever the target, so a Null never reaches the As methods from here and
  // cannot turn into an empty text or blob.
  if (IsNull() || type == Type()) return *this;
  switch (type) {
    case TVarType::Null: return {};
    case TVarType::Boolean: return AsBoolean();
    case TVarType::Integer: return AsInteger();
    case TVarType::Float: return AsFloat();
    // A double held as text keeps every digit it needs to read back.
    case TVarType::String: return Type() == TVarType::Float ? FormatShortest(Float()) : AsString();
    case TVarType::DateTime: return AsDateTime();
    case TVarType::Blob: return AsBlob();
  }
  return *this;
}

}  // namespace zo
