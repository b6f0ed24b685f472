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

// A real within 1e-8 of a whole number below 2147483647 in magnitude is that
// integer; none for any other.
inline std::optional<std::int32_t> WholeInteger(double value) {
  if (std::fabs(value - std::trunc(value)) < 1e-8 && std::fabs(value) < 2147483647.0)
    return static_cast<std::int32_t>(std::nearbyint(value));
  return std::nullopt;
}

}  // namespace zo
