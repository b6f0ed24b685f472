// Built-ins that print through the core's print event, report and collect
// memory, tell the interpreter's version and start or stop the debugger.
// Printed line ends are the two characters backslash and "n"; the host
// decides how to show them.

#include "lisp/LvBuiltin.h"
#include "lisp/LvBuiltinArguments.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvMemoryUsage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace zo {
namespace {

constexpr std::string_view kVersionText = "Zo rule interpreter, release 2.0\\nZo configurator\\n";

std::int32_t ClampedInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// "%d celle, %d bytes." filled in order.
std::string MemoryText(std::int64_t cells, std::int64_t bytes) {
  std::string text = "%d celle, %d bytes.";
  for (const std::int64_t value : {cells, bytes}) text.replace(text.find("%d"), 2, std::to_string(value));
  return text;
}

// The text form of the first argument's value.
TLvCell* Princ(const TLvBuiltinCall& call) {
  if (call.arguments != nullptr) {
    const TLvCell* value = TLvCell::Eval(TLvCell::Car(call.arguments));
    if (value != nullptr && value->PrintsItsText()) call.core.Print(TLvCell::AsText(value));
  }
  return call.CMM().NewTempCell(TLvTag::Void);
}

// The value in double quotes followed by the line-end marker.
TLvCell* Print(const TLvBuiltinCall& call) {
  if (call.arguments != nullptr) {
    const TLvCell* value = TLvCell::Eval(TLvCell::Car(call.arguments));
    if (value != nullptr && value->PrintsItsText()) call.core.Print("\"" + TLvCell::AsText(value) + "\"\\n");
  }
  return call.CMM().NewTempCell(TLvTag::Void);
}

TLvCell* Terpri(const TLvBuiltinCall& call) {
  call.core.Print("\\n");
  return call.CMM().NewTempCell(TLvTag::Void);
}

TLvCell* Ver(const TLvBuiltinCall& call) {
  call.core.Print(kVersionText);
  return TLvCell::SharedNil();
}

// (mem) prints the count of cells and their bytes; with any argument (not
// evaluated) it returns the two numbers as a list instead.
TLvCell* Mem(const TLvBuiltinCall& call) {
  const std::int64_t cells = CountAllCells(call.CMM());
  const std::int64_t bytes = cells * kCellStorageSize;
  if (call.arguments == nullptr) {
    call.core.Print(MemoryText(cells, bytes));
    return TLvCell::SharedNil();
  }
  TLvListBuilder list(call.CMM());
  list.AppendCell(NewTempInt(call, ClampedInt(cells)));
  list.AppendCell(NewTempInt(call, ClampedInt(bytes)));
  return list.List();
}

TLvCell* Gc(const TLvBuiltinCall& call) {
  call.CMM().Collect();
  return TLvCell::SharedNil();
}

// The pause begins when the host next processes its messages.
TLvCell* DebugStart(const TLvBuiltinCall& call) {
  if (!call.core.Debugging()) call.core.PostDebugMessage(kDebugStartMessage);
  return NewTempInt(call, 1);
}

TLvCell* DebugStop(const TLvBuiltinCall& call) {
  if (call.core.Debugging()) call.core.PostDebugMessage(kDebugStopMessage);
  return NewTempInt(call, 1);
}

const TLvBuiltin kSystemBuiltins[] = {
    {"princ", "(princ arg)", "PRINC", Princ},
    {"print", "(print arg)", "PRINT", Print},
    {"terpri", "", "TERPRI", Terpri},
    {"ver", "", "VER", Ver},
    {"mem", "", "MEM", Mem},
    {"gc", "", "GC", Gc},
    {"DebugStart", "", "DEBUGSTART", DebugStart},
    {"DebugStop", "", "DEBUGSTOP", DebugStop},
};

}  // namespace

std::span<const TLvBuiltin> SystemBuiltins() { return kSystemBuiltins; }

}  // namespace zo
