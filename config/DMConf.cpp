/*
 * Links the Lisp core that runs the product rules to the database tables they are kept in.
 * OpenTables opens the sets and code tables and then registers the built-ins; ReadConfSet fetches
 * the text of a formula, EvalRule evaluates it, and RunFormulaList does both for a list of names.
 * Values enter the rules through SetLispVariable and come back through Global and the Read
 * functions, with the core's global symbols as the shared state. The built-ins get the formula
 * reader, the code table and the data layer through free setter functions, so the destructor must
 * withdraw them.
 */
#include "config/DMConf.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "app/EngineLog.h"
#include "app/UserInterface.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvLispInspector.h"
#include "platform/FilePath.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

// Text made of blanks alone gives an empty string; inner blanks stay, so " a b " becomes "a b".
std::string TrimmedBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::unique_ptr<TR8Table> NetworkTable(TDataLayer& layer, const char* name, const char* tableName) {
  auto table = std::make_unique<TR8Table>(layer, name);
  table->SetDatabaseName(kAliasNetwork);
  table->SetTableName(tableName);
  table->SetConnection(layer.NetworkConnection());
  return table;
}

// Accepts a decimal comma: "12,6" is parsed as "12.6". A number too large for a double is reported
// like text that does not convert, so callers have one failure to handle.
std::optional<double> RealFromText(std::string_view text) {
  std::string dotted(text);
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  try {
    return ParseRealText(dotted);
  } catch (const ENumberOverflow&) {
    return std::nullopt;
  }
}

// A variable already holding a value of the kind asked for keeps its cell
// and takes the text as that kind: a string variable set to "T" stays a
// string, an integer set to "12.6" becomes 13. False when the value is of another kind or the text does not
// convert.
bool UpdateInPlace(TLvCell* current, int kind, std::string_view text) {
  if (current == nullptr) return false;
  if (kind == kRuleString && current->IsType(TLvTag::Str)) {
    // The cell is written when the text differs, and an equal text still counts as a successful
    // update.
    if (current->Name() != text) current->SetStr(text);
    return true;
  }
  if (kind == kRuleInteger && current->IsType(TLvTag::Int)) {
    // A measure written with decimals still updates the integer, rounded.
    const std::optional<double> number = RealFromText(text);
    // The limit keeps the cast to 32 bits in range. It is symmetric, so -2147483648 is refused
    // although an integer could hold it. On false the caller goes on to build a new value from the
    // text.
    if (!number || std::fabs(*number) > 2147483647.0) return false;
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
    const auto rounded = static_cast<std::int32_t>(RoundHalfEven(*number));
    if (current->IntValue() != rounded) current->SetInt(rounded);
    return true;
  }
  if (kind == kRuleReal && current->IsType(TLvTag::Real)) {
    const std::optional<double> number = RealFromText(text);
    if (!number) return false;
    // A difference of up to 1e-8 counts as the same number and leaves the cell alone.
    if (std::fabs(current->RealValue() - *number) > 1e-8) current->SetReal(*number);
    return true;
  }
  return false;
}

}  // namespace

void StripCrLf(std::string& text) { std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; }); }

// The inspector works on lisp_ through a plain pointer. lisp_ is declared before inspector_, so it
// is destroyed after it; keep that order of the members.
TDMConf::TDMConf() : inspector_(std::make_unique<TLvLispInspector>()) {
  lisp_.SetTraceEnabled(false);
  lisp_.SetRedefineDefunLock(false);
  inspector_->SetLispCore(&lisp_);
  inspector_->SetHistorySize(0);
  inspector_->Loaded();
  // The reader captures this object, which is why the destructor has to remove it. A missing
  // formula comes back as nullopt, distinct from a formula with an empty text.
  SetConfFormulaReader([this](std::string_view name) -> std::optional<std::string> {
    std::string formula;
    if (!ReadConfSet("*", "LV_FORMULA", name, formula)) return std::nullopt;
    return formula;
  });
}

// Everything lent to the built-ins is withdrawn first, while the tables and the core still exist;
// otherwise a later call could reach a destroyed object. Closing comes after that, and its errors
// are swallowed because an exception leaving a destructor ends the program.
TDMConf::~TDMConf() {
  SetConfFormulaReader(nullptr);
  SetConfCodeTable(nullptr);
  SetConfDataLayer(nullptr);
  ForgetConfBuiltinCore(&lisp_);
  try {
    if (sets_) sets_->Close();
    if (gcod_) gcod_->Close();
  } catch (const std::exception&) {
  }
}

bool TDMConf::OpenTables(TDataLayer& layer) {
  if (!Cmdb_TableExists(layer, "A2_SETS.DB", kAliasNetwork)) LogProc("Error A2_SETS do not exist...");
  try {
    // Thrown to reach the catch below, so that a missing connection is logged and reported like a
    // table that does not open.
    if (layer.NetworkConnection() == nullptr) throw std::runtime_error("no network connection");
    sets_ = NetworkTable(layer, "A2Sets", "A2_Sets.db");
    gcod_ = NetworkTable(layer, "A2Gcod", "A2_Gcod.db");
    for (TR8Table* table : {sets_.get(), gcod_.get()}) {
      // The empty index name stands for the primary key, which the five-part search of
      // ReadSetRecord depends on.
      Cmdb_SetIndex(*table, "");
      if (!Cmdb_ReopenTable(*table)) throw std::runtime_error("cannot open");
    }
    // The built-ins get the table and the layer once both tables are open, so a failed start gives
    // them neither.
    SetConfCodeTable(gcod_.get());
    SetConfDataLayer(&layer);
    RegisterConfBuiltins(&lisp_);
    return true;
  } catch (const std::exception&) {
    LogProc("Error Dmglobl.A2_SETS do not exist...");
    return false;
  }
}

void TDMConf::Create(TDataLayer& layer) {
  if (!OpenTables(layer)) UserInterface().ShowCaptionedMessage("Database error", "Database not available");
}

bool TDMConf::ReadSetRecord(TR8Table* table, std::string_view owner, std::string_view setType,
                            std::string_view key1, std::string_view key2, std::string_view key3,
                            std::vector<std::string>& parameters, std::string& description, std::string& setting) {
  // Both tests are needed: after a failed OpenTables the table object can exist without being
  // open.
  if (table == nullptr || !table->Active()) return false;
  // A range left on the table by another user would hide rows outside it from the search.
  Cmdb_CancelRange(*table);
  if (!Cmdb_FindKey(*table, {std::string(owner), std::string(setType), std::string(key1), std::string(key2),
                             std::string(key3)}))
    return false;
  setting = table->FieldByName("STS_SETTING").AsString();
  // The order of the two tests matters: a setting ending in "\r\n" loses both characters, while
  // one ending in "\n\r" loses just the carriage return.
  if (!setting.empty() && setting.back() == '\n') setting.pop_back();
  if (!setting.empty() && setting.back() == '\r') setting.pop_back();
  description = table->FieldByName("STS_DESCRIZIONE").AsString();
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    std::string name = std::to_string(k + 1);
    // Pads the number to four digits: slot 0 reads STS_PAR0001 and slot 11 STS_PAR0012. The min
    // keeps the unsigned subtraction from wrapping once a number has more than four digits.
    name = "STS_PAR" + std::string(4 - std::min<std::size_t>(4, name.size()), '0') + name;
    const TField* field = table->FindField(name);
    if (field == nullptr) break;
    parameters[k] = field->AsString();
  }
  return true;
}

// A database exception looks the same to the caller as a missing row. When the row is missing,
// setting keeps what it held before, so the result must be tested first.
bool TDMConf::ReadConfSet(std::string_view owner, std::string_view setType, std::string_view key1,
                          std::string& setting) {
  std::vector<std::string> none;
  std::string description;
  try {
    return ReadSetRecord(sets_.get(), owner, setType, key1, "", "", none, description, setting);
  } catch (const std::exception&) {
    return false;
  }
}

TLvCell* TDMConf::EvalRule(std::string_view context, std::string_view text) {
  lisp_.SetContext(context);
  TLvCell* value = lisp_.EvalText(text, false);
  // The shared void cell is recognised by its address and turned into nullptr, so callers must
  // expect a null result.
  return value == TLvCell::SharedVoid() ? nullptr : value;
}

// The results are dropped: formulas act through the global variables they set, which is why the
// order of the names counts. A name without a formula is passed over.
void TDMConf::RunFormulaList(bool pump, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (pump) {
      // An exception from a window message must not stop the remaining formulas.
      try {
        ProcessMessagesOnce();
      } catch (...) {
      }
    }
    std::string formula;
    if (ReadConfSet("*", "LV_FORMULA", name, formula)) EvalRule(name, formula);
  }
}

// A value of the same kind is updated in place. Otherwise "nil" in any case
// gives nil and "t" gives T, and the kind decides: an integer or a real of
// the text ("," read as "."; nil when it does not convert), the text
// itself, or nil.
TLvCell* TDMConf::SetLispVariable(int kind, std::string_view name, std::string_view text) {
  TLvCellMemoryManager& cmm = lisp_.CMM();
  TLvCell* symbol = cmm.FindOrCreateGlobal(name, TLvTag::Sym, true);
  // Tried before "nil" and "t" are looked at, so the present kind wins: a string variable set to
  // "t" holds that text, whereas an unbound one becomes T.
  if (UpdateInPlace(symbol->Value(), kind, text)) return symbol;
  std::unique_ptr<TLvCell> value;
  if (EqualsIgnoringCase(text, "nil")) {
    value = TLvCell::Create(TLvTag::Nil);
  } else if (EqualsIgnoringCase(text, "t")) {
    value = TLvCell::Create(TLvTag::T);
  } else if (kind == kRuleInteger) {
    const std::optional<std::int32_t> number = ParseIntegerText(text);
    value = TLvCell::Create(number ? TLvTag::Int : TLvTag::Nil);
    if (number) value->SetInt(*number);
  } else if (kind == kRuleReal) {
    const std::optional<double> number = RealFromText(text);
    value = TLvCell::Create(number ? TLvTag::Real : TLvTag::Nil);
    if (number) value->SetReal(*number);
  } else if (kind == kRuleString) {
    value = TLvCell::Create(TLvTag::Str);
    value->SetStr(text);
  } else {
    value = TLvCell::Create(TLvTag::Nil);
  }
  symbol->SetValue(value.get());
  return symbol;
}

TLvCell* TDMConf::SetRuleVariable(int kind, std::string_view name, std::string_view text) {
  // With "nil" passed on as empty text, a string variable ends up as an empty string and not as
  // the word "nil".
  return SetLispVariable(kind, UpperCase(name), EqualsIgnoringCase(text, "nil") ? std::string_view() : text);
}

// Null has two meanings here: there is no such symbol, or the symbol has no value.
TLvCell* TDMConf::Global(std::string_view name) {
  TLvCell* symbol = lisp_.CMM().FindSymbol(name, TagBit(TLvTag::Sym));
  return symbol != nullptr ? symbol->Value() : nullptr;
}

// The outputs are reset first, so they are defined on false as well. isTrue is set for T alone:
// the integer 1 returns true with number 1 and isTrue still false.
bool TDMConf::ReadRuleVariable(std::string_view name, bool& isTrue, std::string& text, double& number) {
  number = 0;
  text.clear();
  isTrue = false;
  const TLvCell* value = Global(name);
  if (value == nullptr) return false;
  switch (value->Tag()) {
    case TLvTag::Int:
    case TLvTag::Real:
      number = TLvCell::AsFloat(value);
      text = TLvCell::AsText(value);
      return true;
    case TLvTag::Str:
      text = value->Name();
      return true;
    case TLvTag::T:
      isTrue = true;
      return true;
    // A list becomes plain text: one printed as ("A" "1,5") reads A 1.5. The dot of a pair is
    // dropped too, so (1 . 2) gives the two numbers with two blanks between them.
    case TLvTag::List: {
      std::string printed = TLvCell::PrintString(value);
      std::erase_if(printed, [](char c) { return c == '"' || c == '(' || c == ')'; });
      for (std::size_t at = printed.find(" ."); at != std::string::npos; at = printed.find(" .", at + 1))
        printed.replace(at, 2, " ");
      std::replace(printed.begin(), printed.end(), ',', '.');
      text = printed;
      return true;
    }
    default:
      return false;
  }
}

bool TDMConf::ReadRuleList(std::string_view name, std::vector<std::string>& list) {
  list.clear();
  const TLvCell* value = Global(name);
  if (value == nullptr || !value->IsType(TLvTag::List)) return false;
  for (const TLvCell* link = value; link != nullptr; link = TLvCell::Cdr(link))
    list.push_back(TrimmedBlanks(TLvCell::AsText(TLvCell::Car(link))));
  return !list.empty();
}

// The tag decides, not the content: the number 0 reports an error just as a message does, while
// nil, T and an unbound variable do not.
bool TDMConf::ReadConfErrorFlag() {
  const TLvCell* value = Global("CONF_ERROR$");
  return value != nullptr && (value->IsType(TLvTag::Int) || value->IsType(TLvTag::Real) ||
                              value->IsType(TLvTag::Str) || value->IsType(TLvTag::List));
}

// Here T is the one value that counts; a number or a string leaves the flag false.
bool TDMConf::ReadGenLoopFlag() {
  const TLvCell* value = Global("GEN_LOOP_ENGINE$");
  return value != nullptr && value->IsType(TLvTag::T);
}

}  // namespace zo
