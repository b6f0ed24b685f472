/*
 * Manages one ODBC connection: opening and closing it, transactions, catalog queries, and a
 * second, read-only connection for reading whole tables. Connect asks the driver for its names,
 * quoting and escape character, and the later methods rely on these answers. The catalog methods
 * each run a statement of their own and copy its rows into plain entries. The second connection is
 * opened on demand from the stored connection string, belongs to this object and goes with
 * Disconnect.
 */
#include "platform/OdbcConnection.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <string>

#include "platform/OdbcDriverTarget.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcError.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcText.h"

namespace zo {

using odbc_detail::Check;
using odbc_detail::FromWide;
using odbc_detail::ToWide;

namespace {

// An item the driver cannot answer gives an empty text instead of an error, so Connect succeeds
// without it; PatternEscaped, for one, has a path for a missing escape.
std::string InfoText(SQLHDBC handle, SQLUSMALLINT item) {
  SQLWCHAR buffer[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(handle, item, buffer, sizeof buffer, &length))) return {};
  return FromWide(buffer);
}

// Rows a cursor of the PostgreSQL reader hands over at a time: some hundred
// kilobytes of a table of plain columns.
constexpr int kReaderFetchRows = 2048;

// Catalog rows may hold NULL in optional fields; this and IntegerOf turn it into an empty text or
// 0.
std::string TextOf(const TVariant& value) { return value.IsNull() ? std::string() : value.AsString(); }

int IntegerOf(const TVariant& value) { return value.IsNull() ? 0 : static_cast<int>(value.AsInteger()); }

}  // namespace

TOdbcConnection::TOdbcConnection(const TOdbcEnvironment& environment, std::string name)
    : environment_(environment), name_(std::move(name)) {
  // The new handle does not exist if this fails, so the diagnostics are read from the environment.
  Check(SQLAllocHandle(SQL_HANDLE_DBC, environment.Handle(), &handle_), SQL_HANDLE_ENV,
        environment.Handle(), "Allocating a connection");
}

TOdbcConnection::~TOdbcConnection() {
  // ODBC refuses to free a connection handle that is still connected, so this must come first.
  Disconnect();
  SQLFreeHandle(SQL_HANDLE_DBC, handle_);
}

void TOdbcConnection::Connect(const std::string& connectionString) {
  Disconnect();
  TOdbcDriverTarget target = OdbcDriverTarget(connectionString);
  SQLRETURN result;
  if (target.wideText) {
    std::basic_string<SQLWCHAR> text = ToWide(target.connectionString);
    // The length is given in characters, not bytes, and SQL_DRIVER_NOPROMPT makes an incomplete
    // connection string fail instead of opening a dialog.
    result = SQLDriverConnectW(handle_, nullptr, text.data(), static_cast<SQLSMALLINT>(text.size()), nullptr, 0,
                               nullptr, SQL_DRIVER_NOPROMPT);
  } else {
    std::string& text = target.connectionString;
    result = SQLDriverConnect(handle_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                              static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  }
  Check(result, SQL_HANDLE_DBC, handle_, "Connecting");
  connected_ = true;
  autoCommit_ = true;
  // The string is kept as the caller gave it, not as the driver target rewrote it, because
  // WholeTableReader passes it through Connect again.
  connectionString_ = connectionString;
  driverName_ = InfoText(handle_, SQL_DRIVER_NAME);
  dbmsName_ = InfoText(handle_, SQL_DBMS_NAME);
  searchEscape_ = InfoText(handle_, SQL_SEARCH_PATTERN_ESCAPE);
  dialect_ = TSqlDialect(TSqlDialect::EngineOfDbms(dbmsName_),
                         InfoText(handle_, SQL_IDENTIFIER_QUOTE_CHAR));
}

void TOdbcConnection::Disconnect() {
  // Both are reset even when this connection is not open; clearing the refusal lets the next
  // connection try for a reader again.
  reader_.reset();
  readerRefused_ = false;
  if (!connected_) return;
  SQLDisconnect(handle_);
  connected_ = false;
}

bool TOdbcConnection::Connected() const {
  if (!connected_) return false;
  SQLUINTEGER dead = SQL_CD_FALSE;
  // A driver that does not support the attribute leaves the connection counted as open.
  return !(SQL_SUCCEEDED(SQLGetConnectAttr(handle_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE);
}

void TOdbcConnection::RequireConnected() const {
  if (!connected_) throw EOdbcError("Connection " + name_ + " is not open", "08003", 0);
}

void TOdbcConnection::SetAutoCommit(bool on) {
  RequireConnected();
  Check(SQLSetConnectAttr(handle_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0),
        SQL_HANDLE_DBC, handle_, "Switching auto-commit");
  // Changed only once the driver has accepted the switch, since WholeTableReader decides by this
  // flag.
  autoCommit_ = on;
}

// Returns nullptr when the caller has to read through this connection itself. That includes an
// open manual transaction, whose uncommitted changes a second connection would not see. The
// pointer stays owned by this object: Disconnect ends it, and a later call may replace a reader
// whose connection has died.
TOdbcConnection* TOdbcConnection::WholeTableReader() {
  const TSqlEngine engine = dialect_.Engine();
  const bool sqlite = engine == TSqlEngine::SQLite;
  if (!connected_ || !autoCommit_ || (!sqlite && engine != TSqlEngine::PostgreSQL) || readerRefused_) return nullptr;
  if (reader_ && reader_->Connected()) return reader_.get();
  try {
    auto reader = std::make_unique<TOdbcConnection>(environment_, name_);
    // "DSN=a" needs a ";" before the added options, "DSN=a;" does not.
    const bool separated = connectionString_.empty() || connectionString_.back() == ';';
    // psqlODBC otherwise builds the whole result in its memory before the
    // first row, and the heap keeps most of it after the result goes: a
    // cursor hands the rows over a block at a time.
    reader->Connect(connectionString_ + (separated ? "" : ";") +
                    (sqlite ? "StepAPI=1;" : "UseDeclareFetch=1;Fetch=" + std::to_string(kReaderFetchRows) + ";"));
    // Runs before the reader is stored, so a connection that cannot be made read-only is not
    // handed out.
    TOdbcStatement(*reader).Execute(sqlite ? "PRAGMA query_only = 1"
                                           : "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    // Lets TOdbcBoundRow fetch blocks and run the statement again when a value overflows its
    // buffer; a PostgreSQL reader does not get this.
    reader->rerunsReadOpenSnapshot_ = sqlite;
    // Set after the setup statement, so this hook passes on only what callers run later. The
    // captured pointer stays valid because the reader is owned here.
    reader->SetTraceHook([this](const TOdbcTraceEntry& entry) { Trace(entry); });
    reader_ = std::move(reader);
  } catch (const std::exception&) {
    // A failure is not reported but remembered, so that not every table read pays for another
    // attempt. Dropping the old reader as well makes the return value nullptr.
    readerRefused_ = true;
    reader_.reset();
  }
  return reader_.get();
}

void TOdbcConnection::Commit() {
  RequireConnected();
  Check(SQLEndTran(SQL_HANDLE_DBC, handle_, SQL_COMMIT), SQL_HANDLE_DBC, handle_, "Committing");
}

void TOdbcConnection::Rollback() {
  RequireConnected();
  Check(SQLEndTran(SQL_HANDLE_DBC, handle_, SQL_ROLLBACK), SQL_HANDLE_DBC, handle_, "Rolling back");
}

std::string TOdbcConnection::PatternEscaped(const std::string& name) const {
  if (searchEscape_.empty()) return name;
  std::string escaped;
  for (char c : name) {
    // With "\" as the escape, "my_table" becomes "my\_table"; the escape character itself is
    // escaped too.
    if (c == '_' || c == '%' || searchEscape_.find(c) != std::string::npos) escaped += searchEscape_;
    escaped += c;
  }
  return escaped;
}

std::vector<TOdbcTableEntry> TOdbcConnection::Tables() {
  TOdbcStatement statement(*this);
  statement.CatalogTables();
  std::vector<TOdbcTableEntry> tables;
  while (statement.Fetch()) tables.push_back({TextOf(statement.Value(2)), TextOf(statement.Value(3))});
  return tables;
}

std::vector<TOdbcColumnEntry> TOdbcConnection::Columns(const std::string& table) {
  TOdbcStatement statement(*this);
  statement.CatalogColumns(PatternEscaped(table));
  std::vector<TOdbcColumnEntry> columns;
  while (statement.Fetch()) {
    // Without an escape character, "a_b" is a pattern that also matches "axb"; columns of such
    // other tables are skipped here.
    if (TextOf(statement.Value(2)) != table) continue;
    TOdbcColumnEntry column;
    column.name = TextOf(statement.Value(3));
    column.dataType = IntegerOf(statement.Value(4));
    column.typeName = TextOf(statement.Value(5));
    column.columnSize = IntegerOf(statement.Value(6));
    column.decimalDigits = IntegerOf(statement.Value(8));
    // A column whose nullability the driver does not know counts as nullable.
    column.nullable = IntegerOf(statement.Value(10)) != SQL_NO_NULLS;
    // A NULL here means that no default is declared, which must stay distinct from a default that
    // is an empty text.
    if (!statement.Value(12).IsNull()) column.defaultValue = statement.Value(12).AsString();
    column.ordinal = IntegerOf(statement.Value(16));
    columns.push_back(std::move(column));
  }
  return columns;
}

std::vector<TOdbcIndexColumn> TOdbcConnection::Statistics(const std::string& table) {
  TOdbcStatement statement(*this);
  // ODBC takes this table name literally, not as a pattern, so it is not escaped; the same holds
  // for PrimaryKeys.
  statement.CatalogStatistics(table);
  std::vector<TOdbcIndexColumn> columns;
  while (statement.Fetch()) {
    // Rows with statistics of the table itself describe no index, and an index part without a
    // column name, such as an expression, has nothing to list.
    if (IntegerOf(statement.Value(6)) == SQL_TABLE_STAT || statement.Value(8).IsNull()) continue;
    TOdbcIndexColumn column;
    column.indexName = TextOf(statement.Value(5));
    // The catalog field says "non-unique", hence the comparison with SQL_FALSE.
    column.unique = IntegerOf(statement.Value(3)) == SQL_FALSE;
    column.ordinal = IntegerOf(statement.Value(7));
    column.columnName = TextOf(statement.Value(8));
    column.descending = TextOf(statement.Value(9)) == "D";
    columns.push_back(std::move(column));
  }
  return columns;
}

std::vector<std::string> TOdbcConnection::PrimaryKeys(const std::string& table) {
  TOdbcStatement statement(*this);
  statement.CatalogPrimaryKeys(table);
  std::vector<std::pair<int, std::string>> keys;
  while (statement.Fetch()) keys.emplace_back(IntegerOf(statement.Value(4)), TextOf(statement.Value(3)));
  // Pairs compare by key position first, so a key declared as (b, a) comes back as b, a and not
  // alphabetically. A table without a primary key gives an empty list.
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> names;
  for (auto& key : keys) names.push_back(std::move(key.second));
  return names;
}

}  // namespace zo
