// The LVMH_* built-ins: each checks its count (raised), then inside its
// guard checks the types (a warning and nil), computes one function in
// long double and returns a new cell. A failed computation (domain error,
// division by zero, overflow) gives nil without a warning; the infinities
// that some inverse functions define are results.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvListBuilder.h"

namespace zo::conf_builtins {
namespace {

using namespace conf_args;
using Real = long double;
using TMathResult = std::optional<Real>;

constexpr Real kPi = std::numbers::pi_v<Real>;
constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

// Near-equality of extended numbers: a relative tolerance of 1e-16 that
// never falls below 1e-16 itself.
bool NearlyEqual(Real a, Real b) {
  // The smaller magnitude scales the tolerance, and below 1 the floor takes over. Near 1000 it is
  // 1e-13, while 0.001 is still compared within 1e-16. A NaN is near nothing, because the final
  // comparison is then false.
  constexpr Real kResolution = 1e-16L;
  const Real epsilon = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * kResolution, kResolution);
  return std::fabs(a - b) <= epsilon;
}
// Against 0 the smaller magnitude is 0, so this comes down to |x| <= 1e-16.
bool NearlyZero(Real x) { return NearlyEqual(x, 0.0L); }

// A divisor within 1e-16 of zero counts as a pole. The secant of 1.5707963267948966 has a cosine
// of about 6.1e-17 and so gives nil instead of a number around 1.6e16.
TMathResult Reciprocal(Real d) {
  if (NearlyZero(d)) return std::nullopt;
  return 1.0L / d;
}

// Angle units per turn.
constexpr Real kRadians = 2 * kPi, kDegrees = 360, kGrads = 400, kCycles = 1;
// The arguments `from` and `to` are units per turn. Multiplying before dividing keeps simple cases
// exact: 90 degrees to grads is 90 * 400 / 360 = 100.
constexpr Real Convert(Real x, Real from, Real to) { return x * to / from; }

// The poles are tested before the domain, so a value within the tolerance of 1 or -1 gives an
// infinity even if it lies just outside. For x = 0.5 the result is 0.5 * ln(3), about 0.549.
TMathResult ArcTanh(Real x) {
  if (NearlyEqual(x, 1)) return kInfinity;
  if (NearlyEqual(x, -1)) return -kInfinity;
  if (std::fabs(x) > 1) return std::nullopt;
  return 0.5L * std::log((1 + x) / (1 - x));
}

// The domain is the complement of ArcTanh's: magnitudes above 1, with the same poles tested first.
// For x = 2 the quotient is 3 / 1, again about 0.549, while 0 gives nullopt.
TMathResult ArcCotH(Real x) {
  if (NearlyEqual(x, 1)) return kInfinity;
  if (NearlyEqual(x, -1)) return -kInfinity;
  if (std::fabs(x) < 1) return std::nullopt;
  return 0.5L * std::log((x + 1) / (x - 1));
}

// Defined from 0 to 1. The zero test has to precede the division by x, and the test near 1 keeps a
// value just above 1 from reaching the square root of a negative number. For x = 0.5 the result is
// ln(3.732), about 1.317.
TMathResult ArcSecH(Real x) {
  if (NearlyZero(x)) return kInfinity;
  if (NearlyEqual(x, 1)) return 0.0L;
  if (x < 0 || x > 1) return std::nullopt;
  return std::log((1 + std::sqrt(1 - x * x)) / x);
}

TMathResult Power(Real base, Real exponent) {
  if (base < 0 && exponent != std::trunc(exponent)) return std::nullopt;
  return std::pow(base, exponent);
}

// The value as a 32-bit integer; nullopt outside that range.
std::optional<std::int32_t> ToInt32(Real x) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too. The test must come before the cast, which is undefined for a value that does not fit.
  if (!(x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(x);
}

// Halves away from zero at the given power of ten; nullopt beyond +-37 digits.
TMathResult RoundTo(Real x, std::int32_t digits) {
  // The argument `digits` is the exponent of the unit rounded to: 2 rounds to hundreds, -2 to
  // hundredths.
  if (digits < -37 || digits > 37) return std::nullopt;
  const Real f = std::pow(10.0L, static_cast<Real>(digits));
  // The half is added with the sign of x, since trunc cuts towards zero. With digits 2, 1250
  // becomes 12.5, then 13, then 1300, and -1250 becomes -1300.
  return std::trunc(x >= 0 ? x / f + 0.5L : x / f - 0.5L) * f;
}

// A real result stored as a double: nil when the computation failed or
// overflowed, unless the function defines that infinity.
TLvCell* RealResult(TMathResult value, bool infinityDefined = false) {
  // NaN is caught here for all real results, so a function may leave its domain test to the
  // library: the arc cosine of 2 is NaN and ends as nil.
  if (!value || std::isnan(*value)) return nullptr;
  // Overflow is judged after narrowing to double, the type that is stored. The hyperbolic cosine
  // of 1000 may be finite in long double but not in double, and gives nil. Even where infinity is
  // allowed, the long double itself must be infinite, so an overflow in narrowing never passes as
  // a defined infinity.
  const double stored = static_cast<double>(*value);
  if (std::isinf(stored) && !(infinityDefined && std::isinf(*value))) return nullptr;
  return NewReal(stored);
}

TLvCell* IntResult(std::optional<std::int32_t> value) { return value ? NewInt(*value) : nullptr; }

// The common frame: count check raised, the rest guarded; each argument
// type-checked in order, then read.
template <int N, typename Body>
TLvCell* MathCall(std::string_view name, TLvCell* arguments, const std::array<TLvTypeSet, N>& types, Body body) {
  // Stays outside the guard so that a wrong count is raised and not turned into nil. Callers spell
  // out N because it cannot be deduced from a braced list of types.
  CheckArgCount(name, arguments, N);
  return Guarded([&]() -> TLvCell* {
    // All types are checked before the body reads an argument.
    for (int i = 0; i < N; ++i) Check(name, arguments, i, types[i]);
    return body();
  });
}

// `f` maps a long double to an optional result. `infinityDefined` is set only for functions whose
// infinities are answers.
template <typename F>
TLvCell* Unary(std::string_view name, TLvCell* arguments, F f, bool infinityDefined = false) {
  return MathCall<1>(name, arguments, {kNumber}, [&] {
    const Real x = Float(arguments, 0);
    return RealResult(f(x), infinityDefined);
  });
}

// A second argument of type INT is read as an integer, else as a number.
template <bool IntegerSecond, typename F>
TLvCell* Binary(std::string_view name, TLvCell* arguments, F f) {
  // IntegerSecond picks both the accepted type and the reader of the second argument, and the two
  // must stay in step. RealResult is called without its flag, so an infinite result of a
  // two-argument function is nil.
  return MathCall<2>(name, arguments, {kNumber, IntegerSecond ? kInt : kNumber}, [&] {
    const Real x = Float(arguments, 0);
    if constexpr (IntegerSecond) {
      return RealResult(f(x, Integer(arguments, 1)));
    } else {
      return RealResult(f(x, static_cast<Real>(Float(arguments, 1))));
    }
  });
}

// The order is what the formula sees: sine before cosine, mantissa before exponent.
TLvCell* TwoElementList(TLvCell* first, TLvCell* second) {
  TLvListBuilder list(Cmm());
  list.AppendCell(first);
  list.AppendCell(second);
  return list.List();
}

// A function of one number with a real result.
#define ZO_UNARY(NAME, EXPR)                                                    \
  TLvCell* NAME(TLvCell* arguments) {                                           \
    return Unary(#NAME, arguments, [](Real x) -> TMathResult { return EXPR; }); \
  }
// As ZO_UNARY, but an infinity computed by EXPR reaches the caller as a real cell.
#define ZO_UNARY_INF(NAME, EXPR)                                                      \
  TLvCell* NAME(TLvCell* arguments) {                                                 \
    return Unary(#NAME, arguments, [](Real x) -> TMathResult { return EXPR; }, true); \
  }

// Expressions without a test of their own rely on RealResult to drop NaN and overflow. ArcCot
// follows the sign of x, so -1 gives -pi/4, and 0 gives pi/2. ArcSec and ArcCsc answer infinity at
// 0, but nil elsewhere between -1 and 1, where 1/x leaves the domain. ArcCosh avoids squaring x:
// for 2 it takes ln(2 + 3 * sqrt(1/3)), about 1.317.
ZO_UNARY(LVMH_ArcCos, std::acos(x))
ZO_UNARY(LVMH_ArcSin, std::asin(x))
ZO_UNARY(LVMH_Tan, std::tan(x))
ZO_UNARY(LVMH_Cotan, NearlyZero(x) ? TMathResult() : Reciprocal(std::tan(x)))
ZO_UNARY(LVMH_Secant, Reciprocal(std::cos(x)))
ZO_UNARY(LVMH_Cosecant, NearlyZero(x) ? TMathResult() : Reciprocal(std::sin(x)))
ZO_UNARY(LVMH_RadToDeg, Convert(x, kRadians, kDegrees))
ZO_UNARY(LVMH_RadToGrad, Convert(x, kRadians, kGrads))
ZO_UNARY(LVMH_RadToCycle, Convert(x, kRadians, kCycles))
ZO_UNARY(LVMH_DegToRad, Convert(x, kDegrees, kRadians))
ZO_UNARY(LVMH_DegToGrad, Convert(x, kDegrees, kGrads))
ZO_UNARY(LVMH_DegToCycle, Convert(x, kDegrees, kCycles))
ZO_UNARY(LVMH_GradToRad, Convert(x, kGrads, kRadians))
ZO_UNARY(LVMH_GradToDeg, Convert(x, kGrads, kDegrees))
ZO_UNARY(LVMH_GradToCycle, Convert(x, kGrads, kCycles))
ZO_UNARY(LVMH_CycleToRad, Convert(x, kCycles, kRadians))
ZO_UNARY(LVMH_CycleToDeg, Convert(x, kCycles, kDegrees))
ZO_UNARY(LVMH_CycleToGrad, Convert(x, kCycles, kGrads))
ZO_UNARY(LVMH_Cot, NearlyZero(x) ? TMathResult() : Reciprocal(std::tan(x)))
ZO_UNARY(LVMH_Sec, Reciprocal(std::cos(x)))
ZO_UNARY(LVMH_Csc, NearlyZero(x) ? TMathResult() : Reciprocal(std::sin(x)))
ZO_UNARY(LVMH_Cosh, std::cosh(x))
ZO_UNARY(LVMH_Sinh, std::sinh(x))
ZO_UNARY(LVMH_Tanh, std::tanh(x))
ZO_UNARY(LVMH_CotH, NearlyZero(x) ? TMathResult() : Reciprocal(std::tanh(x)))
ZO_UNARY(LVMH_SecH, Reciprocal(std::cosh(x)))
ZO_UNARY(LVMH_CscH, NearlyZero(x) ? TMathResult() : Reciprocal(std::sinh(x)))
ZO_UNARY(LVMH_ArcCot, NearlyZero(x) ? kPi / 2 : std::atan(1 / x))
ZO_UNARY_INF(LVMH_ArcSec, NearlyZero(x) ? kInfinity : std::acos(1 / x))
ZO_UNARY_INF(LVMH_ArcCsc, NearlyZero(x) ? kInfinity : std::asin(1 / x))
ZO_UNARY(LVMH_ArcCosh, x < 1 ? TMathResult() : std::log(x + (x + 1) * std::sqrt((x - 1) / (x + 1))))
ZO_UNARY(LVMH_ArcSinh, std::log(x + std::sqrt(x * x + 1)))
ZO_UNARY_INF(LVMH_ArcTanh, ArcTanh(x))
ZO_UNARY_INF(LVMH_ArcCotH, ArcCotH(x))
ZO_UNARY_INF(LVMH_ArcSecH, ArcSecH(x))
ZO_UNARY(LVMH_ArcCscH, NearlyZero(x) ? TMathResult() : std::log(1 / x + std::sqrt(1 / (x * x) + 1)))
ZO_UNARY(LVMH_LnXP1, x <= -1 ? TMathResult() : std::log1p(x))
ZO_UNARY(LVMH_Log10, x <= 0 ? TMathResult() : std::log10(x))
ZO_UNARY(LVMH_Log2, x <= 0 ? TMathResult() : std::log2(x))

#undef ZO_UNARY
#undef ZO_UNARY_INF

TLvCell* LVMH_ArcTan2(TLvCell* arguments) {
  // The first argument is y and the second x; their signs choose the quadrant, so (1, -1) gives
  // 3/4 pi.
  return Binary<false>("LVMH_ArcTan2", arguments, [](Real y, Real x) -> TMathResult { return std::atan2(y, x); });
}

TLvCell* LVMH_Hypot(TLvCell* arguments) {
  return Binary<false>("LVMH_Hypot", arguments, [](Real x, Real y) -> TMathResult { return std::hypot(x, y); });
}

TLvCell* LVMH_LogN(TLvCell* arguments) {
  // The base comes first: (2, 8) gives 3. A base near 1 is refused because its logarithm, the
  // divisor, would be about 0.
  return Binary<false>("LVMH_LogN", arguments, [](Real base, Real x) -> TMathResult {
    if (base <= 0 || x <= 0 || NearlyEqual(base, 1)) return std::nullopt;
    return std::log(x) / std::log(base);
  });
}

TLvCell* LVMH_IntPower(TLvCell* arguments) {
  return Binary<true>("LVMH_IntPower", arguments, [](Real base, std::int32_t exponent) -> TMathResult {
    // A base within 1e-16 of zero counts as zero here, so 1e-17 to the -1 is nil. LVMH_Power has
    // no such test and returns about 1e17.
    if (exponent < 0 && NearlyZero(base)) return std::nullopt;
    return std::pow(base, static_cast<Real>(exponent));
  });
}

TLvCell* LVMH_Power(TLvCell* arguments) { return Binary<false>("LVMH_Power", arguments, Power); }

TLvCell* LVMH_Ldexp(TLvCell* arguments) {
  // Computes x * 2^p, the inverse of LVMH_Frexp: (0.75, 4) gives 12. A result too large for a
  // double is nil.
  return Binary<true>("LVMH_Ldexp", arguments,
                [](Real x, std::int32_t p) -> TMathResult { return std::ldexp(x, p); });
}

TLvCell* LVMH_RoundTo(TLvCell* arguments) { return Binary<true>("LVMH_RoundTo", arguments, RoundTo); }

TLvCell* LVMH_SinCos(TLvCell* arguments) {
  return MathCall<1>("LVMH_SinCos", arguments, {kNumber}, [&]() -> TLvCell* {
    const Real x = Float(arguments, 0);
    TLvCell* sine = RealResult(std::sin(x));
    TLvCell* cosine = RealResult(std::cos(x));
    // Both values are checked before the list is built, so an infinite x, whose sine is NaN, gives
    // nil and not a partly filled list.
    if (sine == nullptr || cosine == nullptr) return nullptr;
    return TwoElementList(sine, cosine);
  });
}

TLvCell* LVMH_Frexp(TLvCell* arguments) {
  return MathCall<1>("LVMH_Frexp", arguments, {kNumber}, [&]() -> TLvCell* {
    const Real x = Float(arguments, 0);
    // For an infinity or NaN the exponent from frexp is unspecified, so neither goes further.
    if (!std::isfinite(x)) return nullptr;
    int exponent = 0;
    // The mantissa's magnitude lies in [0.5, 1), or is 0 for 0: 12 splits into 0.75 and 4.
    const Real mantissa = std::frexp(x, &exponent);
    return TwoElementList(NewReal(static_cast<double>(mantissa)), NewInt(exponent));
  });
}

TLvCell* LVMH_Ceil(TLvCell* arguments) {
  // Returns an integer cell, not a real: -2.5 gives -2. A result beyond 32 bits, such as that of
  // 3e9, is nil.
  return MathCall<1>("LVMH_Ceil", arguments, {kNumber},
                     [&] { return IntResult(ToInt32(std::ceil(static_cast<Real>(Float(arguments, 0))))); });
}

TLvCell* LVMH_Floor(TLvCell* arguments) {
  // Rounds towards minus infinity, so -2.5 gives -3; the range limit is that of LVMH_Ceil.
  return MathCall<1>("LVMH_Floor", arguments, {kNumber},
                     [&] { return IntResult(ToInt32(std::floor(static_cast<Real>(Float(arguments, 0))))); });
}

// The size must match the rows: an extra row does not compile, but a missing one leaves an empty
// entry at the end without an error.
constexpr std::array<TConfBuiltin, 50> kMath = {{
    {"LVMH_ArcCos", LVMH_ArcCos},       {"LVMH_ArcSin", LVMH_ArcSin},         {"LVMH_ArcTan2", LVMH_ArcTan2},
    {"LVMH_Tan", LVMH_Tan},             {"LVMH_Cotan", LVMH_Cotan},           {"LVMH_Secant", LVMH_Secant},
    {"LVMH_Cosecant", LVMH_Cosecant},   {"LVMH_SinCos", LVMH_SinCos},         {"LVMH_Hypot", LVMH_Hypot},
    {"LVMH_RadToDeg", LVMH_RadToDeg},   {"LVMH_RadToGrad", LVMH_RadToGrad},   {"LVMH_RadToCycle", LVMH_RadToCycle},
    {"LVMH_DegToRad", LVMH_DegToRad},   {"LVMH_DegToGrad", LVMH_DegToGrad},   {"LVMH_DegToCycle", LVMH_DegToCycle},
    {"LVMH_GradToRad", LVMH_GradToRad}, {"LVMH_GradToDeg", LVMH_GradToDeg},   {"LVMH_GradToCycle", LVMH_GradToCycle},
    {"LVMH_CycleToRad", LVMH_CycleToRad}, {"LVMH_CycleToDeg", LVMH_CycleToDeg}, {"LVMH_CycleToGrad", LVMH_CycleToGrad},
    {"LVMH_Cot", LVMH_Cot},             {"LVMH_Sec", LVMH_Sec},               {"LVMH_Csc", LVMH_Csc},
    {"LVMH_Cosh", LVMH_Cosh},           {"LVMH_Sinh", LVMH_Sinh},             {"LVMH_Tanh", LVMH_Tanh},
    {"LVMH_CotH", LVMH_CotH},           {"LVMH_SecH", LVMH_SecH},             {"LVMH_CscH", LVMH_CscH},
    {"LVMH_ArcCot", LVMH_ArcCot},       {"LVMH_ArcSec", LVMH_ArcSec},         {"LVMH_ArcCsc", LVMH_ArcCsc},
    {"LVMH_ArcCosh", LVMH_ArcCosh},     {"LVMH_ArcSinh", LVMH_ArcSinh},       {"LVMH_ArcTanh", LVMH_ArcTanh},
    {"LVMH_ArcCotH", LVMH_ArcCotH},     {"LVMH_ArcSecH", LVMH_ArcSecH},       {"LVMH_ArcCscH", LVMH_ArcCscH},
    {"LVMH_LnXP1", LVMH_LnXP1},         {"LVMH_Log10", LVMH_Log10},           {"LVMH_Log2", LVMH_Log2},
    {"LVMH_LogN", LVMH_LogN},           {"LVMH_IntPower", LVMH_IntPower},     {"LVMH_Power", LVMH_Power},
    {"LVMH_Frexp", LVMH_Frexp},         {"LVMH_Ldexp", LVMH_Ldexp},           {"LVMH_Ceil", LVMH_Ceil},
    {"LVMH_Floor", LVMH_Floor},         {"LVMH_RoundTo", LVMH_RoundTo},
}};

}  // namespace

// The span points into the static table, so it stays valid for the whole run. The functions have
// internal linkage and are reached from other files through this table.
std::span<const TConfBuiltin> MathBuiltins() { return kMath; }

}  // namespace zo::conf_builtins
