// Descriptor loading at the table limits: a generated source of 350
// attributes and 5,000 values (with value conditions, photometries, inserts
// and angles) compiled into its .cd with the listing, and the same
// descriptor loaded from its current .cd.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/ConfigEngine.h"
#include "config/LdsCompiler.h"
#include "config/LdsLoad.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Builds the descriptor text section by section. The generated names have to agree across
// sections, since sources, constraints, photometries, inserts and angles refer to each other by
// name.
std::string Source() {
  std::string s = "SYMBOL\n NAME BENCH\n DATE 1/1/20\n VISUALIZE -1 -1 -1 1 1 1\n";
  // The modulo spreads 100 sources over the 50 photometries, two each: I1 takes P2, I49 and I99
  // take P50, I50 and I100 take P1.
  for (int k = 1; k <= 100; ++k) s += " SOURCE I" + std::to_string(k) + " 0 0 0 0 0 -1 P" + std::to_string(k % 50 + 1) + "\n";
  s += "END\n";
  for (int a = 1; a <= 350; ++a) {
    // 100 attributes of 15 values and 250 of 14 make 1500 + 3500 = 5000.
    const int values = a <= 100 ? 15 : 14;
    s += "ATTRIB\n NAME A" + std::to_string(a) + "\n DESCRIPTION Attribute " + std::to_string(a) + "\n VALUES";
    for (int v = 1; v <= values; ++v) s += " V" + std::to_string(v) + (v == 7 ? " %\n " : "");
    s += "\n DEFAULT V1\n";
    // The first attribute has no predecessor to name, so conditions start at A2, where both lines
    // refer to A1.
    if (a > 1) s += " CONSTRAINTS 2\n  V2 A" + std::to_string(a - 1) + " V1 V3\n  V3 A1 V2\n";
    s += "END\n";
  }
  for (int f = 1; f <= 50; ++f) {
    s += "FOTOM\n NAME P" + std::to_string(f) + "\n ATTRIB A1 A2\n VALUES 20\n";
    // The modulo keeps to V1 to V14, which every attribute has: t = 13 gives V14, t = 14 wraps to
    // V1.
    for (int t = 1; t <= 20; ++t) s += "  V" + std::to_string(t % 14 + 1) + " * f" + std::to_string(t) + ".ldt\n";
    s += "END\n";
  }
  for (int i = 1; i <= 100; ++i)
    s += "INSERT\n NAME I" + std::to_string(i) + "\n FILE part.dxf\n POSITION 0 0 " + std::to_string(i) +
         "\n ROTATION 90 Z\n ONLYIF AND 2\n  A1 V1 V2\n  A" + std::to_string(i) + " V" + std::to_string(i % 14 + 1) +
         "\n DRAWING PARALL 1 10 10 10\nEND\n";
  for (int g = 1; g <= 20; ++g)
    s += "ANGLE\n NAME G" + std::to_string(g) + "\n DEFAULT 0\n RANGE -90 90\n ACTON I" + std::to_string(g) +
         " Z 1\nEND\n";
  return s;
}

class TBenchFolder {
 public:
  TBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zo-lds-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs the string's own writable buffer.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    // The temporary stream closes at the end of the statement, so the source is fully written
    // before a load reads it.
    std::ofstream(path_ / "BENCH.lds", std::ios::binary) << Source();
  }
  ~TBenchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Ends in a slash because callers append file names directly.
  std::string Folder() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

void BM_CompileDescriptor(benchmark::State& state) {
  TBenchFolder folder;
  TLdsCompiler compiler(folder.Folder());
  TConfigEngine engine;
  if (!LdsAllocTables(engine)) return state.SkipWithError("no tables");
  engine.Compiler = &compiler;
  for (auto _ : state) {
    // Without the .cd each pass has to compile again; the removal itself is inside the timed loop.
    fs::remove(folder.Folder() + "BENCH.cd");
    if (!LdsLoad(engine, folder.Folder(), "BENCH", 0)) state.SkipWithError("compile failed");
  }
  state.counters["attributes"] = engine.Tables().Counts.NextAttrib - 1;
  state.counters["values"] = engine.Tables().Counts.NextValue - 1;
}
BENCHMARK(BM_CompileDescriptor)->Unit(benchmark::kMillisecond);

void BM_LoadCompiledDescriptor(benchmark::State& state) {
  TBenchFolder folder;
  TConfigEngine engine;
  if (!LdsAllocTables(engine)) return state.SkipWithError("no tables");
  TLdsCompiler compiler(folder.Folder());
  engine.Compiler = &compiler;
  if (!LdsLoad(engine, folder.Folder(), "BENCH", 0)) state.SkipWithError("compile failed");
  // The untimed load above wrote the .cd; with no compiler set, the timed loads can only read it.
  engine.Compiler = nullptr;
  for (auto _ : state) {
    if (!LdsLoad(engine, folder.Folder(), "BENCH", 0)) state.SkipWithError("load failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder.Folder() + "BENCH.cd"));
}
BENCHMARK(BM_LoadCompiledDescriptor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
