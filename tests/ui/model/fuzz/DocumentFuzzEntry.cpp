/*
 * Turns raw bytes into a saved configuration, applies it to one engine kept for the whole process,
 * and aborts when an accepted document cannot be written back. Input refused while reading or
 * applying just returns.
 */
#include "tests/ui/model/fuzz/DocumentFuzzEntry.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/model/ConfigDocument.h"

namespace zo::fuzz {

namespace {

struct TDocumentTarget {
  TDocumentTarget() {
    if (!LdsAllocTables(engine)) std::abort();
    test::LoadFixtureDescriptor(engine);
    // Attributes are numbered from 1 and NextAttrib is one past the last, so attribute a is kept
    // at values[a - 1]: LINEA, number 1, at index 0.
    for (int a = 1; a < engine.Tables().Counts.NextAttrib; ++a) values.push_back(engine.Tables().Attrib(a).CurrentValue);
  }

  // The descriptor's values as loaded; cheaper than loading it again.
  void Reset() {
    for (int a = 1; a < engine.Tables().Counts.NextAttrib; ++a)
      engine.Tables().Attrib(a).CurrentValue = values[static_cast<std::size_t>(a - 1)];
    modules = {};
  }

  TConfigEngine engine;
  TModuleCheckLists modules;
  std::vector<std::string> values;
};

}  // namespace

void ReadDocumentBytes(const std::uint8_t* data, std::size_t size) {
  static TDocumentTarget target;
  // Resetting first lets the early returns below skip any clean-up.
  target.Reset();
  std::string error;
  const std::optional<std::string> confSave =
      ReadConfSaveFromXml(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!confSave) return;
  if (!ApplyConfSaveString(target.engine, target.modules, *confSave, error)) return;
  // Whatever was taken must write again.
  if (BuildConfigDocument(target.engine, target.modules, TDateTime{46000.5}).size() < 2) std::abort();
}

}  // namespace zo::fuzz
