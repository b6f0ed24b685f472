// The printed forms of cells: the text form (AsText) and the form used in
// lists and messages (PrintString, which quotes strings).

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"
#include "platform/NumberFormat.h"

#include <new>
#include <string>
#include <vector>

namespace zo {
namespace {

char DecimalSeparatorOf(const TLvCell& cell) {
  return cell.Manager() != nullptr ? cell.Manager()->Core().DecimalSeparator() : '.';
}

// The text of a cell that holds no other cells; lists and pairs are
// printed by AppendPrinted.
std::string AtomText(const TLvCell& cell) {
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
    case TLvTag::Type:
      return TypeTagName(cell.NamedTag());
    default:
      return "<unknown cell type>";
  }
}

bool IsListCell(const TLvCell* cell) {
  return cell != nullptr && (cell->IsType(TLvTag::List) || cell->IsType(TLvTag::ListChain));
}

// Appends the printed form of a cell: PrintString's when quoted, else
// AsText's. Nested lists and pairs are walked with a stack of steps of its
// own, so a structure of any depth prints whole.
void AppendPrinted(std::string& out, const TLvCell* cell, bool quoted) {
  struct Step {
    enum Kind { kValue, kText, kRestOfList } kind;
    const TLvCell* cell;  // kValue: the cell to print; kRestOfList: the next chain cell
    const char* text;     // kText
    std::size_t start;    // kRestOfList: where the list's "(" is
    bool quoted;          // kValue
  };
  std::vector<Step> steps{{Step::kValue, cell, nullptr, 0, quoted}};
  const auto pushValue = [&steps](const TLvCell* value) {
    steps.push_back({Step::kValue, value, nullptr, 0, true});
  };
  const auto pushText = [&steps](const char* text) { steps.push_back({Step::kText, nullptr, text, 0, false}); };
  while (!steps.empty()) {
    const Step step = steps.back();
    steps.pop_back();
    if (step.kind == Step::kText) {
      out += step.text;
      continue;
    }
    if (step.kind == Step::kRestOfList) {
      const TLvCell* link = step.cell;
      while (link != nullptr && TLvCell::Car(link) == nullptr) link = TLvCell::Cdr(link);
      if (link == nullptr) {
        // The list's text is trimmed before it is closed.
        while (out.size() > step.start + 1 && static_cast<unsigned char>(out.back()) <= ' ') out.pop_back();
        out += ')';
        continue;
      }
      steps.push_back({Step::kRestOfList, TLvCell::Cdr(link), nullptr, step.start, false});
      pushText(" ");
      pushValue(TLvCell::Car(link));
      continue;
    }
    const TLvCell* value = step.cell;
    if (value == nullptr || (step.quoted && value->IsType(TLvTag::Nil))) {
      out += "nil";
    } else if (IsListCell(value)) {
      steps.push_back({Step::kRestOfList, TLvCell::Cdr(value), nullptr, out.size(), false});
      out += '(';
      pushText(" ");
      pushValue(TLvCell::Car(value));
    } else if (value->IsType(TLvTag::Pair)) {
      out += '(';
      pushText(")");
      pushValue(TLvCell::Cdr(value));
      pushText(" . ");
      pushValue(TLvCell::Car(value));
    } else if (!step.quoted) {
      out += AtomText(*value);
    } else if (value->IsType(TLvTag::Str)) {
      const std::string& text = value->Name();
      if (!text.empty() && text.front() == '"') {
        out += text;
      } else {
        out += '"';
        out += text;
        out += '"';
      }
    } else {
      const std::string text = AtomText(*value);
      out += text.empty() ? "nil" : text;
    }
  }
}

}  // namespace

std::string TLvCell::AsText(const TLvCell* cell) {
  std::string text;
  try {
    AppendPrinted(text, cell, false);
  } catch (const std::bad_alloc&) {
    // Memory run out is never a value.
    throw;
  } catch (...) {
    return "nil";
  }
  return text;
}

std::string TLvCell::PrintString(const TLvCell* cell) {
  std::string text;
  try {
    AppendPrinted(text, cell, true);
  } catch (const std::bad_alloc&) {
    // Memory run out is never a value.
    throw;
  } catch (...) {
    return "nil";
  }
  return text;
}

std::string TLvCell::ListText(const TLvCell* cell) {
  if (IsNil(cell)) return "nil ";
  if (!IsListCell(cell) && !cell->IsType(TLvTag::Pair)) return PrintString(cell) + " ";
  return AsText(cell);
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
