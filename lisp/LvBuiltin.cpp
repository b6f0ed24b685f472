/*
 * Gathers the entries of the seven group tables into one list in a fixed order. CoreBuiltins first
 * indexes each entry by its upper-case name, then walks the order and moves each match from the
 * index to the result. What is left in the index at the end therefore has no place in the order.
 * The result points into the group tables, which must outlive it.
 */
#include "lisp/LvBuiltin.h"

#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

#include <map>
#include <stdexcept>
#include <string>

namespace zo {
namespace {

// The order in which a core registers its built-ins.
constexpr std::string_view kBuiltinRegistrationOrder[] = {
    "=",           "<",          ">",         "<=",        ">=",         "/=",
    "eq",          "equal",      "null",      "+",         "-",          "*",
    "/",           "1+",         "1-",        "~",         "abs",        "sin",
    "cos",         "tan",        "asin",      "acos",      "atan",       "exp",
    "expt",        "fix",        "float",     "log",       "logand",     "logior",
    "lsh",         "max",        "min",       "rem",       "sqrt",       "minusp",
    "zerop",       "listp",      "boundp",    "numberp",   "atom",       "type",
    "set",         "setq",       "car",       "cdr",       "caar",       "cadr",
    "cdar",        "cddr",       "caaar",     "caadr",     "cadar",      "cdaar",
    "caddr",       "cdadr",      "cddar",     "cdddr",     "list",       "quote",
    "append",      "cons",       "last",      "length",    "nth",        "reverse",
    "assoc",       "member",     "subst",     "mapcar",    "eval",       "apply",
    "read",        "lambda",     "defun",     "and",       "or",         "not",
    "if",          "cond",       "progn",     "foreach",   "repeat",     "while",
    "quit",        "exit",       "strcat",    "strcase",   "strlen",     "substr",
    "strlsort",    "pos",        "princ",     "print",     "terpri",     "ver",
    "showmessage", "messagebox", "inputbox",  "mem",       "gc",         "atoms-family",
    "atoi",        "atof",       "itoa",      "rtos",      "ascii",      "chr",
    "load",        "open",       "close",     "read-char", "write-char", "read-line",
    "Write-line",  "DebugStart", "DebugStop",
};

// Adding or removing a name in the order must change this count too, or the build stops.
static_assert(std::size(kBuiltinRegistrationOrder) == 117);

}  // namespace

std::vector<const TLvBuiltin*> CoreBuiltins() {
  std::map<std::string, const TLvBuiltin*> declared;
  for (const auto group : {NumberBuiltins(), ListBuiltins(), ControlBuiltins(), StringBuiltins(), FileBuiltins(),
                           DialogBuiltins(), SystemBuiltins()}) {
    for (const TLvBuiltin& builtin : group) {
      // Names differing only in ASCII case count as one: Write-line and WRITE-LINE in two tables
      // would throw here.
      if (!declared.emplace(UpperAscii(builtin.name), &builtin).second)
        throw std::logic_error("built-in declared twice: " + std::string(builtin.name));
    }
  }
  std::vector<const TLvBuiltin*> ordered;
  for (const std::string_view name : kBuiltinRegistrationOrder) {
    const auto found = declared.find(UpperAscii(name));
    // A listed name that no group declares is passed over without an error; only the opposite case
    // throws, below.
    if (found == declared.end()) continue;
    ordered.push_back(found->second);
    declared.erase(found);
  }
  // The map is sorted, so the message names the alphabetically first leftover, even when several
  // remain.
  if (!declared.empty())
    throw std::logic_error("built-in outside the registration order: " + declared.begin()->first);
  return ordered;
}

}  // namespace zo
