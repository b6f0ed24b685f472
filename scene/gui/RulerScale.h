#pragma once
// The scale of the rulers beside a view: how many labelled intervals a ruler
// wants, the label step, its decimals, the ticks along a ruler and their
// label texts.

#include <cstdint>
#include <string>
#include <vector>

namespace zo {

// Labelled intervals wanted on a ruler of `pixels` device pixels, each pixel
// `millimetresPerPixel` long: one per whole centimetre, at least 3; 5 when
// the ruler is longer than the device limit.
std::int32_t RulerTickTargets(double pixels, double millimetresPerPixel);

// The step of the table 1000 .. 0.0001 whose interval count over `extent` is
// nearest to `wanted` (counts of 1 .. 32499 only, the first step wins a tie);
// without one, Trunc(extent / wanted).
double ChooseRulerStep(double extent, std::int32_t wanted);

// Decimals of the labels of a step: 0 for whole steps and for 10, 15, ...,
// 1 for steps of tenths, otherwise as many as the step needs, at least 2.
std::int32_t RulerDecimals(double step);

// "0" near zero; otherwise the value with the decimals, without the zero
// before the decimal point (.5, -.5).
std::string FormatRulerLabel(double value, std::int32_t decimals);

enum class TRulerMark : std::uint8_t { Short, Medium, Long };

struct TRulerTick {
  std::int32_t Pixel = 0;
  TRulerMark Mark = TRulerMark::Short;
  std::string Label;  // long marks only
};

// The ticks of a ruler whose pixel 0 shows world value `from` and pixel
// `pixels` world value `to` (either may be the larger): one tick at every
// multiple of step / 10, a medium mark at every 5th, a long mark and a label
// at every 10th. Empty for extents below 1e-6 or above 2147483647.
std::vector<TRulerTick> RulerTicks(double from, double to, std::int32_t pixels, std::int32_t wanted);

}  // namespace zo
