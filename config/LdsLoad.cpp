#include "config/LdsLoad.h"

#include "app/EngineLog.h"
#include "config/LdsCdFile.h"
#include "config/LdsCompiler.h"
#include "config/LdsInserts.h"

namespace zo {
namespace {

// The compile of steps 4.1 to 4.4; true when every step succeeded.
bool Compile(TConfigEngine& engine, TLdsCompileChain& compiler, const std::string& path) {
  if (!compiler.ReadOperators(engine)) {
    LogProc("Errore nella lettura degli operatori " + path);
    return false;
  }
  if (!compiler.CheckNames(engine)) {
    LogProc("Errore nel controllo nomi simboli " + path);
    return false;
  }
  ResetAngleValues(engine.Tables());
  if (!LdsWriteCd(engine.Tables(), path)) {
    LogProc("Errore nella compilazione " + path);
    return false;
  }
  compiler.WriteListing(engine, path);
  return true;
}

// A compile fills the engine's spare tables; the loaded descriptor's come
// back unless the compile is kept, so a source that fails to compile (or is
// gone) leaves the configuration as it was.
class TCompileTables {
 public:
  explicit TCompileTables(TConfigEngine& engine) : engine_(engine) { engine_.SwapSpareTables(); }
  ~TCompileTables() {
    if (!kept_) engine_.SwapSpareTables();
  }
  TCompileTables(const TCompileTables&) = delete;
  TCompileTables& operator=(const TCompileTables&) = delete;

  void Keep() { kept_ = true; }

 private:
  TConfigEngine& engine_;
  bool kept_ = false;
};

}  // namespace

bool LdsLoad(TConfigEngine& engine, std::string_view folder, std::string_view name, std::uint8_t language) {
  const std::string path = LdsSourceName(std::string(folder) + std::string(name));
  engine.UserChoices.Clear();
  LogProc("Sto leggendo l'lds: " + path);
  ProgramLog().Flush();
  if (!engine.HasTables()) return false;
  if (LdsReadCd(engine, path)) return true;
  TLdsCompiler builtIn;
  TLdsCompileChain& compiler = engine.Compiler != nullptr ? *engine.Compiler : builtIn;
  TCompileTables tables(engine);
  if (!compiler.OpenSource(engine, path, language)) return false;
  const bool compiled = Compile(engine, compiler, path);
  compiler.CloseFiles(engine);
  // Also after a failure: the .cd of the last good compile then counts as
  // current, and the next load uses it instead of failing again.
  LdsStampCdDate(path);
  if (!compiled) return false;
  tables.Keep();
  engine.Hooks().RunCompositionInit(engine);
  return true;
}

std::uint8_t LdsLanguageIndex(std::int32_t programLanguage) {
  switch (programLanguage) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 3;
    case 4:
      return 4;
    default:
      return 0;
  }
}

}  // namespace zo
