// Speed of a scene's view on Mesa's software renderer: compiled drawings of
// tori of quadrilaterals (one torus, 200 units across, of 100 x 100, 320 x 320
// or, four times side by side, 500 x 500 faces: 10^4, 102,400 and 10^6
// faces) seen in the axonometric preset at 1280 x 1024 pixels on an
// off-screen context. Reports full shaded frames per second, and the time of
// one pick at the centre of the view in wire-frame mode: with the views'
// default mask (placed elements, markers, nodes) and with the side-selection
// mask that enters the faces (the drawings taken as of kind 3).

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

#include "app/geometry/Matrix4.h"
#include "scene/OJO.h"
#include "scene/OffscreenGl.h"

namespace zo {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
TPoint3D TorusPoint(int ring, int i, int j) {
  const double u = 2 * std::numbers::pi * i / ring, v = 2 * std::numbers::pi * j / ring;
  const double r = 70 + 30 * std::cos(v);
  return {r * std::cos(u), r * std::sin(u), 30 * std::sin(v)};
}

void WriteRecord(std::ofstream& file, const TCxfRecord& record) {
  file.write(reinterpret_cast<const char*>(record.Bytes().data()), kCxfRecordSize);
}

void WriteTorus(const std::filesystem::path& path, int ring) {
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
  for (int i = 0; i < ring; ++i) {
    for (int j = 0; j < ring; ++j) {
      TCxfRecord face(TCxfRecordType::Face, 0);
      face.PutPoint(cxf::kPoint1, TorusPoint(ring, i, j));
      face.PutPoint(cxf::kPoint2, TorusPoint(ring, i + 1, j));
      face.PutPoint(cxf::kPoint3, TorusPoint(ring, i + 1, j + 1));
      face.PutPoint(cxf::kPoint4, TorusPoint(ring, i, j + 1));
      face.PutInt32(cxf::kFaceEnd, -1);
      WriteRecord(file, face);
    }
  }
}

// The tori of one size of the benchmarks.
struct TTorusSet {
  int Ring = 0;
  int Copies = 0;
};

TTorusSet TorusSetFor(std::int64_t faces) {
  if (faces <= 10000) return {100, 1};
  if (faces <= 102400) return {320, 1};
  return {500, 4};
}

class TSceneBench {
 public:
  explicit TSceneBench(TTorusSet set) : faces_(static_cast<std::int64_t>(set.Ring) * set.Ring * set.Copies) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zo-scene-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    WriteTorus(folder_ / "torus.cxf", set.Ring);
    compiler_ = std::make_unique<TDxfCompiler>(folder_.string() + "/");
    scene_ = std::make_unique<TOJO>(*compiler_, nullptr);
    if (!gl_.Ready()) return;
    scene_->AttachGlPanel(&gl_, {}, kWidth, kHeight, false);
    scene_->SetShowSymbols(true);
    for (int copy = 0; copy < set.Copies; ++copy) {
      TDrawingRequest request;
      request.CxfFolder = folder_.string() + "/";
      request.FileName = "torus";
      TranslationMatrix({220.0 * copy, 0, 0}, request.Placement);
      scene_->AddDrawing(request);
    }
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

  bool Ready() const { return gl_.Ready() && scene_ && scene_->DrawingCount() > 0; }
  std::int64_t Faces() const { return faces_; }
  TOJO& Scene() { return *scene_; }
  TOffscreenGl& Gl() { return gl_; }
  // Kind 3 makes the faces pickable; 2 is the views' own.
  void SetKind(std::uint8_t kind) {
    for (std::int32_t i = 0; i < scene_->DrawingCount(); ++i) scene_->DrawingAt(i)->Kind = kind;
  }

 private:
  TOffscreenGl gl_{kWidth, kHeight};
  std::int64_t faces_ = 0;
  std::filesystem::path folder_;
  std::unique_ptr<TDxfCompiler> compiler_;
  std::unique_ptr<TOJO> scene_;
};

// One size at a time: the largest holds a million faces.
TSceneBench& Bench(std::int64_t faces) {
  static std::unique_ptr<TSceneBench> bench;
  if (!bench || bench->Faces() != faces) {
    bench.reset();
    const TTorusSet set = TorusSetFor(faces);
    bench = std::make_unique<TSceneBench>(set);
  }
  return *bench;
}

void BM_ShadedFrame(benchmark::State& state) {
  TSceneBench& bench = Bench(state.range(0));
  if (!bench.Ready()) {
    state.SkipWithError("no off-screen OpenGL context or no drawing");
    return;
  }
  TOJO& scene = bench.Scene();
  bench.Gl().MakeCurrent();
  scene.SetModeShaded();
  // The first frame after a change also builds what later frames reuse.
  scene.MarkDirty(true);
  scene.Render(true);
  for (auto _ : state) {
    scene.MarkDirty(true);
    scene.Render(true);
    glFinish();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.counters["faces"] = static_cast<double>(bench.Faces());
}
BENCHMARK(BM_ShadedFrame)->Arg(10000)->Arg(102400)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void Pick(benchmark::State& state, std::uint16_t mask, std::uint8_t kind) {
  TSceneBench& bench = Bench(state.range(0));
  if (!bench.Ready()) {
    state.SkipWithError("no off-screen OpenGL context or no drawing");
    return;
  }
  TOJO& scene = bench.Scene();
  scene.SetModeWire();
  scene.SetPickMask(mask);
  bench.SetKind(kind);
  std::int32_t hits = 0;
  bool unused = false;
  // The first pick after a change also builds what later picks reuse.
  scene.PickAt(kWidth / 2, kHeight / 2, 1, unused);
  for (auto _ : state) {
    bool changed = false;
    benchmark::DoNotOptimize(scene.PickAt(kWidth / 2, kHeight / 2, 1, changed));
    hits = scene.GetPickHitCount();
  }
  bench.SetKind(2);
  scene.SetPickMask(kDefaultPickMask);
  state.counters["hits"] = hits;
  state.counters["faces"] = static_cast<double>(bench.Faces());
}

void BM_PickDefaultMask(benchmark::State& state) { Pick(state, kDefaultPickMask, 2); }
BENCHMARK(BM_PickDefaultMask)->Arg(102400)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PickFaces(benchmark::State& state) { Pick(state, 25088, 3); }
BENCHMARK(BM_PickFaces)->Arg(10000)->Arg(102400)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
