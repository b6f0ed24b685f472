#pragma once
// The in-memory table through which every subsystem reads a database table.
// Its rows live in memory; which rows are fetched from the server, and when,
// is decided by its open policy. Every statement loaded is remembered, so the
// same statement never reaches the server twice; whole tables that change
// rarely are kept in a local cache file while the catalogue says they are
// fresh.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/OpenPolicy.h"
#include "app/data/SqliteAffinity.h"
#include "platform/DateTime.h"
#include "platform/LargeBlock.h"
#include "platform/MemTable.h"
#include "platform/OdbcStatement.h"

namespace zo {

class TDataLayer;
class TOdbcBoundRow;
class TOdbcConnection;
class TOdbcReadSnapshot;
class TSqlDialect;
struct Cmdb_TableInfo;
struct TOdbcColumnEntry;

class TR8Table : public TMemTable {
 public:
  enum class TLoadState { Idle, Loading, MasterChange };

  // name: the component name; a table without TableName takes its name
  // from it ("A2Sets" opens table A2_Sets).
  explicit TR8Table(TDataLayer& layer, std::string name = {});
  ~TR8Table() override;

  TDataLayer& Layer() const { return layer_; }

  // The database alias. Changing it on an open table closes the table,
  // binds the alias's connection and opens the table again.
  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& alias);
  // The logical name, possibly with an extension ("A2_Sets.db"); changed
  // only while the table is closed.
  const std::string& TableName() const { return tableName_; }
  void SetTableName(const std::string& name);
  // A load statement used at the next open instead of the policy's one;
  // cleared at every close.
  const std::string& SQL() const { return sql_; }
  void SetSQL(std::string statement) { sql_ = std::move(statement); }
  TOpenPolicy TabPolicy() const { return policy_; }
  void SetTabPolicy(TOpenPolicy policy) { policy_ = policy; }
  // When not 0 the catalogue's TAB_Policy does not override TabPolicy.
  int AutoPolicy() const { return autoPolicy_; }
  void SetAutoPolicy(int value) { autoPolicy_ = value; }
  // Time limit in milliseconds of one on-demand fetch (0: none).
  int MaxQueryDelay() const { return maxQueryDelay_; }
  void SetMaxQueryDelay(int milliseconds) { maxQueryDelay_ = milliseconds; }

  // The connection the server statements run on.
  TOdbcConnection* Connection() const { return connection_; }
  void SetConnection(TOdbcConnection* connection) { connection_ = connection; }

  // TableName cut at its first "." and upper-cased: the table's name on the
  // server and in DB_TABLES.
  std::string BaseTableName() const;
  std::string PhysicalTableName() const { return BaseTableName(); }
  // A column name as it goes into SQL (quoted when it holds a blank).
  std::string BracketIdentifier(const std::string& name) const;
  // "SELECT * FROM " + the physical name, and the same limited to one row.
  std::string WholeTableStatement() const;
  std::string FirstRowStatement() const;

  Cmdb_TableInfo* TableInfo() const { return tableInfo_; }
  void SetTableInfo(Cmdb_TableInfo* info) { tableInfo_ = info; }

  bool HasBlob() const { return hasBlob_; }
  bool HasIdentity() const { return hasIdentity_; }
  TLoadState LoadState() const { return loadState_; }
  // The fields of the primary index definition, else of the first unique
  // one; empty when the table has neither.
  std::string PrimaryIndexFields() const;
  // The statement the server ran last for this table.
  const std::string& LastServerStatement() const { return lastServerStatement_; }

  // Loading. LoadRecords merges the rows of one statement (or the cache
  // file) into memory and remembers the statement; true when rows were
  // loaded, also none. LoadSQL replaces the whole content by a statement's
  // rows; false when the server could not deliver them.
  [[nodiscard]] bool LoadRecords(const std::string& statement, const std::vector<TVariant>& lower,
                                 const std::vector<TVariant>& upper, bool replace, bool keepExisting);
  [[nodiscard]] bool LoadSQL(const std::string& statement);
  void ForgetLoadedQueries();
  void ForgetLoadedQuery(const std::string& statement);
  bool IsQueryLoaded(const std::string& statement) const;
  // True when the statement was loaded to its end (a fetch cut short by
  // MaxQueryDelay does not count) and no row limit is asked for.
  bool IsStatementLoaded(const std::string& statement, int rowLimit) const;
  // Loads the statement unless it is loaded already; with a row limit of 1
  // or more, a statement loaded before with at least that many rows is not
  // loaded again: rows then tells how many it had.
  bool LoadStatementOnce(const std::string& statement, const std::vector<TVariant>& lower, int rowLimit,
                         int& rows, const std::vector<TVariant>& upper);
  // The statements loaded, in text order.
  std::vector<std::string> LoadedStatements() const;

  // Local cache file and catalogue time stamp.
  // The file is named after the table and the database the table's
  // connection reaches ("A2_TRAD.<16 hex digits>.mec"), so that databases
  // sharing the folder keep one each; none when the server cannot tell.
  std::optional<std::filesystem::path> CacheFileName();
  // The file's last write time, when it exists and holds at least 100 bytes.
  std::optional<TDateTime> CacheFileTime();
  // Writes the whole content, with the catalogue stamp it was read under, to
  // a temporary file and renames it over the cache file, so a reader never
  // sees half a file. The rows are taken at once; their stream is made and
  // the file written on the layer's cache writer afterwards, and reads and
  // removals of the file here wait for it. Errors are ignored.
  void SaveCacheFile(TDateTime catalogStamp);
  // True when the file is at most 3 seconds older than the catalogue stamp
  // and was written under that very stamp; with load set, reads it too
  // (false when it cannot be read).
  [[nodiscard]] bool LoadCacheFileIfFresh(bool load);
  // DB_TABLES.TAB_LastModified of this table; an empty stamp is set to now
  // and reported as missing.
  std::optional<TDateTime> CatalogLastModified();
  // Sets TAB_LastModified, for tables of the shared network database only.
  void TouchCatalogLastModified(TDateTime time);

  // Key searches, ranges and filters first fetch from the server what memory
  // lacks (on-demand policies), each statement once. At most 11 key fields
  // take part in a server statement.
  [[nodiscard]] bool FindKey(const std::vector<TVariant>& values) override;
  [[nodiscard]] bool FindNearest(const std::vector<TVariant>& values) override;
  void SetRange(const std::vector<TVariant>& low, const std::vector<TVariant>& high) override;
  // A range whose two bounds are the given key values; nothing when the
  // table has no key fields.
  void SetRangeEqual(const std::vector<TVariant>& values);
  // The filter text is also sent to the server as the condition of a
  // statement, so it must be valid as both.
  void SetFilterText(const std::string& text) override;
  // At most 21 master fields.
  void SetMasterFields(const std::string& fields) override;

  void SetIndexFieldNames(const std::string& names) override;
  void EmptyTable() override;

  // The key that selects the current row on the server by its primary (else
  // first unique) index: a row being edited is found by the key it is stored
  // under, never by a key typed into it and not yet posted. Nullopt when the
  // table has no table-information record or a key value cannot be read.
  // Raises "No primary index" for a table without primary or unique index.
  struct TRowKey {
    std::vector<int> fields;
    std::vector<TVariant> values;
  };
  std::optional<TRowKey> KeyWhereClause() const;
  // Reads the current row again from the server into memory (nothing is
  // written back); false when the server does not deliver it.
  [[nodiscard]] bool RefreshRow();

 protected:
  void DoBeforeOpen() override;
  void DoAfterOpen() override;
  void DoAfterClose() override;
  void DoBeforeEdit() override;
  void DoBeforeInsert() override;
  void DoAfterInsert() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoBeforeDelete() override;
  void DoAfterDelete() override;
  void DoAfterCancel() override;
  void DataEvent(TDataEvent event) override;
  void MasterChanged() override;
  std::string ErrorSource() const override;

 private:
  struct TLoadedQuery {
    TDateTime loadTime;
    std::vector<TVariant> lowerKeys;
    std::vector<TVariant> upperKeys;
    int rows = 0;  // -1: from the cache file
    bool partial = false;
  };
  struct TFetchResult {
    int rows = -1;
    bool partial = false;
  };
  class TFetchState;
  enum class TKeyMode { Range, Nearest, Exact, EqualRange };
  // The server row being changed between edit or insert and post: the
  // result columns, and for an edit the row as it was read and its key.
  struct TServerEdit {
    bool inserting = false;
    std::vector<TOdbcColumnInfo> columns;
    TRowKey originalKey;
  };

  // Floating columns that memory compares, where the driver reads floats
  // rounded (SQLite's gives 15 digits): the table reads them as the server's
  // text of every digit, so that memory holds the server's very doubles.
  // Those are the columns of the index definitions, all of a table without
  // key, and those a compare asked for since the open (ReadFloatsExactly).
  bool ReadsFloatExactly(const TField& field) const;
  // The fields the order and the filter compare, and those a filter text names.
  std::vector<std::string> ComparedFieldNames() const;
  std::vector<std::string> FilterFieldNames(const std::string& text) const;
  // Makes the floating fields of the names read exactly from now on, and
  // reads the rows memory holds again, each merged into its row by its key:
  // memory never compares a value read rounded. Raises when the server
  // cannot deliver them.
  void ReadFloatsExactly(const std::vector<std::string>& names);
  // False when a statement loaded could not be read again.
  bool ReadLoadedRowsAgain();
  // The statement as the server runs it: a select of the whole table's rows
  // ("SELECT * FROM table ...") lists the columns, those read exactly as such.
  std::string ExactFloatsStatement(const std::string& statement) const;
  // Fields of values of any kind (SQLite's untyped and numeric columns),
  // whose driver types a column by its first row: the whole-table selects
  // read each value with the kind it is stored as.
  bool ReadsKindTagged(const TField& field) const;
  // Fields of columns the driver reads as local times only (PostgreSQL's time
  // stamps with a zone), or whose 'infinity' it reads as another date: the
  // whole-table selects read each value's text, with its UTC offset, so that
  // memory tells apart the two passes of an hour repeated.
  bool ReadsZoned(const TField& field) const;
  // A statement of the program's own text reading the columns of such fields
  // as texts too, as the driver describes its result; the statement itself
  // when it reads none.
  std::string ZonedTextsStatement(const std::string& statement) const;
  // A value read from the server, of the kind it is stored as where the
  // statement read the kinds (tagged).
  TVariant AsStored(const TField& field, TVariant read, bool tagged) const;
  // A range between two different values of a key column whose order on the
  // server memory cannot follow, or open on one side, would show other rows
  // than the server's BETWEEN: refused, whatever the policy.
  void RefuseRangeOutOfOrder(const std::vector<TVariant>& low, const std::vector<TVariant>& high) const;
  // So is a nearest search on such a column: the row after a key is the
  // server's ORDER BY's to say.
  void RefuseNearestOutOfOrder(const std::vector<TVariant>& values) const;
  void QueryKeyRange(const std::vector<TVariant>& lower, const std::vector<TVariant>& upper, TKeyMode mode,
                     bool keepRange);
  std::string KeyCondition(const TField& field, const TVariant& lower, const TVariant& upper, TKeyMode mode) const;
  // The condition of a range bounded on one side only: from `bound` on, or
  // up to it (Null first, as memory orders); empty when it holds every row.
  std::string OpenKeyCondition(const TField& field, const TVariant& bound, bool from) const;
  // Fetches the first row at or after the key in index order, or the last
  // row where none is, on which memory's nearest search lands.
  void LoadNearestRow(const std::vector<TVariant>& values);
  // The condition that a row comes at or after the key in index order.
  std::string AtOrAfterCondition(const std::vector<TVariant>& values) const;
  // The ORDER BY of the index, or of its reverse.
  std::string IndexOrder(bool reversed) const;
  std::string MasterKeyStatement(const std::vector<std::string>& names, const std::vector<TVariant>& values) const;
  // "(k1 = ?) AND (k2 IS NULL)" for the key's values, adding the parameters.
  std::string RowCondition(const TRowKey& key, std::vector<TVariant>& parameters) const;
  // Reads the row of the key on the server in the running transaction,
  // locking it where the engine can; refuses anything but exactly one row.
  std::vector<TVariant> ReadServerRowForUpdate(const TRowKey& key, std::vector<TOdbcColumnInfo>* columns);
  // Whether a server row, as a load would put it into memory, equals the
  // stored row of this table.
  bool ServerRowIsStored(const std::vector<TOdbcColumnInfo>& columns, const std::vector<TVariant>& serverRow) const;
  void WriteServerRow();
  // Copies the row just written, as the server stored it, into memory.
  void ReadBackWrittenRow();
  // The key of the current row: of the row as stored, or as it is being
  // edited (stored false).
  std::optional<TRowKey> KeyOfRow(bool stored) const;
  void SetAuditFields(bool inserting);
  // Other open tables of the same table on the same connection forget their
  // statements.
  void InvalidateSiblings();
  // A write makes the cache file of the table stale.
  void RemoveCacheFile();
  struct TCacheFile {
    TDateTime time;
    // The whole file, or only its stream header; not cleared before the read,
    // which fills it.
    TLargeBlock bytes;
    std::size_t size = 0;
    std::string_view Content() const { return {bytes.get(), size}; }
  };
  std::optional<TCacheFile> ReadCacheFile(bool withContent);
  // What a cache file belongs to, asked once an open; none when the server
  // cannot tell, and then no cache file is used.
  struct TCacheSource {
    std::uint64_t database = 0;  // the database the table's connection reaches
    std::uint64_t key = 0;       // that and the table's column definitions
  };
  std::optional<TCacheSource> CacheSource();
  // The key the rows of a cache file are written under: the source's, and
  // which floating columns the rows hold with every digit.
  std::uint64_t ContentKey(const TCacheSource& source) const;
  bool LoadCacheFileIfFresh(TDateTime catalogStamp, bool load);
  [[noreturn]] void RefuseChange(const std::exception& error);

  const TSqlDialect& Dialect() const;
  std::string LoadStatementOf(const std::string& statement) const;
  bool CacheFileApplies(const std::string& statement) const;
  TFetchResult FetchRecords(const std::string& statement, const std::string& matchKeys, bool replace,
                            bool keepExisting);
  bool QueryTimeElapsed(std::chrono::steady_clock::time_point start) const;
  // A load statement running: on the connection's reader inside a read
  // snapshot, which holds for the statement and any run of it again until
  // the rows are read (the statement goes first).
  struct TLoadRun {
    std::unique_ptr<TOdbcReadSnapshot> snapshot;
    std::unique_ptr<TOdbcStatement> statement;
  };
  // Runs a load statement: a whole table through the connection's reader
  // where it has one, everything else on the connection itself.
  TLoadRun RunLoadStatement(const std::string& statement);
  // False when no server column has a memory field.
  bool BuildFieldMaps(const TOdbcStatement& statement);
  // Moves the values of a server row into the current memory row.
  void CopyServerRow(std::vector<TVariant>& row);
  // Puts the values of a server row into a memory row being built, as
  // CopyServerRow puts them into the current row.
  void BuildServerRow(TRowBuilder& built, const TOdbcBoundRow& row) const;
  // Whether server rows can be built straight into memory rows: no server
  // column lands in a calculated field, which refuses every value.
  bool ServerRowsBuildable() const;
  // A server row as memory would hold it: one value per memory field.
  std::vector<TVariant> MemoryRowOf(const std::vector<TVariant>& row) const;
  // The field definitions of the server's columns, or the designed ones.
  std::vector<TFieldDef> FieldDefsOfServer(const TOdbcStatement& probe, const std::vector<TOdbcColumnEntry>& schema);
  // Text fields, memo fields too, compare in memory as the server compares
  // their column, or exactly where memory cannot follow the server; the
  // checked key columns found holding values of other kinds are held by each
  // value's own kind. One statement asks both.
  struct TKeyKindCheck {
    std::size_t field;
    TFieldType heldAs;
    std::string foreignValueHeld;  // an SQL truth value
    bool seeks = false;            // first column of an index: foreignValueHeld seeks it
    TSqliteAffinity affinity = TSqliteAffinity::Integer;
    bool indexed = true;  // false: a column of no index, watched once compared (no condition yet)
  };
  void SetServerComparisons(std::vector<TFieldDef>& defs, const std::vector<TKeyKindCheck>& keyKindChecks) const;
  void DefineIndexesFromServer(const std::string& schemaName, const std::vector<TOdbcColumnEntry>& schemaColumns,
                               const std::vector<TFieldDef>& defs);
  void DefineIndexesFromCatalogText(const std::vector<TFieldDef>& defs);
  // SQLite keys of a typed column may hold values of other kinds, which its
  // driver cannot read as they are: the key columns to check, and the other
  // typed ones for when they are compared, each to be held as a column
  // without type holds them where it holds one.
  std::vector<TKeyKindCheck> KeyKindChecks(const std::vector<TFieldDef>& defs,
                                           const std::vector<TOdbcColumnEntry>& schemaColumns) const;
  // The other key columns, and first ones of integers, are watched as their
  // values are read: a real, a text or bytes among integers, a text or bytes
  // in a floating column, bytes in a text one. Only such a value has a scan
  // tell whether the column holds values of other kinds; one that does is
  // held as a first column found so is, and the rows are read again.
  struct TKindWatch {
    std::string field;  // upper case
    TFieldType heldAs;
    std::string foreignValueHeld;  // an SQL truth value
    TSqliteAffinity affinity = TSqliteAffinity::Integer;
    bool suspected = false;  // a value read or searched for may be of another kind
  };
  // The result columns of watched integer columns, read as texts.
  std::vector<std::size_t> KindWatchedTextColumns(const TOdbcStatement& statement) const;
  void NoteKindSuspects(const TOdbcBoundRow& row);
  // False when the rows could not be read again.
  [[nodiscard]] bool HoldKeysOfOtherKinds();
  // A key value that no affinity turns into its field's kind (a search for
  // 'x' in a key of integers, or for bytes) has its column checked alike.
  void HoldKeysOfOtherKindsFor(const std::vector<TVariant>& values);
  // A column of no index is watched, and scanned at once in a loaded table,
  // when a filter, the memory order or a master link first compares it.
  // Raises when the rows cannot be read again.
  void HoldKindsOfCompared(const std::vector<std::string>& names);

  TDataLayer& layer_;
  std::string databaseName_;
  std::string tableName_;
  std::string sql_;
  TOpenPolicy policy_ = TOpenPolicy::toco_query_on_demand;
  int autoPolicy_ = 0;
  int maxQueryDelay_ = 10000;
  TOdbcConnection* connection_ = nullptr;
  Cmdb_TableInfo* tableInfo_ = nullptr;

  std::map<std::string, TLoadedQuery> loadedQueries_;
  bool hasBlob_ = false;
  bool hasIdentity_ = false;
  TLoadState loadState_ = TLoadState::Idle;
  bool writeBackSuppressed_ = false;
  bool fetchInProgress_ = false;
  bool masterChange_ = false;
  // Field maps of the statement being fetched: the server column of each
  // memory field and the memory field of each server column (-1: none).
  std::vector<int> serverFieldOfMemory_;
  std::vector<int> memoryFieldOfServer_;
  bool serverValuesTagged_ = false;  // the statement reads kinds with the values
  std::vector<TKindWatch> kindWatches_;
  std::map<std::string, TSqliteAffinity> unindexedKindAffinities_;  // by upper-case name; until first compared
  std::vector<std::pair<std::size_t, std::size_t>> watchedColumns_;  // server column, watch; of the fetch
  std::set<std::string> exactFloats_;  // upper-case names of floating fields read exactly since the open
  bool readingAgain_ = false;          // ReadLoadedRowsAgain runs: no time limit cuts it short
  std::map<std::string, std::string> defaultTexts_;  // column default by upper-case column name
  std::set<std::string> serverColumns_;               // upper-case names of the table's columns at the open
  std::set<std::string> zonedColumns_;                // upper-case names of those read as texts: offsets, 'infinity'
  std::optional<TServerEdit> serverEdit_;
  std::string lastServerStatement_;
  std::string lastLoadError_;  // why the last fetch failed
  std::optional<std::optional<TCacheSource>> cacheSource_;  // asked once an open
};

}  // namespace zo
