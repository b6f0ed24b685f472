#pragma once
// Making a descriptor the loaded one: from its current compiled file, or by
// compiling its source and writing a new compiled file; then its rules start.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

// The steps of one compile of a descriptor source into the tables, run by
// LdsLoad in this order; the descriptor compiler implements them.
class TLdsCompileChain {
 public:
  virtual ~TLdsCompileChain() = default;
  // Resets the tables, creates the compiler log, opens the source.
  [[nodiscard]] virtual bool OpenSource(TConfigEngine& engine, const std::string& path, std::uint8_t language) = 0;
  // The five section passes.
  [[nodiscard]] virtual bool ReadOperators(TConfigEngine& engine) = 0;
  // The cross-check of the names the sections refer to.
  [[nodiscard]] virtual bool CheckNames(TConfigEngine& engine) = 0;
  // The compile listing, after the compiled file was written.
  virtual void WriteListing(TConfigEngine& engine, const std::string& path) = 0;
  // Closes the source and the log; called after every opened compile.
  virtual void CloseFiles(TConfigEngine& engine) = 0;
};

// Loads folder + name (any extension; the source is the ".lds"). True when
// the tables now hold the descriptor; false, with the tables, the rules and
// the configuration as they were, when it cannot be loaded. A source that fails to compile leaves
// its older compiled file unstamped, so every later load compiles again and
// reports the error instead of using the stale file.
[[nodiscard]] bool LdsLoad(TConfigEngine& engine, std::string_view folder, std::string_view name,
                           std::uint8_t language);

// The descriptor language of a program language (0 Italian, 1 English,
// 2 German, 3 French, 4 Spanish): 0 ITA, 2 ING, 1 TED, 3 FRA, 4 SPA; 0 for
// any other.
std::uint8_t LdsLanguageIndex(std::int32_t programLanguage);

}  // namespace zo
