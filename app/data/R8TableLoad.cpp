// Loading rows: one statement (or the cache file) merged into memory, the
// memory of statements loaded, and the time limit of on-demand fetches.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/ServerFieldDefs.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/FilePath.h"
#include "platform/OdbcBoundRow.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcReadSnapshot.h"

namespace zo {
namespace {

constexpr std::size_t kKeyCopies = 10;

// The values of a row (stored or fetched) as one text that is equal only for equal rows.
template <typename TValues>
std::string RowSignature(const TValues& values) {
  std::string text;
  for (const TVariant& value : values) {
    text += static_cast<char>('0' + static_cast<int>(value.Type()));
    std::string part;
    switch (value.Type()) {
      case TVarType::Null: break;
      case TVarType::Float: part = std::to_string(std::bit_cast<std::uint64_t>(value.Float())); break;
      case TVarType::DateTime:
        part = std::to_string(std::bit_cast<std::uint64_t>(value.AsDateTime().days)) + '.' +
               std::to_string(value.AsDateTime().microsecond) + '.' + std::to_string(value.AsDateTime().utcOffset);
        break;
      default: part = value.AsString(); break;
    }
    text += std::to_string(part.size()) + ':' + part;
  }
  return text;
}

// A server value into a memory row as the driver delivered it, without a variant.
void SetAsRead(TRowBuilder& built, std::size_t index, const TOdbcBoundRow& row, std::size_t column) {
  switch (row.Type(column)) {
    case TVarType::Null: built.SetNull(index); break;
    case TVarType::Boolean: built.SetBoolean(index, row.Boolean(column)); break;
    case TVarType::Integer: built.SetInteger(index, row.Integer(column)); break;
    case TVarType::Float: built.SetFloat(index, row.Float(column)); break;
    case TVarType::DateTime: built.SetDateTime(index, row.DateTime(column)); break;
    case TVarType::String: built.SetText(index, row.Bytes(column)); break;
    case TVarType::Blob: built.SetBlob(index, row.Bytes(column)); break;
  }
}

}  // namespace

// What a fetch changes to merge rows, put back when it ends however it ends:
// position, filter, range and order, and the bulk mode of a load into an
// empty table (write-back suppressed, rows sorted once at the end).
class TR8Table::TFetchState {
 public:
  explicit TFetchState(TR8Table& table)
      : table_(table), bookmark_(table.GetBookmark()), filtered_(table.Filtered()), filter_(table.Filter()),
        rangeActive_(table.RangeActive()), low_(table.RangeLow()), high_(table.RangeHigh()),
        indexFieldNames_(table.IndexFieldNames()), indexName_(table.IndexName()) {
    table.SetFiltered(false);
    table.TMemTable::CancelRange();
  }

  // Rows are merged: the table is ordered by the keys they are matched on.
  void OrderByMatchKeys(const std::string& matchKeys) {
    if (!matchKeys.empty() && (!indexName_.empty() || UpperCase(matchKeys) != UpperCase(indexFieldNames_))) {
      table_.SetIndexFieldNames(matchKeys);
      indexChanged_ = true;
    }
  }

  // Rows are appended without matching: the order stays the table's own, so
  // that they are sorted once, at the end, and only in the order shown.
  void BeginBulk() {
    bulk_ = true;
    suppressed_ = table_.writeBackSuppressed_;
    table_.writeBackSuppressed_ = true;
    table_.SetEnableIndexes(false);
  }

  ~TFetchState() {
    try {
      if (bulk_) {
        table_.writeBackSuppressed_ = suppressed_;
        table_.SetEnableIndexes(true);
        table_.UpdateIndexes();
      }
      if (filtered_) {
        table_.SetFilterText(filter_);
        table_.SetFiltered(true);
      }
      if (indexChanged_) {
        if (indexName_.empty())
          table_.SetIndexFieldNames(indexFieldNames_);
        else
          table_.SetIndexName(indexName_);
      }
      const bool anyBound = std::any_of(low_.begin(), low_.end(), [](const TVariant& v) { return !v.IsNull(); }) ||
                            std::any_of(high_.begin(), high_.end(), [](const TVariant& v) { return !v.IsNull(); });
      if (rangeActive_ && anyBound && !table_.masterChange_)
        table_.TMemTable::SetRange(low_, high_);
      else
        table_.TMemTable::CancelRange();
      if (!bookmark_.empty() && table_.BookmarkValid(bookmark_)) table_.GotoBookmark(bookmark_);
    } catch (const std::exception&) {
      // The rows are loaded; a view that cannot be restored stays as it is.
    }
  }

 private:
  TR8Table& table_;
  TBookmark bookmark_;
  bool filtered_;
  std::string filter_;
  bool rangeActive_;
  std::vector<TVariant> low_, high_;
  std::string indexFieldNames_, indexName_;
  bool indexChanged_ = false;
  bool bulk_ = false;
  bool suppressed_ = false;
};

bool TR8Table::LoadRecords(const std::string& statement, const std::vector<TVariant>& lower,
                           const std::vector<TVariant>& upper, bool replace, bool keepExisting) {
  if (loadState_ == TLoadState::Loading) return false;
  if (Active()) CheckBrowseMode();
  // Names given while the table was closed: asked for before the rows come.
  const std::vector<std::string> compared = ComparedFieldNames();
  ReadFloatsExactly(compared);
  HoldKindsOfCompared(compared);
  const bool controlsWereEnabled = !ControlsDisabled();
  if (controlsWereEnabled) DisableControls();
  const std::string matchKeys = PrimaryIndexFields();
  const TLoadState previous = loadState_;
  loadState_ = TLoadState::Loading;

  // The stamp is read before the rows: a change posted meanwhile then makes
  // the cache written from them stale rather than fresh. The file holds the
  // floating columns outside the indexes as the driver reads them: a table
  // that reads more of them exactly takes its rows from the server.
  const std::optional<TDateTime> catalogStamp = CacheFileApplies(statement) && exactFloats_.empty()
                                                    ? CatalogLastModified()
                                                    : std::optional<TDateTime>();
  const bool fromCache = catalogStamp && LoadCacheFileIfFresh(*catalogStamp, true);
  TFetchResult fetched;
  if (!fromCache) fetched = FetchRecords(statement, matchKeys, replace, keepExisting);
  const bool loaded = fromCache || fetched.rows >= 0;
  if (loaded) {
    auto [entry, added] = loadedQueries_.try_emplace(statement);
    if (added) {
      entry->second.lowerKeys = Cmdb_CopyTVarRecArray(lower, kKeyCopies);
      entry->second.upperKeys = Cmdb_CopyTVarRecArray(upper, kKeyCopies);
    }
    entry->second.loadTime = NowLocal();
    entry->second.rows = fromCache ? -1 : fetched.rows;
    entry->second.partial = fetched.partial;
  }

  loadState_ = previous;
  // A key column that holds values of other kinds is read again by them,
  // and the cache file, which keeps no kinds, waits for the next honest load.
  const std::size_t watched = kindWatches_.size();
  const bool kindsHeld = !loaded || fromCache || HoldKeysOfOtherKinds();
  if (loaded && kindsHeld && kindWatches_.size() == watched && policy_ == TOpenPolicy::toco_memory_local_cached &&
      catalogStamp && !fromCache && !fetched.partial)
    SaveCacheFile(*catalogStamp);
  if (controlsWereEnabled) EnableControls();
  return loaded && kindsHeld;
}

TR8Table::TFetchResult TR8Table::FetchRecords(const std::string& statement, const std::string& matchKeys,
                                              bool replace, bool keepExisting) {
  TFetchResult result;
  if (fetchInProgress_) return result;
  fetchInProgress_ = true;
  TDataSetEvents detached = std::exchange(events, {});
  try {
    if (!connection_) throw std::runtime_error("no connection");
    lastServerStatement_ = statement;
    const TLoadRun loadRun = RunLoadStatement(statement);
    serverValuesTagged_ = loadRun.statement->Sql() != statement;
    TOdbcStatement* const run = loadRun.statement.get();
    TOdbcBoundRow server(*run, KindWatchedTextColumns(*run));
    const bool hasRows = server.Fetch();
    // Only a statement that ran replaces what memory holds.
    if (replace) {
      ForgetLoadedQueries();
      TMemTable::EmptyTable();
    }
    if (!hasRows) {
      result.rows = 0;
    } else {
      TFetchState state(*this);
      // Without a key to match on, rows are appended as they come.
      const bool append = replace || IsEmpty();
      if (append)
        state.BeginBulk();
      else
        state.OrderByMatchKeys(matchKeys);
      const auto start = std::chrono::steady_clock::now();
      std::vector<int> keyColumns;
      const bool mapped = BuildFieldMaps(*run);
      for (int i = 0; i < IndexFieldCount(); ++i) keyColumns.push_back(serverFieldOfMemory_[IndexField(i).Index()]);
      // A table without unique index tells its rows apart by all their
      // values: a server row matches a memory row alike in every field, each
      // memory row once, so rows brought again by another statement are not
      // added twice while rows the server holds twice stay two.
      std::unordered_map<std::string, int> unmatched;
      const bool matchWholeRows = !append && matchKeys.empty();
      if (matchWholeRows)
        for (const auto& row : AllRows()) ++unmatched[RowSignature(row)];
      // Rows appended to what is there are built straight into memory rows,
      // without the edit states that a merge needs.
      const bool build = append && ServerRowsBuildable();
      watchedColumns_.clear();
      for (std::size_t watch = 0; watch < kindWatches_.size(); ++watch) {
        const TField* field = FindField(kindWatches_[watch].field);
        if (field && serverFieldOfMemory_[field->Index()] >= 0)
          watchedColumns_.emplace_back(serverFieldOfMemory_[field->Index()], watch);
      }
      int rows = 0;
      if (mapped) do {
          if (!watchedColumns_.empty()) NoteKindSuspects(server);
          if (!masterChange_ && QueryTimeElapsed(start)) {
            result.partial = true;
            if (layer_.statusText) layer_.statusText("Query timer elapsed");
            break;
          }
          try {
            if (build) {
              AppendBuiltRow([this, &server](TRowBuilder& built) { BuildServerRow(built, server); });
              ++rows;
              continue;
            }
            if (matchWholeRows) {
              const auto alike = unmatched.find(RowSignature(MemoryRowOf(server.Values())));
              if (alike != unmatched.end() && alike->second > 0) {
                --alike->second;
                ++rows;
                continue;
              }
            }
            bool found = false;
            if (!append && !matchWholeRows) {
              std::vector<TVariant> key;
              for (std::size_t i = 0; i < keyColumns.size(); ++i)
                key.push_back(keyColumns[i] >= 0 ? AsStored(IndexField(static_cast<int>(i)), server.Value(keyColumns[i]),
                                                            serverValuesTagged_)
                                                 : TVariant());
              found = TMemTable::FindKey(key);
            }
            if (found && keepExisting) continue;
            if (found)
              Edit();
            else
              Append();
            CopyServerRow(server.Values());
            Post();
            ++rows;
          } catch (const std::exception&) {
            Cancel();
          }
        } while (server.Fetch());
      result.rows = rows;
    }
  } catch (const std::exception& error) {
    result = {};
    lastLoadError_ = error.what();
  }
  events = std::move(detached);
  fetchInProgress_ = false;
  return result;
}

TR8Table::TLoadRun TR8Table::RunLoadStatement(const std::string& statement) {
  if (TOdbcConnection* reader = statement == WholeTableStatement() ? connection_->WholeTableReader() : nullptr) {
    TLoadRun run{std::make_unique<TOdbcReadSnapshot>(*reader), std::make_unique<TOdbcStatement>(*reader)};
    run.statement->Execute(ExactFloatsStatement(statement));
    const TOdbcStatement* read = run.statement.get();
    // A reader that still knows the columns from before another session
    // changed them, or that types a column otherwise than the table's field
    // (an untyped or computed one; a floating value read exactly comes as
    // text), leaves the load to the table's own connection.
    const bool sameKinds = std::ranges::all_of(read->Columns(), [this](const TOdbcColumnInfo& column) {
      const TField* field = FindField(column.name);
      return !field || ReadsFloatExactly(*field) || ReadsKindTagged(*field) || ReadsZoned(*field) ||
             StorageTypeOf(FieldDefOfColumn(column).type) == StorageTypeOf(field->DataType());
    });
    bool allFields = true;
    for (int i = 0; i < FieldCount(); ++i)
      allFields &= Fields(i).Calculated() || read->FindColumn(Fields(i).FieldName()) >= 0;
    if (sameKinds && allFields) return run;
  }
  TLoadRun run{nullptr, std::make_unique<TOdbcStatement>(*connection_)};
  const std::string read = ExactFloatsStatement(statement);
  // A statement of the program's own text reads its time stamps as texts
  // where it can; where that fails, as it is.
  if (const std::string texts = read == statement ? ZonedTextsStatement(statement) : read; texts != read) {
    try {
      run.statement->Execute(texts);
      return run;
    } catch (const std::exception&) {
      // Read below as the statement stands.
    }
  }
  run.statement->Execute(read);
  return run;
}

bool TR8Table::QueryTimeElapsed(std::chrono::steady_clock::time_point start) const {
  if (policy_ != TOpenPolicy::toco_query_on_demand || maxQueryDelay_ == 0 || readingAgain_) return false;
  return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(maxQueryDelay_);
}

bool TR8Table::BuildFieldMaps(const TOdbcStatement& statement) {
  const auto& columns = statement.Columns();
  serverFieldOfMemory_.assign(FieldCount(), -1);
  memoryFieldOfServer_.assign(columns.size(), -1);
  bool mapped = false;
  for (std::size_t s = 0; s < columns.size(); ++s) {
    TField* field = FindField(columns[s].name);
    if (!field) continue;
    mapped = true;
    memoryFieldOfServer_[s] = field->Index();
    if (serverFieldOfMemory_[field->Index()] < 0) serverFieldOfMemory_[field->Index()] = static_cast<int>(s);
    const auto text = defaultTexts_.find(UpperCase(columns[s].name));
    if (text != defaultTexts_.end()) field->defaultExpression = text->second;
  }
  return mapped;
}

std::vector<TVariant> TR8Table::MemoryRowOf(const std::vector<TVariant>& row) const {
  std::vector<TVariant> values(FieldCount());
  for (std::size_t s = 0; s < row.size(); ++s) {
    const int field = memoryFieldOfServer_[s];
    if (field < 0) continue;
    try {
      values[field] = HeldAs(AsStored(Fields(field), row[s], serverValuesTagged_), Fields(field).DataType());
    } catch (const EVariantError&) {
      values[field] = TVariant();  // as the copy into memory clears it
    }
  }
  return values;
}

void TR8Table::CopyServerRow(std::vector<TVariant>& row) {
  for (std::size_t s = 0; s < row.size(); ++s) {
    if (memoryFieldOfServer_[s] < 0) continue;
    TField& field = Fields(memoryFieldOfServer_[s]);
    // The copy is the data set's own content, not a user's change.
    auto onChange = field.onChange ? std::exchange(field.onChange, nullptr) : nullptr;
    const bool readOnly = std::exchange(field.readOnly, false);
    try {
      field.SetValue(AsStored(field, std::move(row[s]), serverValuesTagged_));
    } catch (const std::exception&) {
      field.Clear();
    }
    field.readOnly = readOnly;
    if (onChange) field.onChange = std::move(onChange);
  }
}

void TR8Table::BuildServerRow(TRowBuilder& built, const TOdbcBoundRow& row) const {
  for (std::size_t s = 0; s < row.ColumnCount(); ++s) {
    const int field = memoryFieldOfServer_[s];
    if (field < 0) continue;
    const auto index = static_cast<std::size_t>(field);
    const TVarType storage = StorageTypeOf(Fields(field).DataType());
    if (row.Type(s) == TVarType::Null || row.Type(s) == storage) {
      SetAsRead(built, index, row, s);
      continue;
    }
    // An integer of a watched column comes as text: read in place too.
    if (row.Type(s) == TVarType::String && storage == TVarType::Integer) {
      const std::string_view text = row.Bytes(s);
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        built.SetInteger(index, value);
        continue;
      }
    }
    // A floating value read exactly comes as text: read in place, as it is
    // one of every row.
    if (row.Type(s) == TVarType::String && storage == TVarType::Float) {
      const std::string_view text = row.Bytes(s);
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        built.SetFloat(index, value);
        continue;
      }
    }
    try {
      built.Set(index, HeldAs(AsStored(Fields(field), row.Value(s), serverValuesTagged_), Fields(field).DataType()));
    } catch (const EVariantError&) {
      built.SetNull(index);  // as the copy into memory clears it
    }
  }
}

bool TR8Table::ServerRowsBuildable() const {
  return std::ranges::none_of(memoryFieldOfServer_,
                              [this](int field) { return field >= 0 && Fields(field).Calculated(); });
}

bool TR8Table::RefreshRow() {
  const std::optional<TRowKey> key = KeyWhereClause();
  if (!key) return false;
  std::string conditions;
  try {
    for (std::size_t i = 0; i < key->fields.size(); ++i)
      conditions += (i ? " AND " : "") +
                    KeyCondition(Fields(key->fields[i]), key->values[i], key->values[i], TKeyMode::Exact);
  } catch (const EVariantError&) {
    return false;
  }
  const std::string statement = Dialect().Select(PhysicalTableName(), conditions);
  ForgetLoadedQuery(statement);
  return LoadRecords(statement, {}, {}, false, false);
}

bool TR8Table::LoadSQL(const std::string& statement) {
  if (!Active()) return false;
  try {
    TMemTable::CancelRange();
    ForgetLoadedQueries();
    const bool loaded = LoadRecords(statement, {}, {}, true, false);
    TMemTable::CancelRange();
    if (!IsEmpty()) First();
    return loaded;
  } catch (const std::exception&) {
    return false;
  }
}

void TR8Table::ForgetLoadedQueries() { loadedQueries_.clear(); }

void TR8Table::ForgetLoadedQuery(const std::string& statement) { loadedQueries_.erase(statement); }

bool TR8Table::IsQueryLoaded(const std::string& statement) const { return loadedQueries_.contains(statement); }

std::string TR8Table::LoadStatementOf(const std::string& statement) const {
  // The whole table is in memory: every statement on it is answered there.
  return policy_ == TOpenPolicy::toco_memory_local_cached ? WholeTableStatement() : statement;
}

bool TR8Table::CacheFileApplies(const std::string& statement) const {
  return (policy_ == TOpenPolicy::toco_memory_local_cached ||
          policy_ == TOpenPolicy::toco_memory_local_cached_once) &&
         statement == WholeTableStatement();
}

bool TR8Table::IsStatementLoaded(const std::string& statement, int rowLimit) const {
  const auto entry = loadedQueries_.find(LoadStatementOf(statement));
  return rowLimit <= 0 && entry != loadedQueries_.end() && !entry->second.partial;
}

bool TR8Table::LoadStatementOnce(const std::string& statement, const std::vector<TVariant>& lower, int rowLimit,
                                 int& rows, const std::vector<TVariant>& upper) {
  const std::string effective = LoadStatementOf(statement);
  rows = -1;
  const auto entry = loadedQueries_.find(effective);
  const bool complete = entry != loadedQueries_.end() && !entry->second.partial;
  if (rowLimit < 1) {
    if (complete) return true;
  } else if (complete && entry->second.rows >= rowLimit) {
    rows = entry->second.rows;
    return false;
  }
  return LoadRecords(effective, lower, upper, false, false);
}

std::vector<std::string> TR8Table::LoadedStatements() const {
  std::vector<std::string> statements;
  for (const auto& [statement, entry] : loadedQueries_) statements.push_back(statement);
  return statements;
}

}  // namespace zo
