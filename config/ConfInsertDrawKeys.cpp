// The key list an ON_INSERT_DRAW formula returns. Each item is a list of a
// key and its argument; an item that fails is skipped and unknown keys are
// ignored. Code, lamp and colour start empty and the quantity at 1.

#include <functional>
#include <map>
#include <string>

#include "app/data/TextCase.h"
#include "config/ConfRuleHooks.h"
#include "config/LdsLookups.h"
#include "config/LdsTables.h"
#include "lisp/LvCell.h"

namespace zo {
namespace {

TLvCell* Nth(TLvCell* list, int n) {
  for (int i = 0; i < n && list != nullptr; ++i) list = TLvCell::Cdr(list);
  return TLvCell::Car(list);
}

std::string ArgumentText(TLvCell* argument) { return TLvCell::AsText(TLvCell::Eval(argument)); }
double Number(TLvCell* argument) { return TLvCell::AsFloat(TLvCell::Eval(argument)); }

// Three numbers of a list given as written; missing ones are 0.
TPoint3D Point(TLvCell* list) {
  return {Number(Nth(list, 0)), Number(Nth(list, 1)), Number(Nth(list, 2))};
}

// (axis angle x y z): an axis other than X, Y or Z leaves the entry alone,
// and an item with the axis alone keeps its angle and point.
void ApplyRotation(TLvCell* item, TLdsRotation& entry) {
  const std::string axis = TLvCell::AsText(TLvCell::Car(item));
  if (axis != "X" && axis != "Y" && axis != "Z") return;
  entry.Axis = static_cast<std::uint8_t>(axis[0] - 'X');
  if (TLvCell::Cdr(item) == nullptr) return;
  entry.Angle = Number(Nth(item, 1));
  entry.Point = {Number(Nth(item, 2)), Number(Nth(item, 3)), Number(Nth(item, 4))};
}

using TKeyHandler = std::function<void(TLdsInsert&, TLvCell* item)>;

const std::map<std::string, TKeyHandler>& KeyHandlers() {
  static const std::map<std::string, TKeyHandler> handlers = {
      {"GRFILE", [](TLdsInsert& i, TLvCell* item) { i.FileName = CutLdsText(ArgumentText(Nth(item, 1)), 25); }},
      {"CODE", [](TLdsInsert& i, TLvCell* item) { i.Code = CutLdsText(ArgumentText(Nth(item, 1)), 20); }},
      {"LAMP", [](TLdsInsert& i, TLvCell* item) { i.Lamp = CutLdsText(ArgumentText(Nth(item, 1)), 20); }},
      {"COLOR", [](TLdsInsert& i, TLvCell* item) { i.Color = CutLdsText(ArgumentText(Nth(item, 1)), 20); }},
      {"QTY", [](TLdsInsert& i, TLvCell* item) { i.Qty = Number(Nth(item, 1)); }},
      {"HOLDER1", [](TLdsInsert& i, TLvCell* item) { i.Holder1 = CutLdsText(ArgumentText(Nth(item, 1)), 20); }},
      {"HOLDER2",
       [](TLdsInsert& i, TLvCell* item) { i.Holder2 = TLvCell::AsInteger(TLvCell::Eval(Nth(item, 1))); }},
      {"HOLDER3",
       [](TLdsInsert& i, TLvCell* item) { i.Holder3 = TLvCell::AsInteger(TLvCell::Eval(Nth(item, 1))); }},
      {"POSITION", [](TLdsInsert& i, TLvCell* item) { i.Position = Point(Nth(item, 1)); }},
      {"DIMENSION", [](TLdsInsert& i, TLvCell* item) { i.Dimension = Point(Nth(item, 1)); }},
      {"CENTER", [](TLdsInsert& i, TLvCell* item) { i.Center = Point(Nth(item, 1)); }},
      {"SCALE", [](TLdsInsert& i, TLvCell* item) { i.Scale = Point(Nth(item, 1)); }},
      // The insert has room for three rotations, however many the rule gives.
      {"ROTATION",
       [](TLdsInsert& i, TLvCell* item) {
         int count = 0;
         for (TLvCell* link = TLvCell::Cdr(item); link != nullptr && count < kLdsMaxRotations;
              link = TLvCell::Cdr(link), ++count)
           ApplyRotation(TLvCell::Car(link), i.Rotations[count]);
         i.RotationCount = count + 1;
       }},
      {"DESCRIPTION",
       [](TLdsInsert& i, TLvCell* item) { i.Description = CutLdsText(ArgumentText(Nth(Nth(item, 1), 0)), 76); }},
      {"TDESCRIPTION",
       [](TLdsInsert& i, TLvCell* item) {
         i.TDescription = TLvCell::AsInteger(TLvCell::Eval(Nth(Nth(item, 1), 0)));
       }},
  };
  return handlers;
}

}  // namespace

void ApplyInsertDrawKeys(TLdsTables& tables, int insert, TLvCell* value) {
  TLdsInsert& target = tables.Insert(insert);
  target.Code.clear();
  target.Lamp.clear();
  target.Color.clear();
  target.Qty = 1.0;
  for (TLvCell* link = value; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* item = TLvCell::Car(link);
    const auto handler = KeyHandlers().find(UpperCase(TLvCell::AsText(TLvCell::Car(item))));
    if (handler == KeyHandlers().end()) continue;
    TLdsInsert changed = target;
    try {
      handler->second(changed, item);
      target = changed;
    } catch (...) {
      // an item that fails is skipped
    }
  }
}

}  // namespace zo
