// Reading a 72-plane intensity table over the full sphere and classifying it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/IntensityAt.h"
#include "photometry/PhotometricClasses.h"

namespace zo {
namespace {

std::unique_ptr<TIntensityTable> BatwingTable() {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = 72;
  for (std::size_t p = 0; p < 72; ++p) {
    const double c = static_cast<double>(p) * 5 * kDegToRad;
    for (std::size_t g = 0; g <= 180; ++g) {
      const double gamma = static_cast<double>(g) * kDegToRad;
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
    for (int c = 0; c < 360; ++c) {
      for (int g = 0; g <= 180; ++g)
        sum += IntensityAt(72, c * kDegToRad, g * kDegToRad, 0, table->Intensities);
    }
    benchmark::DoNotOptimize(sum);
  }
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

}  // namespace
}  // namespace zo
