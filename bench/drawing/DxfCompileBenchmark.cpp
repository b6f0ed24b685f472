// Compile speed of the drawing compiler: a generated DXF drawing of more than
// 50 MB (lines, 3-D faces, arcs, polylines and nested inserts) compiled into
// its compiled drawing, reported in MB of DXF per second on one core.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// A lower bound, not an exact size: entities are added in whole groups until the text reaches it,
// and the closing records come after.
constexpr std::size_t kDrawingBytes = 52 * 1000 * 1000;

// Builds DXF text in memory as pairs of lines, a group code and then its value. Keeping it in one
// string lets the caller check the length so far cheaply after each group of entities.
class TDxfWriter {
 public:
  // The code is padded to three columns, so 8 becomes two spaces and "8". The buffer holds a code
  // of up to six characters with its newline and terminator; a longer one would lose the newline
  // and run into the value.
  void Group(int code, const std::string& value) {
    char codeText[8];
    std::snprintf(codeText, sizeof codeText, "%3d\n", code);
    text_ += codeText;
    text_ += value;
    text_ += '\n';
  }
  void Real(int code, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.6f", value);
    Group(code, number);
  }
  // DXF keeps the coordinates of one point ten codes apart: code 11 writes x under 11, y under 21
  // and z under 31.
  void Point(int code, double x, double y, double z) {
    Real(code, x);
    Real(code + 10, y);
    Real(code + 20, z);
  }
  std::size_t Size() const { return text_.size(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Each call writes a line and a face; every 4th index adds an arc, every 8th two polylines, every
// 16th an insert of OUTER. Positions walk a 1000 by 1000 grid: index 2500 lands at x 500, y 2, the
// integer division dropping the remainder.
void WriteEntities(TDxfWriter& dxf, int i, const std::string& layer) {
  const double x = i % 1000;
  const double y = (i / 1000) % 1000;
  dxf.Group(0, "LINE");
  dxf.Group(8, layer);
  dxf.Point(10, x, y, 0);
  dxf.Point(11, x + 1.5, y + 0.5, 0);
  dxf.Group(0, "3DFACE");
  dxf.Group(8, layer);
  dxf.Point(10, x, y, 0);
  dxf.Point(11, x + 1, y, 0);
  dxf.Point(12, x + 1, y + 1, 1);
  dxf.Point(13, x, y + 1, 1);
  if (i % 4 == 0) {
    dxf.Group(0, "ARC");
    dxf.Group(8, layer);
    dxf.Point(10, x, y, 0);
    dxf.Real(40, 2.5);
    dxf.Real(50, 30);
    dxf.Real(51, 120);
  }
  if (i % 8 == 0) {
    dxf.Group(0, "LWPOLYLINE");
    dxf.Group(8, layer);
    dxf.Group(90, "4");
    dxf.Group(70, "1");
    for (int k = 0; k < 4; ++k) {
      // The comparisons add 0 or 1, so k from 0 to 3 traces a unit square: (x, y), (x+1, y), (x+1,
      // y+1), (x, y+1). The closed flag, 70 = 1, supplies the last side.
      dxf.Real(10, x + (k == 1 || k == 2));
      dxf.Real(20, y + (k >= 2));
    }
    dxf.Group(0, "POLYLINE");
    dxf.Group(8, layer);
    dxf.Group(66, "1");
    dxf.Group(70, "8");
    for (int k = 0; k < 3; ++k) {
      dxf.Group(0, "VERTEX");
      dxf.Group(8, layer);
      dxf.Point(10, x + k, y, k);
      dxf.Group(70, "32");
    }
    dxf.Group(0, "SEQEND");
  }
  if (i % 16 == 0) {
    dxf.Group(0, "INSERT");
    dxf.Group(8, layer);
    dxf.Group(2, "OUTER");
    dxf.Point(10, x, y, 0);
    dxf.Real(50, 15);
  }
}

// The drawing: two layers, a block nested in another, then entities until the size is reached.
fs::path WriteDrawing(const fs::path& folder) {
  TDxfWriter dxf;
  dxf.Group(0, "SECTION");
  dxf.Group(2, "HEADER");
  dxf.Group(9, "$EXTMIN");
  dxf.Point(10, 0, 0, 0);
  dxf.Group(9, "$EXTMAX");
  dxf.Point(10, 1000, 1000, 0);
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "SECTION");
  dxf.Group(2, "TABLES");
  dxf.Group(0, "TABLE");
  dxf.Group(2, "LAYER");
  for (const char* name : {"0", "PARTS", "HOUSING"}) {
    dxf.Group(0, "LAYER");
    dxf.Group(2, name);
    dxf.Group(70, "0");
    dxf.Group(62, "3");
  }
  dxf.Group(0, "ENDTAB");
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "SECTION");
  dxf.Group(2, "BLOCKS");
  dxf.Group(0, "BLOCK");
  dxf.Group(8, "0");
  dxf.Group(2, "INNER");
  dxf.Point(10, 0, 0, 0);
  // Index 1 gives only the line and the face. A multiple of 16 would insert OUTER here, and since
  // OUTER inserts INNER, the blocks would contain each other.
  WriteEntities(dxf, 1, "0");
  dxf.Group(0, "CIRCLE");
  dxf.Group(8, "0");
  dxf.Point(10, 0, 0, 0);
  dxf.Real(40, 0.5);
  dxf.Group(0, "ENDBLK");
  dxf.Group(0, "BLOCK");
  dxf.Group(8, "0");
  dxf.Group(2, "OUTER");
  dxf.Point(10, 0, 0, 0);
  for (int k = 0; k < 2; ++k) {
    dxf.Group(0, "INSERT");
    dxf.Group(8, "0");
    dxf.Group(2, "INNER");
    dxf.Point(10, k * 3.0, 0, 0);
  }
  dxf.Group(0, "ENDBLK");
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "SECTION");
  dxf.Group(2, "ENTITIES");
  // Arcs, polylines and inserts need an even index, so they all fall on HOUSING; PARTS gets only
  // lines and faces.
  for (int i = 0; dxf.Size() < kDrawingBytes; ++i) WriteEntities(dxf, i, i % 2 ? "PARTS" : "HOUSING");
  dxf.Group(0, "ENDSEC");
  dxf.Group(0, "EOF");
  const fs::path path = folder / "generated.dxf";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // caller measures it.
  std::ofstream(path, std::ios::binary) << dxf.Text();
  return path;
}

void BM_CompileGeneratedDrawing(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "zo-drawing-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = pattern;
  const fs::path dxf = WriteDrawing(folder);
  const fs::path cxf = folder / "generated.cxf";
  const auto bytes = static_cast<std::int64_t>(fs::file_size(dxf));
  TDxfCompiler compiler(folder.string() + "/");
  bool ok = true;
  for (auto _ : state) {
    // Each pass compiles into a new file, as a first compile does; letting
    // go of the last pass's output is no part of it.
    state.PauseTiming();
    fs::remove(cxf);
    state.ResumeTiming();
    // The call stands left of && so that each pass still compiles after an earlier failure, while
    // ok stays false.
    ok = DxfEnsureCompiledFile(compiler, dxf, cxf) && ok;
  }
  if (!ok) state.SkipWithError("the compile failed");
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["DXF_MB"] = static_cast<double>(bytes) / 1e6;
  // The rate counts the bytes once per iteration over wall time: five passes of 52 MB in 2.6 s
  // give 100 MB/s.
  state.counters["MB_per_s"] =
      benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["CXF_MB"] = static_cast<double>(fs::file_size(cxf)) / 1e6;
  fs::remove_all(folder);
}
BENCHMARK(BM_CompileGeneratedDrawing)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
