#pragma once
// Availability of attributes and the value conditions that allow or forbid
// a value given the values of other attributes; the storage of those
// conditions; and the forcing of other attributes so that a chosen value
// becomes allowed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

// Results of CheckValueConstraints.
inline constexpr std::int32_t kValueAllowed = 0;
inline constexpr std::int32_t kValueUnknown = 1;
inline constexpr std::int32_t kValueForbidden = 3;

// Results of ApplyValueConstraints.
inline constexpr std::int32_t kConstraintApplied = 0;
inline constexpr std::int32_t kConstraintNotApplied = 1;
inline constexpr std::int32_t kConstraintChoiceHolds = 2;

// The groups and the ON_ATTRIB_ONLYIF rule of attribute a, given the value:
// true when they decided, the verdict in `available`. A group decides when
// an enclosing group start is unavailable; the walk up the groups stops
// after 350 steps, so a cycle of parents cannot hang it.
[[nodiscard]] bool RunAttribOnlyIfHook(TConfigEngine& engine, int a, std::string_view value, bool& available);

// Availability of attribute a, stored in its Available; false, nothing
// stored, for an attribute not in use.
bool IsAttribAvailable(TConfigEngine& engine, int a);

// The value of attribute n that conditions are judged by; none when the
// attribute has no value to judge (no condition on it then holds).
using TAttribValueOf = std::function<std::optional<std::string>(int n)>;

// IsAttribAvailable with the ONLYIF conditions judged by other values than
// the current ones (those of a snapshot, say); groups and rules still see
// the current value of a.
bool IsAttribAvailableBy(TConfigEngine& engine, int a, const TAttribValueOf& valueOf);

// Adds a condition on value v of attribute a; false when a's block is full
// or no block is left.
[[nodiscard]] bool AddValueCondition(TLdsTables& tables, std::int32_t v, int a, std::int32_t condAttrib,
                                     std::string_view values);

// The next condition of a's block on value v at or after position p (from 1
// when p is negative; p 0 raises ELdsRangeError); p becomes its position.
[[nodiscard]] bool GetValueCondition(const TLdsTables& tables, std::int32_t v, int a, int& p, std::string& values,
                                     std::int32_t& condAttrib);

// Whether the value (cut to 20 characters) is allowed now: kValueAllowed,
// kValueUnknown (not one of a's values; logged) or kValueForbidden.
std::int32_t CheckValueConstraints(TConfigEngine& engine, int a, std::string_view value, std::int32_t& valueNumber,
                                   std::int32_t& condAttrib);

// Makes the value of a allowed by forcing the attributes its conditions
// name, applies it and re-evaluates. kConstraintChoiceHolds when attribute b
// still holds q afterwards. A set of conditions that would force an
// attribute again to a value it is already being forced to (a cycle), or
// that keeps forcing values beyond any real descriptor's need, answers
// kConstraintNotApplied.
std::int32_t ApplyValueConstraints(TConfigEngine& engine, int a, std::string_view value, std::int32_t& valueNumber,
                                   std::string_view q, int b, std::int32_t& condAttrib);

// The value a condition text asks for: "NESSUNO", "NESSUNA" or "N_A" when
// the text holds it (an empty text asks for "NESSUNO"), else its first code
// cut to four characters.
std::string WantedValue(std::string_view text);

}  // namespace zo
