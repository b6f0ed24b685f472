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
#include <string_view>

#include "config/CatalogueTables.h"
#include "config/CompositionRecords.h"
#include "config/LdsRuleHooks.h"
#include "config/LdsTables.h"
#include "config/UserChoices.h"

namespace zo {

class TLdsCompileChain;
class TR8Table;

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

  // Puts the spare tables (new ones the first time) in place of the loaded
  // ones, which become the spare; a second call puts them back. A compile
  // fills the spare, so that one that fails leaves the loaded descriptor as
  // it was, and the tables a compile replaces are the next one's to fill.
  void SwapSpareTables();

  TLdsRuleHooks& Hooks() { return *hooks_; }
  // Installs the rule module (not owned); nullptr restores the engine without rules.
  void InstallHooks(TLdsRuleHooks* hooks) { hooks_ = hooks ? hooks : &noRules_; }

  // The whole re-evaluation of the configuration: ReevaluateConfiguration on
  // this engine from construction on.
  std::function<void()> ReevaluateHook;

  // Outcome of the last re-evaluation's value checks: whether an available
  // attribute failed its check or the rules reported an error, and the
  // message of the last value that failed (kept until the next failure).
  bool ConfErrorFlag = false;
  std::string LastCheckMessage;

  // The product table (A2_Prod) of the catalogue checks (not owned); nullptr
  // while it is not bound, which the checks take as a table not open.
  TR8Table* ProductTable = nullptr;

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

  // The composition of the live configuration as of the last scan
  // (ScanCompositionAttributes).
  TCompositionScan Composition;

  // The values the user chose in the configuration loaded; a load forgets them.
  TUserChoices UserChoices;

  // The number of lamps of the lamp code per product of the code, from the
  // network catalogue; until it is bound every product has one lamp.
  std::function<std::int32_t(std::string_view code, std::string_view lamp)> LampCountForProduct;

 private:
  friend bool LdsAllocTables(TConfigEngine& engine);
  friend bool LdsFreeTables(TConfigEngine& engine);

  std::unique_ptr<TLdsTables> tables_;
  std::unique_ptr<TLdsTables> spareTables_;
  TLdsRuleHooks noRules_;
  TLdsRuleHooks* hooks_ = &noRules_;
};

// Allocates the tables (replacing any earlier ones) and writes the size
// report to the engine log. False, with the failure logged and no tables,
// when memory runs out.
[[nodiscard]] bool LdsAllocTables(TConfigEngine& engine);

// Releases the tables; true also when none were allocated.
[[nodiscard]] bool LdsFreeTables(TConfigEngine& engine);

}  // namespace zo
