/*
 * Keeps the table of configuration built-ins and the one current core they work in.
 * RegisterConfBuiltins installs every entry in a core, wrapped so that a call makes its own core
 * current while the handler runs; handlers reach it through ConfBuiltinCore. The formula reader is
 * a separate hook, set from outside and queried by name.
 */
#include "config/ConfBuiltins.h"

#include <array>
#include <utility>
#include <vector>

#include "lisp/LvLispCore.h"

namespace zo {
namespace {

using namespace conf_builtins;

// Not owned here; ForgetConfBuiltinCore clears it so that no pointer to a departed core remains.
TLvLispCore* gConfCore = nullptr;
TConfFormulaReader gFormulaReader;

constexpr std::array<TConfBuiltin, 30> kGeneral = {{
    {"LV_GCode", GCode},
    {"LV_GCode01", GCode01},
    {"LV_GCode02", GCode02},
    {"LV_GCode03", GCode03},
    {"LV_Combine", Combine},
    {"LV_Combine1", Combine1},
    {"LV_Rotate", Rotate},
    {"LV_FormatFloat", FormatFloat},
    {"LV_CopyFile", CopyFile},
    {"LV_EvaluateFormula", EvaluateFormula},
    {"LV_EF", EF},
    {"LV_Scegli", Scegli},
    {"LV_ScegliCodice", Scegli},
    {"LV_Trad", Trad},
    {"LV_TradU", TradU},
    {"LV_TradL", TradL},
    {"LV_TradUL", TradUL},
    {"LV_Uppercase", Uppercase},
    {"LV_Lowercase", Lowercase},
    {"LV_FormatDateTime", FormatDateTime},
    {"LV_CompareDateTime", CompareDateTime},
    {"LV_EncodeDateTime", EncodeDateTime},
    {"LV_DecodeDateTime", DecodeDateTime},
    {"LV_DebugMsg", DebugMsg},
    {"LV_Append", Append},
    {"LV_Cons", Cons},
    {"LV_Remove", Remove},
    {"LV_StringReplace", StringReplace},
    {"LV_Substn", Substn},
    {"LV_FileExists", FileExists},
}};

constexpr std::array<TConfBuiltin, 19> kDataSets = {{
    {"LVLQ_OpenQuery", OpenQuery}, {"LVLQ_TableAttach", TableAttach}, {"LVLQ_CloseQuery", CloseQuery},
    {"LVLQ_Locate", Locate},       {"LVLQ_CloseAll", CloseAll},       {"LVLQ_RecordCount", RecordCount},
    {"LVLQ_Eof", Eof},             {"LVLQ_Bof", Bof},                 {"LVLQ_First", First},
    {"LVLQ_Next", Next},           {"LVLQ_Prior", Prior},             {"LVLQ_Last", Last},
    {"LVLQ_Append", AppendRow},    {"LVLQ_Insert", InsertRow},        {"LVLQ_Delete", DeleteRow},
    {"LVLQ_Edit", Edit},           {"LVLQ_Post", Post},               {"LVLQ_Cancel", Cancel},
    {"LVLQ_Field", Field},
}};

// Joins the general, mathematical and data set built-ins, in that order.
std::vector<TConfBuiltin> BuildList() {
  std::vector<TConfBuiltin> list(kGeneral.begin(), kGeneral.end());
  const std::span<const TConfBuiltin> math = MathBuiltins();
  list.insert(list.end(), math.begin(), math.end());
  list.insert(list.end(), kDataSets.begin(), kDataSets.end());
  return list;
}

}  // namespace

std::span<const TConfBuiltin> ConfBuiltinList() {
  // Built on the first call and never changed afterwards, so the returned spans stay valid.
  static const std::vector<TConfBuiltin> list = BuildList();
  return list;
}

void RegisterConfBuiltins(TLvLispCore* core) {
  if (core == nullptr) return;
  gConfCore = core;
  TLvCellMemoryManager& cmm = core->CMM();
  // Earlier external functions are dropped first, so registering the same core again starts
  // afresh. Both pools are unlocked only while the functions are added.
  cmm.ClearExternalFunctions();
  cmm.CommandPool().SetLocked(false);
  cmm.ExternalPool().SetLocked(false);
  for (const TConfBuiltin& builtin : ConfBuiltinList()) {
    // A call works in the core it was made in, even when a later
    // registration named another core and that one is gone.
    core->RegisterFunction(builtin.name, "", [core, handler = builtin.handler](TLvCell* arguments) {
      // With core B registered, a call made in core A sets A as current and puts B back
      // afterwards. The destructor does this, so it also happens when the handler throws.
      TLvLispCore* const registered = std::exchange(gConfCore, core);
      struct TRestore {
        TLvLispCore* core;
        ~TRestore() { gConfCore = core; }
      } restore{registered};
      return handler(arguments);
    });
  }
  cmm.CommandPool().SetLocked(true);
  cmm.ExternalPool().SetLocked(true);
}

TLvLispCore* ConfBuiltinCore() { return gConfCore; }

void ForgetConfBuiltinCore(const TLvLispCore* core) {
  // The comparison matters when another core has been registered since: forgetting the older one
  // must leave the newer in place.
  if (gConfCore == core) gConfCore = nullptr;
}

void SetConfFormulaReader(TConfFormulaReader reader) { gFormulaReader = std::move(reader); }

std::optional<std::string> ReadConfFormula(std::string_view name) {
  // Calling an empty std::function would throw, so having no reader gives no formula instead.
  if (!gFormulaReader) return std::nullopt;
  return gFormulaReader(name);
}

}  // namespace zo
