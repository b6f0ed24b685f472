// Speed of a scene's view on Mesa's software renderer: a compiled drawing of
// 102,400 faces (a torus of 320 x 320 quadrilaterals, 200 units across) seen
// in the axonometric preset at 1280 x 1024 pixels on an off-screen context.
// Reports full shaded frames per second, and the time of one pick at the
// centre of the view in wire-frame mode: with the views' default mask
// (placed elements, markers, nodes) and with the side-selection mask that
// enters the faces (the drawing taken as one of kind 3).

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

#include "scene/OJO.h"
#include "scene/OffscreenGl.h"

namespace zo {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kRing = 320;

TPoint3D TorusPoint(int i, int j) {
  const double u = 2 * std::numbers::pi * i / kRing, v = 2 * std::numbers::pi * j / kRing;
  const double r = 70 + 30 * std::cos(v);
  return {r * std::cos(u), r * std::sin(u), 30 * std::sin(v)};
}

void WriteRecord(std::ofstream& file, const TCxfRecord& record) {
  file.write(reinterpret_cast<const char*>(record.Bytes().data()), kCxfRecordSize);
}

void WriteTorus(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  TCxfRecord extents(TCxfRecordType::Extents, -1);
  extents.PutPoint(cxf::kPoint1, {-100, -100, -30});
  extents.PutPoint(cxf::kPoint2, {100, 100, 30});
  WriteRecord(file, extents);
  TCxfRecord layer(TCxfRecordType::Layer, 0);
  layer.PutShortString(cxf::kLayerName, cxf::kLayerNameLength, "BODY");
  WriteRecord(file, layer);
  TCxfRecord colour(TCxfRecordType::Colour, -1);
  colour.PutInt32(cxf::kValue, 4);
  WriteRecord(file, colour);
  for (int i = 0; i < kRing; ++i) {
    for (int j = 0; j < kRing; ++j) {
      TCxfRecord face(TCxfRecordType::Face, 0);
      face.PutPoint(cxf::kPoint1, TorusPoint(i, j));
      face.PutPoint(cxf::kPoint2, TorusPoint(i + 1, j));
      face.PutPoint(cxf::kPoint3, TorusPoint(i + 1, j + 1));
      face.PutPoint(cxf::kPoint4, TorusPoint(i, j + 1));
      face.PutInt32(cxf::kFaceEnd, -1);
      WriteRecord(file, face);
    }
  }
}

class TSceneBench {
 public:
  TSceneBench() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zo-scene-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    WriteTorus(folder_ / "torus.cxf");
    compiler_ = std::make_unique<TDxfCompiler>(folder_.string() + "/");
    scene_ = std::make_unique<TOJO>(*compiler_, nullptr);
    if (!gl_.Ready()) return;
    scene_->AttachGlPanel(&gl_, {}, kWidth, kHeight, false);
    scene_->SetShowSymbols(true);
    TDrawingRequest request;
    request.CxfFolder = folder_.string() + "/";
    request.FileName = "torus";
    scene_->AddDrawing(request);
    scene_->SetStandardView(1);
    scene_->ZoomAll();
    scene_->MarkDirty(true);
    scene_->Render(true);
  }
  ~TSceneBench() {
    scene_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  TSceneBench(const TSceneBench&) = delete;
  TSceneBench& operator=(const TSceneBench&) = delete;

  bool Ready() const { return gl_.Ready() && scene_ && scene_->DrawingCount() == 1; }
  TOJO& Scene() { return *scene_; }
  TOffscreenGl& Gl() { return gl_; }

 private:
  TOffscreenGl gl_{kWidth, kHeight};
  std::filesystem::path folder_;
  std::unique_ptr<TDxfCompiler> compiler_;
  std::unique_ptr<TOJO> scene_;
};

TSceneBench& Bench() {
  static TSceneBench bench;
  return bench;
}

void BM_ShadedFrame(benchmark::State& state) {
  TSceneBench& bench = Bench();
  if (!bench.Ready()) {
    state.SkipWithError("no off-screen OpenGL context or no drawing");
    return;
  }
  TOJO& scene = bench.Scene();
  bench.Gl().MakeCurrent();
  scene.SetModeShaded();
  for (auto _ : state) {
    scene.MarkDirty(true);
    scene.Render(true);
    glFinish();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.counters["faces"] = static_cast<double>(scene.DrawingAt(0)->ElementCount() - 3);
}
BENCHMARK(BM_ShadedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void Pick(benchmark::State& state, std::uint16_t mask, std::uint8_t kind) {
  TSceneBench& bench = Bench();
  if (!bench.Ready()) {
    state.SkipWithError("no off-screen OpenGL context or no drawing");
    return;
  }
  TOJO& scene = bench.Scene();
  scene.SetModeWire();
  scene.SetPickMask(mask);
  scene.DrawingAt(0)->Kind = kind;
  std::int32_t hits = 0;
  for (auto _ : state) {
    bool changed = false;
    benchmark::DoNotOptimize(scene.PickAt(kWidth / 2, kHeight / 2, 1, changed));
    hits = scene.GetPickHitCount();
  }
  scene.DrawingAt(0)->Kind = 2;
  scene.SetPickMask(kDefaultPickMask);
  state.counters["hits"] = hits;
}

void BM_PickDefaultMask(benchmark::State& state) { Pick(state, kDefaultPickMask, 2); }
BENCHMARK(BM_PickDefaultMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PickFaces(benchmark::State& state) { Pick(state, 25088, 3); }
BENCHMARK(BM_PickFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
