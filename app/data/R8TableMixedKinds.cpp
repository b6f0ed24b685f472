// SQLite keeps a value that does not convert to its column's affinity as it
// is given ('abc' or bytes in an INTEGER column, bytes in a TEXT one), and
// its driver reads every value by the column's type: a text or bytes in a
// numeric column as NULL, bytes in a text one as the text X'..', a real in
// an INTEGER column cut to an integer, none of them with a warning. Two such
// keys would read alike, and a key search or an edit would take one row for
// another. A key column holding one is held by the values' own kinds and
// compared as the server compares them. The first column of an index tells
// at the cost of a seek, asked in a statement the open runs anyway; a scan
// of any other at each open would make every open of a typed table slower.
// Such a column, and a first one of integers (a real among them has no place
// of its own in the index), is looked at as its values are read or searched
// for, and scanned only once one may be of another kind; only a column that
// holds one has its rows read again.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "app/data/ColumnTextRules.h"
#include "app/data/R8Table.h"
#include "app/data/SqliteAffinity.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/OdbcBoundRow.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// The affinities that take values of other kinds only as given; nullopt for
// those that keep every value's kind anyway.
std::optional<TSqliteAffinity> TypedAffinityOf(const std::string& typeName) {
  const TSqliteAffinity affinity = SqliteAffinityOf(typeName);
  if (affinity == TSqliteAffinity::Blob || affinity == TSqliteAffinity::Numeric) return std::nullopt;
  return affinity;
}

// How a column found to hold values of other kinds is held. Numeric affinity
// turns a text that reads as a number into that number, as a column of
// NUMERIC type does; a text one compares texts by their bytes.
TFieldType HeldAsMixed(TSqliteAffinity affinity) {
  return affinity == TSqliteAffinity::Text ? TFieldType::Variant : TFieldType::NumericVariant;
}

// Whether any row holds a value of another storage class than the
// affinity's (as SQL). An index orders NULL, numbers, texts, then bytes: ''
// stays a text beside a numeric affinity, so texts and bytes lie at or after
// it; bytes lie at or after X''. A number never stays one in a text column.
std::string ForeignValueSeek(const std::string& table, const std::string& column, TSqliteAffinity affinity) {
  const char* bound = affinity == TSqliteAffinity::Text ? " >= X'')" : " >= '')";
  return "EXISTS (SELECT 1 FROM " + table + " WHERE " + column + bound;
}

// The same, for a column that is not the first of an index: by a scan.
std::string ForeignValueScan(const std::string& table, const std::string& column, TSqliteAffinity affinity) {
  const char* own = affinity == TSqliteAffinity::Text   ? "'text'"
                    : affinity == TSqliteAffinity::Real ? "'real'"
                                                        : "'integer'";
  return "EXISTS (SELECT 1 FROM " + table + " WHERE typeof(" + column + ") NOT IN ('null', " + own + "))";
}

bool IsIntegerText(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Whether a value read by the driver may be one of another kind. An integer
// column is read as the driver's texts, in which a real, a text or bytes is
// no integer; a text or bytes in a floating column reads as NULL or, read
// exactly, as a text that is no number; bytes in a text one as "X'..'".
bool MayBeForeign(const TOdbcBoundRow& row, std::size_t column, TSqliteAffinity affinity) {
  if (row.Type(column) == TVarType::Null) return affinity == TSqliteAffinity::Real;
  if (row.Type(column) != TVarType::String) return false;
  const std::string_view text = row.Bytes(column);
  switch (affinity) {
    case TSqliteAffinity::Integer: return !IsIntegerText(text);
    case TSqliteAffinity::Real: {
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      return text.empty() || error != std::errc() || end != text.data() + text.size();
    }
    case TSqliteAffinity::Text:
      return text.size() >= 3 && (text.front() == 'X' || text.front() == 'x') && text[1] == '\'' &&
             text.back() == '\'';
    default: return false;
  }
}

}  // namespace

std::vector<TR8Table::TKeyKindCheck> TR8Table::KeyKindChecks(const std::vector<TFieldDef>& defs,
                                                             const std::vector<TOdbcColumnEntry>& schemaColumns) const {
  std::set<std::string> leading, others;
  for (const TIndexDef& index : IndexDefs()) {
    std::vector<std::string> names;
    Cmdb_SplitFieldList(index.fields, names);
    for (std::size_t i = 0; i < names.size(); ++i) (i == 0 ? leading : others).insert(UpperCase(names[i]));
  }
  std::vector<TKeyKindCheck> checks;
  const std::string primary = UpperCase(PrimaryIndexFields());
  const std::string table = Dialect().Identifier(PhysicalTableName());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TFieldDef& def = defs[i];
    const std::string name = UpperCase(def.name);
    const bool seeks = leading.contains(name);
    const bool indexed = seeks || others.contains(name);
    if (HoldsValuesOfAnyKind(def.type) || def.type == TFieldType::AutoInc) continue;
    const auto entry = std::ranges::find_if(
        schemaColumns, [&name](const TOdbcColumnEntry& column) { return UpperCase(column.name) == name; });
    if (entry == schemaColumns.end()) continue;
    const std::string typeName = UpperCase(entry->typeName);
    // The key "INTEGER PRIMARY KEY" is the row's number: an integer always.
    if (typeName == "INTEGER" && primary == name) continue;
    const std::optional<TSqliteAffinity> affinity = TypedAffinityOf(typeName);
    if (!affinity) continue;
    const std::string column = BracketIdentifier(def.name);
    const TFieldType heldAs = HeldAsMixed(*affinity);
    if (seeks) checks.push_back({i, heldAs, ForeignValueSeek(table, column, *affinity), true, *affinity});
    // A real among integers has no place of its own in an index: the first
    // integer column of one is watched for it as the others are. A column of
    // no index has its scan written only once it is compared.
    if (!indexed)
      checks.push_back({i, heldAs, {}, false, *affinity, false});
    else if (!seeks || *affinity == TSqliteAffinity::Integer)
      checks.push_back({i, heldAs, ForeignValueScan(table, column, *affinity), false, *affinity});
  }
  return checks;
}

std::vector<std::size_t> TR8Table::KindWatchedTextColumns(const TOdbcStatement& statement) const {
  std::vector<std::size_t> columns;
  for (const TKindWatch& watch : kindWatches_)
    if (const int column = statement.FindColumn(watch.field); column >= 0 && watch.affinity == TSqliteAffinity::Integer)
      columns.push_back(static_cast<std::size_t>(column));
  return columns;
}

void TR8Table::NoteKindSuspects(const TOdbcBoundRow& row) {
  for (const auto& [column, watch] : watchedColumns_)
    if (!kindWatches_[watch].suspected && MayBeForeign(row, column, kindWatches_[watch].affinity))
      kindWatches_[watch].suspected = true;
}

void TR8Table::HoldKindsOfCompared(const std::vector<std::string>& names) {
  bool added = false;
  for (const std::string& name : names) {
    const auto unwatched = unindexedKindAffinities_.find(UpperCase(name));
    const TField* field = FindField(name);
    if (unwatched == unindexedKindAffinities_.end() || !field) continue;
    const TSqliteAffinity affinity = unwatched->second;
    const std::string scan = ForeignValueScan(Dialect().Identifier(PhysicalTableName()),
                                              BracketIdentifier(field->FieldName()), affinity);
    kindWatches_.push_back({unwatched->first, HeldAsMixed(affinity), scan, affinity, true});
    unindexedKindAffinities_.erase(unwatched);
    added = true;
  }
  // A table not yet loaded has its watches scanned by the load.
  if (!added || !Active() || loadState_ == TLoadState::Loading || fetchInProgress_) return;
  CheckBrowseMode();
  if (!HoldKeysOfOtherKinds())
    DatabaseError(lastLoadError_.empty() ? "The rows of the table could not be read" : lastLoadError_);
}

void TR8Table::HoldKeysOfOtherKindsFor(const std::vector<TVariant>& values) {
  if (kindWatches_.empty()) return;
  bool suspected = false;
  for (int i = 0; i < IndexFieldCount() && static_cast<std::size_t>(i) < values.size(); ++i) {
    const TField& field = IndexField(i);
    const auto watch = std::ranges::find(kindWatches_, UpperCase(field.FieldName()), &TKindWatch::field);
    if (watch == kindWatches_.end() || values[i].IsNull()) continue;
    // Bytes are never converted by a column's affinity, nor a real that is
    // no integer (1.5 or '1.5') by an integer one.
    bool foreign = values[i].Type() == TVarType::Blob;
    try {
      const TVariant held = HeldAs(values[i], field.DataType());
      const TVariant number = HeldAs(values[i], TFieldType::NumericVariant);
      foreign |= StorageTypeOf(field.DataType()) == TVarType::Integer && number.Type() == TVarType::Float &&
                 held.AsFloat() != number.Float();
    } catch (const EVariantError&) {
      foreign = true;
    }
    if (foreign) watch->suspected = suspected = true;
  }
  // Rows that could not be read again are asked for anew by the search.
  if (suspected) static_cast<void>(HoldKeysOfOtherKinds());
}

bool TR8Table::HoldKeysOfOtherKinds() {
  std::vector<std::size_t> asked;
  std::vector<std::string> conditions;
  for (std::size_t i = 0; i < kindWatches_.size(); ++i) {
    if (!kindWatches_[i].suspected) continue;
    asked.push_back(i);
    conditions.push_back(kindWatches_[i].foreignValueHeld);
  }
  if (asked.empty() || !connection_) return true;
  std::vector<bool> holds;
  try {
    holds = ColumnTextRules(*connection_, PhysicalTableName(), {}, conditions).holds;
  } catch (const std::exception&) {
    return true;  // asked again after the next read that gives cause
  }
  bool redefined = false;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    TKindWatch& watch = kindWatches_[asked[i]];
    watch.suspected = false;
    const TField* field = FindField(watch.field);
    if (!holds[i] || !field) continue;
    if (!redefined) TMemTable::EmptyTable();
    redefined = true;
    // SQLite's own comparison of texts: by their bytes.
    RedefineField(field->Index(), watch.heldAs, 0, TTextRule());
  }
  if (!redefined) return true;
  std::erase_if(kindWatches_, [this](const TKindWatch& watch) {
    const TField* field = FindField(watch.field);
    return !field || HoldsValuesOfAnyKind(field->DataType());
  });
  return ReadLoadedRowsAgain();
}

}  // namespace zo
