#pragma once
// The integer rules of the arithmetic built-ins, shared by the interpreter
// and by compiled functions so that both answer alike.

#include <cmath>
#include <cstdint>
#include <optional>

namespace zo {

inline bool AddOverflows(std::int32_t a, std::int32_t b, std::int32_t* sum) { return __builtin_add_overflow(a, b, sum); }

inline bool SubtractOverflows(std::int32_t a, std::int32_t b, std::int32_t* difference) {
  return __builtin_sub_overflow(a, b, difference);
}

// A real below 2147483647 in magnitude whose part after the point is below
// 1e-8 (a whole number or just beyond one, away from zero) is that integer;
// none for any other. Within that range a conversion truncates, so no
// library call is needed: every arithmetic result of a real comes here.
inline std::optional<std::int32_t> WholeInteger(double value) {
  if (!(std::fabs(value) < 2147483647.0)) return std::nullopt;
  const auto truncated = static_cast<std::int32_t>(value);
  if (!(std::fabs(value - truncated) < 1e-8)) return std::nullopt;
  return truncated;
}

}  // namespace zo
