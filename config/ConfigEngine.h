#pragma once
// The run-wide state of the configuration engine: the descriptor tables, the
// rule hooks, the re-evaluation hook and the few services the engine takes
// from the start-up (texts by number, the workstation's temporary folder,
// the descriptor compiler). One object per run, set up by the start-up and
// handed to every engine operation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/CatalogueTables.h"
#include "config/LdsRuleHooks.h"
#include "config/LdsTables.h"

namespace zo {

class TLdsCompileChain;

class TConfigEngine {
 public:
  TConfigEngine();
  ~TConfigEngine();
  TConfigEngine(const TConfigEngine&) = delete;
  TConfigEngine& operator=(const TConfigEngine&) = delete;

  bool HasTables() const { return tables_ != nullptr; }
  // The tables; std::logic_error before LdsAllocTables.
  TLdsTables& Tables();
  const TLdsTables& Tables() const;

  TLdsRuleHooks& Hooks() { return *hooks_; }
  // Installs the rule module (not owned); nullptr restores the engine without rules.
  void InstallHooks(TLdsRuleHooks* hooks) { hooks_ = hooks ? hooks : &noRules_; }

  // The whole re-evaluation of the configuration; empty until it is installed.
  std::function<void()> ReevaluateHook;

  // The translated text of a number in the program language; until the text
  // table is bound, every text is empty (as for a table that is not open).
  std::function<std::string(std::int32_t)> TextById;

  // The workstation's temporary folder, ending with "/", or empty. The local
  // copies of compiled descriptors live in the folder "Lds/" beside it.
  std::string TempFolder;

  // A descriptor compiler in place of the library's own (not owned); nullptr
  // compiles with TLdsCompiler.
  TLdsCompileChain* Compiler = nullptr;

  // The tables that describe attribute values (not owned).
  TCatalogueTables Catalogue;

 private:
  friend bool LdsAllocTables(TConfigEngine& engine);
  friend bool LdsFreeTables(TConfigEngine& engine);

  std::unique_ptr<TLdsTables> tables_;
  TLdsRuleHooks noRules_;
  TLdsRuleHooks* hooks_ = &noRules_;
};

// Allocates the tables (replacing any earlier ones) and writes the size
// report to the engine log. False, with the failure logged and no tables,
// when memory runs out.
bool LdsAllocTables(TConfigEngine& engine);

// Releases the tables; true also when none were allocated.
bool LdsFreeTables(TConfigEngine& engine);

}  // namespace zo
