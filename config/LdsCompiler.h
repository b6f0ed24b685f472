#pragma once
// The descriptor compiler: a .lds source read in five passes (SYMBOL,
// ATTRIB, FOTOM, INSERT, ANGLE) into the tables, its names cross-checked,
// every message and, after a good compile, the listing written to the log
// "ldslog" in the program folder. One compile at a time.

#include <memory>
#include <string>
#include <string_view>

#include "config/LdsCompileState.h"
#include "config/LdsLoad.h"

namespace zo {

class TLdsCompiler : public TLdsCompileChain {
 public:
  // The log goes to `logFolder` + "ldslog"; with no folder given, to the
  // program folder of the environment block at the time of the compile.
  explicit TLdsCompiler(std::string logFolder = {});
  ~TLdsCompiler() override;

  [[nodiscard]] bool OpenSource(TConfigEngine& engine, const std::string& path, std::uint8_t language) override;
  [[nodiscard]] bool ReadOperators(TConfigEngine& engine) override;
  [[nodiscard]] bool CheckNames(TConfigEngine& engine) override;
  void WriteListing(TConfigEngine& engine, const std::string& path) override;
  void CloseFiles(TConfigEngine& engine) override;

 private:
  std::string logFolder_;
  std::unique_ptr<TLdsCompileState> state_;
};

// The line check outside sections: true for a line of a single word and for
// a line whose first word (upper-cased) is one of the specifiers.
bool LdsIsKeyword(std::string_view line);

}  // namespace zo
