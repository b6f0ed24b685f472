// The printed forms of cells: the text form (AsText) and the form used in
// lists and messages (PrintString, which quotes strings).

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"
#include "platform/NumberFormat.h"

#include <string>

namespace zo {
namespace {

char DecimalSeparatorOf(const TLvCell& cell) {
  return cell.Manager() != nullptr ? cell.Manager()->Core().DecimalSeparator() : '.';
}

std::string TextOf(const TLvCell& cell) {
  switch (cell.Tag()) {
    case TLvTag::Void:
      return "";
    case TLvTag::Nil:
      return "nil";
    case TLvTag::T:
      return "T";
    case TLvTag::Int:
    case TLvTag::Error:
      return std::to_string(cell.IntValue());
    case TLvTag::Real:
      return FormatGeneral(cell.RealValue(), 15, DecimalSeparatorOf(cell));
    case TLvTag::Str:
    case TLvTag::Builtin:
    case TLvTag::External:
    case TLvTag::Command:
    case TLvTag::Function:
      return cell.Name();
    case TLvTag::Sym:
    case TLvTag::Ref:
    case TLvTag::File:
    case TLvTag::FunctionRef:
      return UpperAscii(cell.Name());
    case TLvTag::Pair:
      return "(" + TLvCell::PrintString(TLvCell::Car(&cell)) + " . " +
             TLvCell::PrintString(TLvCell::Cdr(&cell)) + ")";
    case TLvTag::List:
    case TLvTag::ListChain:
      return TLvCell::ListText(&cell);
    case TLvTag::Type:
      return TypeTagName(cell.NamedTag());
    default:
      return "<unknown cell type>";
  }
}

}  // namespace

std::string TLvCell::AsText(const TLvCell* cell) {
  if (cell == nullptr) return "nil";
  try {
    CheckStackDepth();
    return TextOf(*cell);
  } catch (...) {
    return "nil";
  }
}

std::string TLvCell::PrintString(const TLvCell* cell) {
  if (IsNil(cell)) return "nil";
  std::string text = AsText(cell);
  if (cell->IsType(TLvTag::Str)) return !text.empty() && text.front() == '"' ? text : '"' + text + '"';
  return text.empty() ? "nil" : text;
}

std::string TLvCell::ListText(const TLvCell* cell) {
  if (IsNil(cell)) return "nil ";
  if (cell->IsType(TLvTag::Pair)) return "(" + PrintString(Car(cell)) + " . " + PrintString(Cdr(cell)) + ")";
  if (!cell->IsType(TLvTag::List) && !cell->IsType(TLvTag::ListChain)) return PrintString(cell) + " ";
  std::string text = "(" + PrintString(Car(cell)) + " ";
  for (const TLvCell* link = Cdr(cell); link != nullptr; link = Cdr(link)) {
    if (Car(link) == nullptr) continue;
    try {
      text += PrintString(Car(link)) + " ";
    } catch (...) {
      break;
    }
  }
  return std::string(TrimBlanks(text)) + ")";
}

void TLvCell::PrintToHost() const {
  if (manager_ != nullptr) manager_->Core().Print(AsText(this));
}

void TLvCell::PrintQuotedToHost() const {
  if (manager_ != nullptr) manager_->Core().Print("\"" + AsText(this) + "\"\\n");
}

std::string TypeTagName(TLvTag tag) {
  switch (tag) {
    case TLvTag::Nil:
      return "nil";
    case TLvTag::T:
    case TLvTag::Sym:
    case TLvTag::Ref:
      return "SYM";
    case TLvTag::Int:
      return "INT";
    case TLvTag::Real:
      return "REAL";
    case TLvTag::Str:
      return "STR";
    case TLvTag::Builtin:
    case TLvTag::Function:
      return "SUBR";
    case TLvTag::Command:
      return "EXTCMD";
    case TLvTag::Pair:
    case TLvTag::List:
    case TLvTag::ListChain:
      return "LIST";
    case TLvTag::Type:
      return "TYPE";
    default:
      return "<...>";
  }
}

}  // namespace zo
