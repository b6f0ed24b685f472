// LVLQ_* built-ins: SQL run on a database alias into numbered slots, so
// that one rule opens a query and a later one walks, searches, reads and
// changes its rows. Argument errors are raised; failures of the database
// give nil.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/DataLayer.h"
#include "app/data/R8Query.h"
#include "app/data/TableAccess.h"
#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvText.h"
#include "platform/Field.h"

namespace zo {
namespace {

// Keeps SQL queries alive between separate rule calls, each under a slot number the rule picks. A
// rule first opens a slot with LVLQ_OpenQuery, which needs a data layer installed by
// SetConfDataLayer. The other built-ins then reach that query through SlotDataSet and act on its
// current row, so the row position and any pending edit are state the calls share. Walking and
// changing go through OnDataSet and Changing, which turn exceptions into nil. Closing one slot
// destroys its query, while closing all of them parks the queries in ReleasedQueries.
TDataLayer* gDataLayer = nullptr;
std::string gSchemaFolder;

// Slot numbers beyond this are refused rather than growing the list.
constexpr int kMaxSlot = 1023;

// One numbered slot. GetDataSetSlot makes it as an empty record, and OpenSlotQuery turns it into
// kind 1 once it has a query.
struct TDataSetSlot {
  int kind = 0;  // 0 empty record, 1 query
  std::unique_ptr<TR8Query> query;
  bool flag = false;  // recorded, no effect
};

std::vector<std::unique_ptr<TDataSetSlot>>& DataSetSlots() {
  static std::vector<std::unique_ptr<TDataSetSlot>> slots;
  return slots;
}

// Queries of slots released all at once stay open until the run ends.
std::vector<std::unique_ptr<TR8Query>>& ReleasedQueries() {
  static std::vector<std::unique_ptr<TR8Query>> queries;
  return queries;
}

}  // namespace

// Every query works on a connection of the layer: they all go with it.
void SetConfDataLayer(TDataLayer* layer) {
  // Installing the same layer again is a no-op, so queries that rules have open survive it.
  if (layer == gDataLayer) return;
  DataSetSlots().clear();
  ReleasedQueries().clear();
  gDataLayer = layer;
}
// The folder is put in front of the file name by plain concatenation in OpenQuery, so it must end
// with its own separator.
void SetConfSchemaFolder(std::string folder) { gSchemaFolder = std::move(folder); }

namespace conf_builtins {
namespace {

using namespace conf_args;

// Finds the record of slot n and makes it when absent: asking for slot 5 of an empty list grows it
// to six entries, five of them still null. The records are held by pointer, so a reference handed
// out here outlives a later growth of the list. The caller must have checked n, as Slot does.
TDataSetSlot& GetDataSetSlot(int n) {
  auto& slots = DataSetSlots();
  if (static_cast<int>(slots.size()) <= n) slots.resize(n + 1);
  if (!slots[n]) slots[n] = std::make_unique<TDataSetSlot>();
  return *slots[n];
}

// False means there was no record to close; the list itself never shrinks here, so the other slots
// keep their numbers.
bool CloseDataSetSlot(int n) {
  auto& slots = DataSetSlots();
  if (n >= static_cast<int>(slots.size()) || !slots[n]) return false;
  if (slots[n]->query) slots[n]->query->Close();
  slots[n].reset();
  return true;
}

// The slot argument: an integer from 0 to 1,023.
int Slot(std::string_view name, TLvCell* arguments) {
  // These errors are raised, so callers run this outside their try blocks.
  Check(name, arguments, 0, kInt);
  const std::int32_t n = Integer(arguments, 0);
  // An empty type set accepts no value, so a number such as -1 or 1024 is reported as an argument
  // of the wrong type.
  if (n < 0 || n > kMaxSlot) CheckArgType(name, Value(arguments, 0), arguments, TLvTypeSet{0});
  return n;
}

// Looking up a slot creates its empty record as a side effect; null tells the caller that no query
// was ever opened there.
TR8Query* SlotDataSet(int n) {
  TDataSetSlot& slot = GetDataSetSlot(n);
  return slot.kind == 1 ? slot.query.get() : nullptr;
}

TLvCell* Truth(bool value) { return value ? TLvCell::SharedTrue() : nullptr; }

// Runs the SQL in slot n and keeps the query there. Every failure, including an exception from the
// database, comes back as false.
bool OpenSlotQuery(int n, const std::string& alias, bool flag, const std::string& sql) {
  if (gDataLayer == nullptr) return false;
  TDataSetSlot& slot = GetDataSetSlot(n);
  try {
    // The alias counts only when the slot has no query yet; a slot already in use runs the new SQL
    // on the query it holds.
    if (!slot.query && !Cmdb_OpenQuery(*gDataLayer, slot.query, alias)) return false;
    slot.kind = 1;
    // The previous result set is closed before the SQL text is replaced.
    slot.query->Close();
    slot.flag = flag;
    std::vector<std::string> lines;
    std::string line;
    // SetSQL takes separate lines: "select *\nfrom T" becomes two of them. The last line has no
    // newline after it and is added after the loop.
    for (char c : sql) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    lines.push_back(line);
    slot.query->SetSQL(lines);
    slot.query->Open();
    return true;
  } catch (...) {
    return false;
  }
}

// A one-slot operation on the data set; nil without one or when it fails.
template <typename Operation>
TLvCell* OnDataSet(std::string_view name, TLvCell* arguments, Operation operation) {
  // Count and slot checks stay before the try, so a wrong argument raises an error and only the
  // operation itself can fail as nil.
  CheckArgCountIn(name, arguments, {1});
  TR8Query* query = SlotDataSet(Slot(name, arguments));
  if (query == nullptr) return nullptr;
  try {
    return operation(*query);
  } catch (...) {
    return nullptr;
  }
}

// A change of the data set; a failure cancels what is pending.
template <typename Change>
TLvCell* Changing(std::string_view name, TLvCell* arguments, Change change) {
  return OnDataSet(name, arguments, [&](TR8Query& query) -> TLvCell* {
    try {
      change(query);
      return TLvCell::SharedTrue();
    } catch (...) {
      // Should the cancel throw as well, the catch in OnDataSet still gives nil.
      query.Cancel();
      return nullptr;
    }
  });
}

bool IsIntegerField(TFieldType type) {
  return type == TFieldType::Smallint || type == TFieldType::Integer || type == TFieldType::Word ||
         type == TFieldType::Currency || type == TFieldType::AutoInc;
}

}  // namespace

// Modes 1 and 2 take the fourth argument as the SQL itself, modes 3 and 4 as the name of a file
// that holds it. The optional fifth argument counts only in modes 1 and 3; another mode gives nil.
TLvCell* OpenQuery(TLvCell* arguments) {
  constexpr std::string_view kName = "LVLQ_OpenQuery";
  CheckArgCountIn(kName, arguments, {4, 5});
  const int n = Slot(kName, arguments);
  Check(kName, arguments, 1, kStr);
  const std::string alias = Text(arguments, 1);
  Check(kName, arguments, 2, kInt);
  const int mode = Integer(arguments, 2);
  Check(kName, arguments, 3, kStr);
  const std::string text = Text(arguments, 3);
  bool flag = false;
  // Four steps along the list reach the fifth argument, which is present only when that link is
  // not nil.
  if (!IsNil(TLvCell::Cdr(TLvCell::Cdr(TLvCell::Cdr(TLvCell::Cdr(arguments)))))) {
    Check(kName, arguments, 4, kInt);
    flag = Integer(arguments, 4) > 0;
  }
  if (mode == 1 || mode == 2) return Truth(OpenSlotQuery(n, alias, mode == 1 && flag, text));
  if (mode != 3 && mode != 4) return nullptr;
  const std::filesystem::path path = gSchemaFolder + text;
  // The error code overload makes a file that can't be examined count as absent instead of
  // throwing.
  std::error_code error;
  if (gSchemaFolder.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream file(path, std::ios::binary);
  std::string sql, line;
  bool first = true;
  while (std::getline(file, line)) {
    // Binary reading keeps the carriage return of a Windows line end. A file holding "a\r\nb\r\n"
    // gives the text "a\nb", which OpenSlotQuery splits again.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    sql += (first ? "" : "\n") + line;
    first = false;
  }
  // Reaching the end of the file sets the fail bit too, so only the bad bit tells a real read
  // error.
  if (file.bad()) return nullptr;
  return Truth(OpenSlotQuery(n, alias, mode == 3 && flag, sql));
}

TLvCell* TableAttach(TLvCell* arguments) {
  constexpr std::string_view kName = "LVLQ_TableAttach";
  CheckArgCountIn(kName, arguments, {3});
  Check(kName, arguments, 0, kInt);
  Check(kName, arguments, 1, kStr);
  Check(kName, arguments, 2, kStr);
  return nullptr;
}

TLvCell* CloseQuery(TLvCell* arguments) {
  constexpr std::string_view kName = "LVLQ_CloseQuery";
  CheckArgCountIn(kName, arguments, {1});
  return Truth(CloseDataSetSlot(Slot(kName, arguments)));
}

TLvCell* CloseAll(TLvCell* arguments) {
  CheckArgCountIn("LVLQ_CloseAll", arguments, {0});
  // The queries are moved out before the list is cleared, since clearing would destroy those still
  // owned by a slot.
  for (auto& slot : DataSetSlots())
    if (slot && slot->query) ReleasedQueries().push_back(std::move(slot->query));
  DataSetSlots().clear();
  return TLvCell::SharedTrue();
}

// Searches from the first row for one where every named field matches its value, and leaves the
// query on it.
TLvCell* Locate(TLvCell* arguments) {
  constexpr std::string_view kName = "LVLQ_Locate";
  CheckArgCountIn(kName, arguments, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  const int n = Slot(kName, arguments);
  Check(kName, arguments, 1, kStr);
  std::vector<std::string> names;
  Cmdb_SplitFieldList(Text(arguments, 1), names);
  std::vector<std::string> values;
  // Up to twelve values follow the field names; whatever their type, they are compared as text.
  for (TLvCell* link = TLvCell::Cdr(TLvCell::Cdr(arguments)); !IsNil(link); link = TLvCell::Cdr(link))
    values.push_back(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(link))));
  TR8Query* query = SlotDataSet(n);
  if (query == nullptr) return nullptr;
  try {
    std::vector<TField*> fields;
    // Names and values are paired by place and a surplus on either side is ignored: two names with
    // three values compare two fields.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
      fields.push_back(&query->FieldByName(std::string(TrimBlanks(names[i]))));
    const TBookmark start = query->GetBookmark();
    // Letter case ignored, and a value may be the start of the field's text.
    for (query->First(); !query->Eof(); query->Next()) {
      // The value "ab" matches the text "ABC" but not "A", and an empty value matches any text.
      bool found = true;
      for (std::size_t i = 0; i < fields.size() && found; ++i) {
        const std::string text = fields[i]->AsString();
        found = text.size() >= values[i].size() &&
                CompareIgnoringAsciiCase(std::string_view(text).substr(0, values[i].size()), values[i]) == 0;
      }
      if (found) return TLvCell::SharedTrue();
    }
    // A search without a match returns to the row it started from, provided the bookmark still
    // holds.
    if (query->BookmarkValid(start)) query->GotoBookmark(start);
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}

TLvCell* RecordCount(TLvCell* arguments) {
  return OnDataSet("LVLQ_RecordCount", arguments, [](TR8Query& q) { return NewInt(q.RecordCount()); });
}
TLvCell* Eof(TLvCell* arguments) {
  return OnDataSet("LVLQ_Eof", arguments, [](TR8Query& q) { return Truth(q.Eof()); });
}
TLvCell* Bof(TLvCell* arguments) {
  return OnDataSet("LVLQ_Bof", arguments, [](TR8Query& q) { return Truth(q.Bof()); });
}
TLvCell* First(TLvCell* arguments) {
  return OnDataSet("LVLQ_First", arguments, [](TR8Query& q) { return q.First(), TLvCell::SharedTrue(); });
}
// True says only that the step did not throw; a rule asks LVLQ_Eof whether the rows have run out.
TLvCell* Next(TLvCell* arguments) {
  return OnDataSet("LVLQ_Next", arguments, [](TR8Query& q) { return q.Next(), TLvCell::SharedTrue(); });
}
TLvCell* Prior(TLvCell* arguments) {
  return OnDataSet("LVLQ_Prior", arguments, [](TR8Query& q) { return q.Prior(), TLvCell::SharedTrue(); });
}
TLvCell* Last(TLvCell* arguments) {
  return OnDataSet("LVLQ_Last", arguments, [](TR8Query& q) { return q.Last(), TLvCell::SharedTrue(); });
}
TLvCell* AppendRow(TLvCell* arguments) {
  return Changing("LVLQ_Append", arguments, [](TR8Query& q) { q.Append(); });
}
TLvCell* InsertRow(TLvCell* arguments) {
  return Changing("LVLQ_Insert", arguments, [](TR8Query& q) { q.Insert(); });
}
TLvCell* DeleteRow(TLvCell* arguments) {
  return Changing("LVLQ_Delete", arguments, [](TR8Query& q) { q.Delete(); });
}
TLvCell* Edit(TLvCell* arguments) {
  return Changing("LVLQ_Edit", arguments, [](TR8Query& q) { q.Edit(); });
}
// A post that fails is cancelled by Changing, so the pending values are dropped.
TLvCell* Post(TLvCell* arguments) {
  return Changing("LVLQ_Post", arguments, [](TR8Query& q) { q.Post(); });
}
TLvCell* Cancel(TLvCell* arguments) {
  return Changing("LVLQ_Cancel", arguments, [](TR8Query& q) { q.Cancel(); });
}

// Reads a field of the current row and, given a third argument, also writes it. The answer is the
// value from before the write: a field holding 5 that is set to 7 gives 5.
TLvCell* Field(TLvCell* arguments) {
  constexpr std::string_view kName = "LVLQ_Field";
  CheckArgCountIn(kName, arguments, {2, 3});
  const int n = Slot(kName, arguments);
  Check(kName, arguments, 1, kStr);
  const std::string name = Text(arguments, 1);
  TR8Query* query = SlotDataSet(n);
  if (query == nullptr) return nullptr;
  try {
    TField* field = query->FindField(name);
    if (field == nullptr) return nullptr;
    const TFieldType type = field->DataType();
    // Integer-like types give an integer cell, Float a real, and the remaining types their text.
    TLvCell* old = IsIntegerField(type)        ? NewInt(static_cast<std::int32_t>(field->AsInteger()))
                   : type == TFieldType::Float ? NewReal(field->AsFloat())
                                               : NewStr(field->AsString());
    if (!IsNil(TLvCell::Cdr(TLvCell::Cdr(arguments)))) {
      TLvCell* value = Value(arguments, 2);
      // Writing needs a pending edit or insert; otherwise the new value is evaluated but not
      // stored.
      const bool changing = query->State() == TDataSetState::Edit || query->State() == TDataSetState::Insert;
      // A nil value leaves the field as it is, and so does a cell that is neither integer, real
      // nor string.
      if (changing && value != nullptr) {
        if (value->IsType(TLvTag::Int)) field->SetValue(TVariant(static_cast<std::int64_t>(TLvCell::AsInteger(value))));
        else if (value->IsType(TLvTag::Real)) field->SetValue(TVariant(TLvCell::AsFloat(value)));
        else if (value->IsType(TLvTag::Str)) field->SetAsString(TLvCell::AsText(value));
      }
    }
    return old;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace conf_builtins
}  // namespace zo
