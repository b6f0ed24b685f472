/*
 * Writes the given bytes as a descriptor source, compiles and loads it through LdsLoad, and
 * queries the attributes and inserts of a result that loaded. Folder, compiler and engine are
 * static, so calls must not overlap.
 */
#include "tests/config/fuzz/LdsFuzzEntry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "config/ConfigEngine.h"
#include "config/LdsAvailability.h"
#include "config/LdsCompiler.h"
#include "config/LdsInserts.h"
#include "config/LdsLoad.h"
#include "tests/fuzz/FuzzFolder.h"

namespace zo::fuzz {
namespace fs = std::filesystem;

void CompileLdsBytes(const std::uint8_t* data, std::size_t size) {
  static const TFuzzFolder folder("zo-lds-fuzz", false);
  // Declared before the engine, which keeps a pointer to it: statics are destroyed in reverse
  // order, so the compiler outlives the engine.
  static TLdsCompiler compiler(folder.Path().string() + "/");
  static TConfigEngine engine;
  if (!engine.HasTables()) {
    if (!LdsAllocTables(engine)) throw std::bad_alloc();
    engine.Compiler = &compiler;
  }
  std::error_code ignored;
  // Removes the compiled file of the previous input, so that it cannot be loaded in place of the
  // new source. On the first run there is none, hence the ignored error.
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
