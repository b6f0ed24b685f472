#pragma once
// One ODBC connection: connect by connection string, driver information,
// transactions, and the catalogue calls (tables, columns, indexes, primary
// keys). Every statement and catalogue call made on it passes the trace hook,
// so tests can see what reached the server and how often.

#include <sql.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SqlDialect.h"
#include "platform/Variant.h"

namespace zo {

class TOdbcEnvironment;
class TOdbcReadSnapshot;

struct TOdbcTraceEntry {
  enum class TKind { Statement, Catalog };
  TKind kind = TKind::Statement;
  std::string text;                  // the statement, or "SQLTables", "SQLColumns T1" ...
  std::vector<TVariant> parameters;  // bound parameter values in order
};
using TOdbcTraceHook = std::function<void(const TOdbcTraceEntry&)>;

struct TOdbcTableEntry {
  std::string name;
  std::string type;  // "TABLE", "VIEW", "SYSTEM TABLE" ...
};

struct TOdbcColumnEntry {
  std::string name;
  int dataType = 0;  // SQL type code
  std::string typeName;
  int columnSize = 0;
  int decimalDigits = 0;
  bool nullable = true;
  std::optional<std::string> defaultValue;
  int ordinal = 0;  // 1-based
};

struct TOdbcIndexColumn {
  std::string indexName;
  bool unique = false;
  int ordinal = 0;  // position of the column in the index, 1-based
  std::string columnName;
  bool descending = false;
};

class TOdbcConnection {
 public:
  // name: the component name under which catalogues and aliases refer to it.
  TOdbcConnection(const TOdbcEnvironment& environment, std::string name);
  ~TOdbcConnection();
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;

  const std::string& Name() const { return name_; }

  // Connects without any prompt ("DSN=...;" or "Driver=...;Database=...").
  void Connect(const std::string& connectionString);
  void Disconnect();
  // False after Disconnect and when the driver reports the link dead.
  bool Connected() const;

  const std::string& DriverName() const { return driverName_; }  // e.g. "sqlite3odbc.so"
  const std::string& DbmsName() const { return dbmsName_; }      // e.g. "SQLite"
  const TSqlDialect& Dialect() const { return dialect_; }
  // Whether statement texts go to the driver, and text values come from it,
  // as UTF-8 through the narrow entry points and C types: the SQLite drivers
  // have no wide entry points (the driver manager would convert wide texts to
  // the locale's 8-bit character set, while the drivers read UTF-8), and
  // their texts are UTF-8 already, so reading them wide only converts twice.
  bool Utf8Texts() const { return dialect_.Engine() == TSqlEngine::SQLite; }
  // Whether a time column is read as a time stamp, the only C type whose
  // value carries fractions of a second: PostgreSQL's driver fills them in.
  bool TimesAsStamps() const { return dialect_.Engine() == TSqlEngine::PostgreSQL; }

  void SetAutoCommit(bool on);
  bool AutoCommit() const { return autoCommit_; }
  void Commit();
  void Rollback();

  // Tables, views and system tables of the database.
  std::vector<TOdbcTableEntry> Tables();
  // Catalogue rows of the table or view with exactly this name (as the
  // catalogue spells it), in column order.
  std::vector<TOdbcColumnEntry> Columns(const std::string& table);
  // Index columns of the table, by index and then column position.
  std::vector<TOdbcIndexColumn> Statistics(const std::string& table);
  // Primary-key columns in key order (empty when the driver knows none).
  std::vector<std::string> PrimaryKeys(const std::string& table);

  // A second connection to the same database for reading whole tables,
  // refusing to write: on SQLite in the driver's statement-at-a-time mode,
  // which hands rows over about twice as fast; on PostgreSQL through a
  // cursor, a block of rows at a time. It sees committed rows only, so there
  // is none while a transaction runs here; none for other engines or when it
  // cannot connect. Its statements pass this connection's trace
  // hook; it closes with this connection.
  TOdbcConnection* WholeTableReader();
  // Whether a statement run while another result of this connection is
  // still open reads the same rows as that result: on the whole-table
  // reader, whose open results hold the snapshot its statements read.
  bool RerunsReadOpenSnapshot() const { return rerunsReadOpenSnapshot_; }
  // Whether a TOdbcReadSnapshot holds the rows this connection reads: a
  // statement run again then reads what its first run read, whenever it runs.
  bool ReadSnapshotHeld() const { return readSnapshotHeld_; }

  void SetTraceHook(TOdbcTraceHook hook) { trace_ = std::move(hook); }
  void Trace(const TOdbcTraceEntry& entry) const {
    if (trace_) trace_(entry);
  }

  SQLHDBC Handle() const { return handle_; }
  // Throws when the connection is not open.
  void RequireConnected() const;

 private:
  friend class TOdbcReadSnapshot;  // marks the snapshot it holds
  std::string PatternEscaped(const std::string& name) const;

  const TOdbcEnvironment& environment_;
  std::string name_;
  SQLHDBC handle_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool autoCommit_ = true;
  std::string connectionString_;
  std::unique_ptr<TOdbcConnection> reader_;
  bool readerRefused_ = false;  // the reader could not connect: not tried again
  bool rerunsReadOpenSnapshot_ = false;
  bool readSnapshotHeld_ = false;
  std::string driverName_;
  std::string dbmsName_;
  std::string searchEscape_;
  TSqlDialect dialect_;
  TOdbcTraceHook trace_;
};

}  // namespace zo
