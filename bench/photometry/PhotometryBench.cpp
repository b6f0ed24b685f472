// Reading a 72-plane intensity table over the full sphere and classifying it;
// a curve copied into a table for its filters, and a curve tilted.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/CurveHeader.h"
#include "photometry/IntensityAt.h"
#include "photometry/OrientCurve.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/ProcessCurveData.h"

namespace zo {
namespace {

// Each plane is 5 degrees on from the last, and the swing between planes follows twice the plane
// angle. At gamma 30, plane 0 gets 300 * 0.866 * 1.25 = 324.8 and the plane at 90 degrees gets 300
// * 0.866 * 0.75 = 194.9.
std::unique_ptr<TIntensityTable> BatwingTable() {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = 72;
  for (std::size_t p = 0; p < 72; ++p) {
    const double c = static_cast<double>(p) * 5 * kDegToRad;
    for (std::size_t g = 0; g <= 180; ++g) {
      const double gamma = static_cast<double>(g) * kDegToRad;
      // Above the horizontal a constant 5 replaces the cosine, which would turn negative there.
      table->Intensities[p][g] =
          g <= 90 ? 300 * std::cos(gamma) * (1 + 0.5 * std::sin(gamma) * std::cos(2 * c)) : 5;
    }
  }
  return table;
}

void BM_IntensityAtFullSphere(benchmark::State& state) {
  const auto table = BatwingTable();
  for (auto _ : state) {
    double sum = 0;
    // Planes stop at 359 because 360 would repeat 0, while gamma takes in both poles. With planes
    // stored every 5 degrees, four out of five plane angles fall between two stored ones.
    for (int c = 0; c < 360; ++c) {
      for (int g = 0; g <= 180; ++g)
        sum += IntensityAt(72, c * kDegToRad, g * kDegToRad, 0, table->Intensities);
    }
    benchmark::DoNotOptimize(sum);
  }
  // The factors must match the loop bounds above: 360 * 181 = 65,160 lookups a pass.
  state.SetItemsProcessed(state.iterations() * 360 * 181);
}
BENCHMARK(BM_IntensityAtFullSphere)->Unit(benchmark::kMicrosecond);

void BM_ComputePhotometricClasses(benchmark::State& state) {
  const auto table = BatwingTable();
  for (auto _ : state) {
    TPhotometricClasses classes;
    benchmark::DoNotOptimize(ComputePhotometricClasses(*table, 1000, classes));
    benchmark::DoNotOptimize(classes);
  }
}
BENCHMARK(BM_ComputePhotometricClasses)->Unit(benchmark::kMicrosecond);

// A Lambertian curve of `sections` sections 360/planes apart, `step` degrees
// between its values.
TCurveHeader LambertianCurve(std::uint8_t kind, int planes, int sections, double step) {
  TCurveHeader curve = AllocCurve(sections).value();
  curve.SymmetryKind = kind;
  curve.PlaneCount = planes;
  curve.StoredPlaneCount = sections;
  curve.PlaneSpacing = 360.0 / planes;
  curve.GammaStep = step;
  // The count includes both ends: a step of 5 gives 37 values, a step of 1 gives 181. It must fit
  // the 8-bit ValueCount, and the step should divide 180 so that the last value lands on 180.
  const int values = static_cast<int>(180 / step) + 1;
  for (int i = 1; i <= sections; ++i) {
    TCurveSection& section = *curve.Section(i);
    section.PlaneAngle = (i - 1) * curve.PlaneSpacing;
    section.GammaStep = step;
    section.ValueCount = static_cast<std::uint8_t>(values);
    for (int k = 0; k < values; ++k) {
      section.Data.SetAngle(k, k * step);
      // A Lambertian source of 1000 lumens has a peak of 1000 / pi = 318.3, so the value at 60
      // degrees is 159.2.
      section.Data.SetValue(k, k * step <= 90 ? 1000 / kPi * std::cos(k * step * kDegToRad) : 0);
    }
  }
  return curve;
}

void BM_CurveIntoTableForFilters(benchmark::State& state) {
  // Sections 5 degrees apart from 0 to 180 make 37, half of the 72 planes.
  const TCurveHeader stored = LambertianCurve(2, 72, 37, 5);
  auto table = std::make_unique<TIntensityTable>();
  for (auto _ : state) {
    // Each pass starts again from the stored curve, and the copying is part of the measured time.
    TCurveHeader curve = stored;
    ProcessCurveData(TCurveFilterFields{}, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
    benchmark::DoNotOptimize(table->Intensities[0][0]);
  }
}
BENCHMARK(BM_CurveIntoTableForFilters)->Unit(benchmark::kMicrosecond);

void BM_OrientCurve(benchmark::State& state) {
  // All 72 planes are stored here, the last at 355 degrees, with 181 values in each.
  const TCurveHeader stored = LambertianCurve(0, 72, 72, 1);
  auto table = std::make_unique<TIntensityTable>();
  for (auto _ : state) {
    TCurveHeader curve = stored;
    benchmark::DoNotOptimize(OrientCurve(curve, *table, 20, 30));
  }
}
BENCHMARK(BM_OrientCurve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo
