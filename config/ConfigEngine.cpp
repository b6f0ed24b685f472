/*
 * Holds the descriptor tables of an engine as a set in use and a spare one that can change places
 * with it. Tables() throws while no set is in use, so LdsAllocTables normally comes first.
 * LdsFreeTables drops both sets.
 */
#include "config/ConfigEngine.h"

#include <new>
#include <stdexcept>
#include <string>

#include "app/EngineLog.h"
#include "config/CdLayout.h"
#include "config/ReevaluateConfiguration.h"

namespace zo {
namespace {

void LogSize(const char* label, std::size_t size) { LogProc(std::string(label) + std::to_string(size)); }

// The first lines give the size of whole tables, record size times capacity; those starting with 1
// give single records.
void LogSizeReport() {
  LogProc("Grandezze LDS  -----------------------------------");
  LogSize("Testata     : ", cd::kHeaderSize);
  LogSize("Sorgenti    : ", cd::kSourceSize * kLdsMaxSources);
  LogSize("Ganci       : ", cd::kHookSize * kLdsMaxHooks);
  LogSize("Fotometriche: ", cd::kFotomSize * kLdsMaxFotoms);
  LogSize("Attributi   : ", cd::kAttribSize * kLdsMaxAttribs);
  LogSize("Attributi I : ", cd::kAttribStateSize * kLdsMaxAttribs);
  LogSize("Valori attr : ", cd::kValueSize * kLdsMaxValues);
  LogSize("Valori_cond : ", cd::kCondBlockSize * kLdsMaxCondBlocks);
  LogSize("Inserimenti : ", cd::kInsertSize * kLdsMaxInserts);
  LogSize("Condins     : ", cd::kInsertCondSize * kLdsMaxInsertConds);
  LogSize("Angoli      : ", cd::kAngleSize * kLdsMaxAngles);
  LogSize("Disegni     : ", cd::kDrawingSize * kLdsMaxDrawings);
  LogSize("1 sorgente  : ", cd::kSourceSize);
  LogSize("1 gancio    : ", cd::kHookSize);
  LogSize("1 fotom     : ", cd::kFotomSize);
  LogSize("1 attrib    : ", cd::kAttribSize);
  LogSize("1 valore at : ", cd::kValueSize);
  LogSize("1 inserim   : ", cd::kInsertSize);
  LogSize("1 condins   : ", cd::kInsertCondSize);
  LogSize("1 angolo    : ", cd::kAngleSize);
  LogSize("1 tipocompo : ", 1);
}

}  // namespace

// The hook captures this, so it works on this very object and must not outlive it.
TConfigEngine::TConfigEngine() : ReevaluateHook([this] { ReevaluateConfiguration(*this); }) {}
TConfigEngine::~TConfigEngine() = default;

TLdsTables& TConfigEngine::Tables() {
  if (!tables_) throw std::logic_error("descriptor tables not allocated");
  return *tables_;
}

const TLdsTables& TConfigEngine::Tables() const {
  if (!tables_) throw std::logic_error("descriptor tables not allocated");
  return *tables_;
}

// The spare set is made at the first swap and a second swap brings the former tables back.
// References taken from Tables() earlier stay with their old set, which is then the spare.
void TConfigEngine::SwapSpareTables() {
  if (!spareTables_) spareTables_ = std::make_unique<TLdsTables>();
  tables_.swap(spareTables_);
}

bool LdsAllocTables(TConfigEngine& engine) {
  // Both old sets go before the new one is made, which lowers the peak memory. After a failed
  // allocation no tables are left and the result is false.
  engine.tables_.reset();
  engine.spareTables_.reset();
  try {
    engine.tables_ = std::make_unique<TLdsTables>();
  } catch (const std::bad_alloc&) {
    LogProc("Memoria insufficiente per le tabelle LDS");
  }
  LogSizeReport();
  return engine.tables_ != nullptr;
}

bool LdsFreeTables(TConfigEngine& engine) {
  engine.tables_.reset();
  engine.spareTables_.reset();
  return true;
}

}  // namespace zo
