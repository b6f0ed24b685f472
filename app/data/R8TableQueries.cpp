// Queries on demand: key searches, ranges, filters and master changes fetch
// from the server only what memory lacks, each statement once.

#include <algorithm>

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/DateTime.h"
#include "platform/FilePath.h"
#include "platform/OdbcConnection.h"

namespace zo {
namespace {

constexpr std::size_t kMaxKeyFields = 11;
constexpr std::size_t kMaxMasterFields = 21;

bool BuildsStatements(TOpenPolicy policy) {
  return policy == TOpenPolicy::toco_query_on_demand || policy == TOpenPolicy::toco_query_on_demand_no_elapsed ||
         policy == TOpenPolicy::toco_memory_local_cached_once;
}

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> items;
  Cmdb_SplitFieldList(names, items);
  for (std::string& item : items) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
  }
  return items;
}

// Texts, not the decimal texts of numbers, take prefix-style upper bounds.
bool TakesPrefixBound(const TField& field) {
  return StorageTypeOf(field.DataType()) == TVarType::String && field.DataType() != TFieldType::FMTBcd;
}

// Whether two bounds of a key field name one value as memory holds it: both
// Null, or the same whole literal (a date keeps its time of day here).
bool SameKeyBound(const TSqlDialect& dialect, const TField& field, const TVariant& a, const TVariant& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  return dialect.Literal(ComparedAs(a, field.DataType())) == dialect.Literal(ComparedAs(b, field.DataType()));
}

// Holds the memory table's update lock for a scope.
class TUpdateLock {
 public:
  explicit TUpdateLock(TMemTable& table) : table_(table) { table_.BeginUpdate(); }
  ~TUpdateLock() { table_.EndUpdate(); }
  TUpdateLock(const TUpdateLock&) = delete;
  TUpdateLock& operator=(const TUpdateLock&) = delete;

 private:
  TMemTable& table_;
};

}  // namespace

bool TR8Table::FindKey(const std::vector<TVariant>& values) {
  TUpdateLock lock(*this);
  TMemTable::CancelRange();
  if (loadState_ == TLoadState::Loading) return TMemTable::FindKey(values);
  try {
    HoldKeysOfOtherKindsFor(values);
    if (TMemTable::FindKey(values)) return true;
    QueryKeyRange(values, values, TKeyMode::Exact, false);
    return TMemTable::FindKey(values);
  } catch (const EVariantError&) {
    return false;  // a key value that is no value of its field matches nothing
  }
}

bool TR8Table::FindNearest(const std::vector<TVariant>& values) {
  RefuseNearestOutOfOrder(values);
  if (loadState_ == TLoadState::Loading) return TMemTable::FindNearest(values);
  try {
    QueryKeyRange(values, values, TKeyMode::Nearest, false);
    // A key on the server came with every row that holds it; another lands
    // on the server's next row, which that statement need not hold.
    if (!TMemTable::FindKey(values)) LoadNearestRow(values);
    return TMemTable::FindNearest(values);
  } catch (const EVariantError&) {
    return false;
  }
}

void TR8Table::SetRange(const std::vector<TVariant>& low, const std::vector<TVariant>& high) {
  RefuseRangeOutOfOrder(low, high);
  if (IndexFieldCount() == 0 || loadState_ == TLoadState::Loading) {
    TMemTable::SetRange(low, high);
    return;
  }
  HoldKeysOfOtherKindsFor(low);
  HoldKeysOfOtherKindsFor(high);
  QueryKeyRange(low, high, TKeyMode::Range, false);
  TMemTable::SetRange(low, high);
  Last();
  First();
}

void TR8Table::RefuseRangeOutOfOrder(const std::vector<TVariant>& low, const std::vector<TVariant>& high) const {
  const std::size_t bounded = std::max(low.size(), high.size());
  for (int i = 0; i < IndexFieldCount() && static_cast<std::size_t>(i) < bounded; ++i) {
    const TField& field = IndexField(i);
    if (TextRuleOf(field).orderKnown) continue;
    // A bound not given leaves the range open on its side.
    const auto index = static_cast<std::size_t>(i);
    if (index < low.size() && index < high.size() && low[i].IsNull() == high[i].IsNull() &&
        low[i].AsString() == high[i].AsString())
      continue;
    DatabaseError("A range between two values of " + field.FieldName() +
                  " cannot be shown: the server orders this column otherwise than memory can");
  }
}

void TR8Table::RefuseNearestOutOfOrder(const std::vector<TVariant>& values) const {
  for (int i = 0; i < IndexFieldCount() && static_cast<std::size_t>(i) < values.size(); ++i) {
    const TField& field = IndexField(i);
    if (TextRuleOf(field).orderKnown) continue;
    DatabaseError("A nearest search on " + field.FieldName() +
                  " cannot be made: the server orders this column otherwise than memory can");
  }
}

void TR8Table::SetRangeEqual(const std::vector<TVariant>& values) {
  if (!Active() || IndexFieldCount() == 0) return;
  if (loadState_ != TLoadState::Loading) QueryKeyRange(values, values, TKeyMode::EqualRange, false);
  TMemTable::SetRange(values, values);
  if (loadState_ == TLoadState::Loading) return;
  Last();
  First();
}

std::string TR8Table::KeyCondition(const TField& field, const TVariant& lower, const TVariant& upper,
                                   TKeyMode mode) const {
  const std::string column = BracketIdentifier(field.FieldName());
  if (lower.IsNull()) return "(" + column + " IS NULL)";
  // Values take the kind of their field, so a text never reaches the server
  // where a number belongs; texts are quoted with their quotes doubled.
  const TVarType kind = StorageTypeOf(field.DataType());
  const TVariant low = ComparedAs(lower, field.DataType());
  TVariant high = upper.IsNull() ? low : ComparedAs(upper, field.DataType());
  if (kind == TVarType::DateTime) return "(" + Dialect().DateTimeBetween(column, low, high, field.DataType()) + ")";
  const bool text = TakesPrefixBound(field);
  if (text && mode == TKeyMode::Range) high = high.AsString() + "z";
  if (text && mode == TKeyMode::Nearest) high = high.AsString() + "zz";
  const std::string lowText = Dialect().Literal(low, field.DataType());
  const std::string highText = Dialect().Literal(high, field.DataType());
  if (mode == TKeyMode::Exact || mode == TKeyMode::EqualRange || lowText == highText)
    return "(" + column + " = " + lowText + ")";
  return "(" + column + " >= " + lowText + ") AND (" + column + " <= " + highText + ")";
}

std::string TR8Table::OpenKeyCondition(const TField& field, const TVariant& bound, bool from) const {
  const std::string column = BracketIdentifier(field.FieldName());
  if (bound.IsNull()) return from ? std::string() : "(" + column + " IS NULL)";
  const TVariant value = ComparedAs(bound, field.DataType());
  std::string condition;
  if (StorageTypeOf(field.DataType()) == TVarType::DateTime) {
    // Between the value and the first or last time a column holds; SQLite
    // reads no time past the last millisecond (its rounding leaves the year).
    const char* const last =
        Dialect().Engine() == TSqlEngine::SQLite ? "9999-12-31 23:59:59.999" : "9999-12-31 23:59:59.999999";
    const TVariant edge = Dialect().HoldsEndlessDates() ? TVariant(from ? kEndlessFuture : kEndlessPast)
                          : TVariant(*ParseIsoDateTime(from ? last : "0001-01-01 00:00:00"));
    condition = Dialect().DateTimeBetween(column, from ? value : edge, from ? edge : value, field.DataType());
  } else {
    // Prefix-style upper bounds belong to texts, as in a range between two values.
    const TVariant edge = TakesPrefixBound(field) && !from ? TVariant(value.AsString() + "z") : value;
    condition = column + (from ? " >= " : " <= ") + Dialect().Literal(edge, field.DataType());
  }
  return from ? "(" + condition + ")" : "((" + condition + ") OR " + column + " IS NULL)";
}

void TR8Table::QueryKeyRange(const std::vector<TVariant>& lower, const std::vector<TVariant>& upper, TKeyMode mode,
                             bool keepRange) {
  if (!BuildsStatements(policy_)) return;
  const int keyCount = IndexFieldCount();
  std::string conditions;
  std::vector<std::string> prefixes;
  const std::size_t bounded = std::max(lower.size(), upper.size());
  // Memory compares whole keys in index order, so only the leading fields
  // whose two bounds agree bound the later ones: the condition ends with the
  // first field whose bounds differ, as (1, 5) to (3, 2) holds (2, 9).
  bool last = false;
  for (int i = 0; i < keyCount && static_cast<std::size_t>(i) < bounded && !last; ++i) {
    if (static_cast<std::size_t>(i) == kMaxKeyFields)
      DatabaseError("A key of more than " + std::to_string(kMaxKeyFields) + " fields cannot be searched on the server");
    const auto index = static_cast<std::size_t>(i);
    const TField& field = IndexField(i);
    // A range whose other bound names fewer fields is open on that side, as
    // is one from Null, which memory orders first.
    std::string condition;
    const TVariant& high = index < upper.size() ? upper[i] : lower[i];
    if (index >= lower.size() || (lower[i].IsNull() && !high.IsNull())) {
      condition = OpenKeyCondition(field, high, false);
      last = true;
    } else if (index >= upper.size() && mode == TKeyMode::Range) {
      condition = OpenKeyCondition(field, lower[i], true);
      last = true;
    } else {
      condition = KeyCondition(field, lower[i], high, mode);
      // A nearest search's text widens to the keys after it, whatever follows.
      last = !SameKeyBound(Dialect(), field, lower[i], high) || (mode == TKeyMode::Nearest && TakesPrefixBound(field));
    }
    if (condition.empty()) continue;
    if (!conditions.empty()) conditions += " AND ";
    conditions += condition;
    prefixes.push_back(conditions);
  }
  const std::string statement = Dialect().Select(PhysicalTableName(), conditions);
  if (keyCount > 1) {
    // Rows of fewer leading keys loaded before hold every row asked for now.
    for (const std::string& prefix : prefixes) {
      if (IsStatementLoaded(Dialect().Select(PhysicalTableName(), prefix), 0)) {
        if (!keepRange) TMemTable::CancelRange();
        return;
      }
    }
  }
  int rows = -1;
  if (LoadStatementOnce(statement, lower, 0, rows, upper) && !keepRange) TMemTable::CancelRange();
}

void TR8Table::LoadNearestRow(const std::vector<TVariant>& values) {
  if (!BuildsStatements(policy_) || IndexFieldCount() == 0) return;
  const std::string next = Dialect().Select(PhysicalTableName(), AtOrAfterCondition(values), 1, IndexOrder(false));
  int rows = -1;
  if (!LoadStatementOnce(next, values, 0, rows, values)) return;
  // Past the last key memory lands on the last row.
  const auto entry = loadedQueries_.find(next);
  if (entry == loadedQueries_.end() || entry->second.rows != 0 || entry->second.partial) return;
  LoadStatementOnce(Dialect().Select(PhysicalTableName(), {}, 1, IndexOrder(true)), {}, 0, rows, {});
}

std::string TR8Table::AtOrAfterCondition(const std::vector<TVariant>& values) const {
  const bool descending = IndexDescending();
  const std::size_t count = std::min(values.size(), static_cast<std::size_t>(IndexFieldCount()));
  // From the last field back: a row comes after the key on field i, or holds
  // its value there and comes at or after it on the fields that follow.
  std::string condition;
  for (std::size_t i = count; i-- > 0;) {
    const TField& field = IndexField(static_cast<int>(i));
    const std::string column = BracketIdentifier(field.FieldName());
    // Memory orders Null first, or last when descending, where no row comes after it.
    std::string after, equal;
    if (values[i].IsNull()) {
      if (!descending) after = column + " IS NOT NULL";
      equal = column + " IS NULL";
    } else {
      const TVariant value = ComparedAs(values[i], field.DataType());
      after = Dialect().Compare(column, descending ? "<" : ">", value, field.DataType());
      if (descending) after = "(" + after + " OR " + column + " IS NULL)";
      equal = Dialect().Compare(column, "=", value, field.DataType());
    }
    const std::string rest = condition.empty() ? equal : "(" + equal + " AND " + condition + ")";
    condition = after.empty() ? rest : "(" + after + " OR " + rest + ")";
  }
  return condition;
}

std::string TR8Table::IndexOrder(bool reversed) const {
  std::string order;
  for (int i = 0; i < IndexFieldCount(); ++i) {
    const TField& field = IndexField(i);
    order += (i == 0 ? "" : ", ") + Dialect().OrderTerm(BracketIdentifier(field.FieldName()), field.DataType(),
                                                         IndexDescending() != reversed);
  }
  return order;
}

void TR8Table::SetFilterText(const std::string& text) {
  if (Active() && !text.empty()) {
    const std::vector<std::string> names = FilterFieldNames(text);
    ReadFloatsExactly(names);
    HoldKindsOfCompared(names);
  }
  if (policy_ != TOpenPolicy::toco_memory && policy_ != TOpenPolicy::toco_memory_memory &&
      loadState_ != TLoadState::Loading && !text.empty() && Active()) {
    // Only a condition the memory filter can read goes to the server.
    const TFilterExpression expression(text, [this](std::string_view name) -> std::optional<TFilterField> {
      if (const TField* field = FindField(name)) return TFilterField{field->Index(), TextRuleOf(*field), field->DataType()};
      return std::nullopt;
    });
    // Numbers compared with a float column are cast to the column's type, so
    // the server finds the rows memory does.
    std::string condition = text;
    const auto& singles = expression.SingleLiterals();
    for (auto span = singles.rbegin(); span != singles.rend(); ++span)
      condition.replace(span->start, span->length, "CAST(" + condition.substr(span->start, span->length) + " AS REAL)");
    int rows = -1;
    LoadStatementOnce(Dialect().Select(PhysicalTableName(), condition), {}, 0, rows, {});
  }
  TMemTable::SetFilterText(text);
}

void TR8Table::SetMasterFields(const std::string& fields) {
  if (SplitNames(fields).size() > kMaxMasterFields)
    DatabaseError("A master link of more than " + std::to_string(kMaxMasterFields) + " fields is not supported");
  TMemTable::SetMasterFields(fields);
}

std::string TR8Table::MasterKeyStatement(const std::vector<std::string>& names,
                                         const std::vector<TVariant>& values) const {
  std::vector<std::string> keys;
  for (int i = 0; i < IndexFieldCount(); ++i) keys.push_back(IndexField(i).FieldName());
  std::string conditions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool isKey = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return EqualsIgnoringCase(k, names[i]); });
    const TField* field = FindField(names[i]);
    if (!isKey || !field) continue;
    try {
      const std::string condition = KeyCondition(*field, values[i], values[i], TKeyMode::Exact);
      conditions += (conditions.empty() ? "" : " AND ") + condition;
    } catch (const EVariantError&) {
      break;
    }
  }
  return conditions.empty() ? std::string() : Dialect().Select(PhysicalTableName(), conditions);
}

void TR8Table::MasterChanged() {
  if (loadState_ == TLoadState::Loading || masterChange_) return;
  masterChange_ = true;
  const TLoadState previous = loadState_;
  loadState_ = TLoadState::MasterChange;
  const bool controlsWereEnabled = !ControlsDisabled();
  if (controlsWereEnabled) DisableControls();
  try {
    TMemTable* master = MasterSource();
    // The master's values of the link are compared here; a master row being
    // edited is left to its own post.
    if (auto* table = dynamic_cast<TR8Table*>(master);
        table && table != this && table->State() == TDataSetState::Browse) {
      std::vector<std::string> names;
      Cmdb_SplitFieldList(MasterFields(), names);
      table->ReadFloatsExactly(names);
      table->HoldKindsOfCompared(names);
    }
    if (Active() && IndexFieldCount() > 0 && master && master->Active() && !master->IsEmpty()) {
      const std::vector<std::string> details = SplitNames(IndexFieldNames());
      const std::vector<std::string> masters = SplitNames(MasterFields());
      std::vector<TVariant> linked;
      for (std::size_t i = 0; i < masters.size() && i < details.size(); ++i) {
        const TField* masterField = master->FindField(masters[i]);
        linked.push_back(masterField ? masterField->Value() : TVariant());
      }
      HoldKeysOfOtherKindsFor(linked);
      std::vector<std::string> names;
      std::vector<TVariant> values;
      for (std::size_t i = 0; i < masters.size() && i < details.size(); ++i) {
        const TField* masterField = master->FindField(masters[i]);
        const TField* detailField = FindField(details[i]);
        if (!masterField || !detailField || masterField->IsNull()) continue;
        names.push_back(details[i]);
        values.push_back(Cmdb_FieldVariantToTVarRec(masterField->Value(), detailField->DataType()));
      }
      const std::string statement = names.empty() ? std::string() : MasterKeyStatement(names, values);
      if (!statement.empty()) {
        int rows = -1;
        const bool loaded = LoadStatementOnce(statement, {}, 1, rows, {});
        // Memory must still hold as many rows of this master as the server
        // gave; otherwise everything is fetched afresh.
        TMemTable::MasterChanged();
        if (!loaded && rows >= 0 && RecordCount() != rows) {
          ForgetLoadedQueries();
          TMemTable::EmptyTable();
          if (!LoadRecords(statement, {}, {}, false, false))
            DatabaseError(lastLoadError_.empty() ? "The rows of the table could not be read" : lastLoadError_);
        }
      }
    }
    TMemTable::MasterChanged();
    if (Active()) First();
  } catch (const std::exception& error) {
    // The detail shows what memory holds for the master; the log says why it holds no more.
    LogProc("MasterChanged " + TableName() + ": " + error.what());
  }
  if (controlsWereEnabled) EnableControls();
  loadState_ = previous;
  masterChange_ = false;
}

}  // namespace zo
