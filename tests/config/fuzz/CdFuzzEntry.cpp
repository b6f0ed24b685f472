/*
 * Writes the given bytes to a .cd file, loads it into a single engine and, if the reader accepts
 * it, calls the engine's queries on the loaded records. The folder and the engine are static and
 * serve later inputs too, so one input's tables are in place when the next is read. The file and
 * the engine are shared without a lock, so calls must not overlap.
 */
#include "tests/config/fuzz/CdFuzzEntry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "app/geometry/Matrix4.h"
#include "config/ConfigEngine.h"
#include "config/LdsAvailability.h"
#include "config/LdsCdFile.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "tests/fuzz/FuzzFolder.h"

namespace zo::fuzz {
namespace {

namespace fs = std::filesystem;

// Allocates the tables on first use and keeps them. A failed allocation throws, so that it is not
// mistaken for a refused input.
TConfigEngine& Engine() {
  static TConfigEngine engine;
  if (!engine.HasTables() && !LdsAllocTables(engine)) throw std::bad_alloc();
  return engine;
}

void ExerciseEngine(TConfigEngine& engine) {
  TLdsTables& t = engine.Tables();
  TValueIndexSet set;
  GetCurrentValueIndexes(t, set);
  std::string main;
  GetMainAttribValue(t, main);
  // Index 0 is skipped because records start at 1, and the Next counters are one past the last
  // record.
  for (int a = 1; a < t.Counts.NextAttrib; ++a) {
    IsAttribAvailable(engine, a);
    IsAttribValueValid(t, a);
    std::int32_t number = 0;
    std::int32_t condAttrib = 0;
    // A copy, so that the value passed on stays the same even if the calls below change the
    // attribute.
    const std::string value = t.Attrib(a).CurrentValue;
    CheckValueConstraints(engine, a, value, number, condAttrib);
    ApplyValueConstraints(engine, a, value, number, value, a, condAttrib);
  }
  for (int i = 1; i < t.Counts.NextInsert; ++i) {
    IsInsertActive(engine, i);
    TMatrix4 m = IdentityMatrix4;
    BuildInsertMatrix(t, i, m);
    BuildInsertRotationMatrix(t, i, m);
  }
  for (int s = 1; s < t.Counts.NextSource; ++s) SourceBelongsToInsert(engine, s, t.Source(s).InsertIndex);
  for (int a = 1; a < t.Counts.NextAngle; ++a) MapAngleValue(t, a, 45.0);
  ResetAngleValues(t);
}

}  // namespace

void ReadCdBytes(const std::uint8_t* data, std::size_t size) {
  static const TFuzzFolder folder("zo-cd-fuzz", false);
  const fs::path cd = folder.Path() / "input.cd";
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // reader opens the file.
  std::ofstream(cd, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TConfigEngine& engine = Engine();
  if (LdsReadCd(engine, (folder.Path() / "input.lds").string())) ExerciseEngine(engine);
}

}  // namespace zo::fuzz
