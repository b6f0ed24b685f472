#pragma once
// The host functions that the configuration engine adds to its rule core:
// the general LV_* built-ins, the LVMH_* mathematics and the LVLQ_* data
// sets, 99 names in a fixed order. A built-in receives its argument
// expressions unevaluated and evaluates each one itself, once for its type
// check and again for its value, so an argument with side effects runs twice.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lisp/LvCell.h"

namespace zo {

class TLvLispCore;
class TDataLayer;
class TR8Table;

using TConfBuiltinHandler = TLvCell* (*)(TLvCell* arguments);

struct TConfBuiltin {
  std::string_view name;        // as registered; the core finds it in any case
  TConfBuiltinHandler handler;
};

// The 99 names in registration order.
std::span<const TConfBuiltin> ConfBuiltinList();

// Clears every host function of the core and registers the built-ins of the
// list; the command and host-function pools are locked afterwards. A null core changes nothing.
void RegisterConfBuiltins(TLvLispCore* core);

// The core of the running built-in call, else that of the last
// registration; null before the first.
TLvLispCore* ConfBuiltinCore();
// A core that goes away stops being the registered one.
void ForgetConfBuiltinCore(const TLvLispCore* core);

// The text of a formula of the sets table by name; nullopt when it has no
// row. Installed by the configuration data module; without it every formula
// is missing.
using TConfFormulaReader = std::function<std::optional<std::string>(std::string_view name)>;
void SetConfFormulaReader(TConfFormulaReader reader);
std::optional<std::string> ReadConfFormula(std::string_view name);

// The code table A2_Gcod the code look-ups read; installed by the
// configuration data module, null while it has none.
void SetConfCodeTable(TR8Table* table);
// The data layer whose aliases the data-set built-ins open queries on (a
// change of layer drops every slot and query of the one before), and the
// folder of their SQL files (empty unless set: no file is read).
void SetConfDataLayer(TDataLayer* layer);
void SetConfSchemaFolder(std::string folder);

// The handlers, by group.
namespace conf_builtins {
TLvCell* GCode(TLvCell* arguments);
TLvCell* GCode01(TLvCell* arguments);
TLvCell* GCode02(TLvCell* arguments);
TLvCell* GCode03(TLvCell* arguments);
TLvCell* Combine(TLvCell* arguments);
TLvCell* Combine1(TLvCell* arguments);
TLvCell* OpenQuery(TLvCell* arguments);
TLvCell* TableAttach(TLvCell* arguments);
TLvCell* CloseQuery(TLvCell* arguments);
TLvCell* Locate(TLvCell* arguments);
TLvCell* CloseAll(TLvCell* arguments);
TLvCell* RecordCount(TLvCell* arguments);
TLvCell* Eof(TLvCell* arguments);
TLvCell* Bof(TLvCell* arguments);
TLvCell* First(TLvCell* arguments);
TLvCell* Next(TLvCell* arguments);
TLvCell* Prior(TLvCell* arguments);
TLvCell* Last(TLvCell* arguments);
TLvCell* AppendRow(TLvCell* arguments);
TLvCell* InsertRow(TLvCell* arguments);
TLvCell* DeleteRow(TLvCell* arguments);
TLvCell* Edit(TLvCell* arguments);
TLvCell* Post(TLvCell* arguments);
TLvCell* Cancel(TLvCell* arguments);
TLvCell* Field(TLvCell* arguments);
TLvCell* Rotate(TLvCell* arguments);
TLvCell* FormatFloat(TLvCell* arguments);
TLvCell* CopyFile(TLvCell* arguments);
TLvCell* EvaluateFormula(TLvCell* arguments);
TLvCell* EF(TLvCell* arguments);
TLvCell* Scegli(TLvCell* arguments);
TLvCell* Trad(TLvCell* arguments);
TLvCell* TradU(TLvCell* arguments);
TLvCell* TradL(TLvCell* arguments);
TLvCell* TradUL(TLvCell* arguments);
TLvCell* Uppercase(TLvCell* arguments);
TLvCell* Lowercase(TLvCell* arguments);
TLvCell* FormatDateTime(TLvCell* arguments);
TLvCell* CompareDateTime(TLvCell* arguments);
TLvCell* EncodeDateTime(TLvCell* arguments);
TLvCell* DecodeDateTime(TLvCell* arguments);
TLvCell* DebugMsg(TLvCell* arguments);
TLvCell* Append(TLvCell* arguments);
TLvCell* Cons(TLvCell* arguments);
TLvCell* Remove(TLvCell* arguments);
TLvCell* StringReplace(TLvCell* arguments);
TLvCell* Substn(TLvCell* arguments);
TLvCell* FileExists(TLvCell* arguments);
// The 50 mathematics built-ins, in registration order.
std::span<const TConfBuiltin> MathBuiltins();
}  // namespace conf_builtins

}  // namespace zo
