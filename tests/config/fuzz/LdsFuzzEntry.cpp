#include "tests/config/fuzz/LdsFuzzEntry.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/ConfigEngine.h"
#include "config/LdsAvailability.h"
#include "config/LdsCompiler.h"
#include "config/LdsInserts.h"
#include "config/LdsLoad.h"

namespace zo::fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of the process for the source, its .cd and the compiler log; removed at exit.
class TFuzzFolder {
 public:
  TFuzzFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "zo-lds-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

void CompileLdsBytes(const std::uint8_t* data, std::size_t size) {
  static TFuzzFolder folder;
  static TLdsCompiler compiler(folder.Path().string() + "/");
  static TConfigEngine engine;
  if (!engine.HasTables()) {
    LdsAllocTables(engine);
    engine.Compiler = &compiler;
  }
  std::error_code ignored;
  fs::remove(folder.Path() / "input.cd", ignored);
  std::ofstream(folder.Path() / "input.lds", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!LdsLoad(engine, folder.Path().string() + "/", "input", 2)) return;
  TLdsTables& t = engine.Tables();
  for (int a = 1; a < t.Counts.NextAttrib; ++a) IsAttribAvailable(engine, a);
  for (int i = 1; i < t.Counts.NextInsert; ++i) {
    IsInsertActive(engine, i);
    TMatrix4 m = IdentityMatrix4;
    BuildInsertMatrix(t, i, m);
  }
}

}  // namespace zo::fuzz
