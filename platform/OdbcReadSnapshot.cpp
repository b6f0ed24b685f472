#include "platform/OdbcReadSnapshot.h"

#include <sqlext.h>

#include <string>

#include "platform/OdbcConnection.h"
#include "platform/OdbcText.h"

namespace zo {
namespace {

void ExecuteControl(TOdbcConnection& connection, const char* sql) {
  SQLHSTMT statement = SQL_NULL_HSTMT;
  odbc_detail::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement), SQL_HANDLE_DBC,
                     connection.Handle(), "Allocating a statement");
  std::string text = sql;
  const SQLRETURN result =
      SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  try {
    odbc_detail::Check(result, SQL_HANDLE_STMT, statement, sql);
  } catch (...) {
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    throw;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

}  // namespace

TOdbcReadSnapshot::TOdbcReadSnapshot(TOdbcConnection& connection) : connection_(connection) {
  // Within a transaction, or a snapshot taken already, the connection reads
  // one snapshot until that ends.
  if (!connection.AutoCommit() || connection.ReadSnapshotHeld()) return;
  connection.RequireConnected();
  ExecuteControl(connection, "BEGIN");
  connection.readSnapshotHeld_ = true;
  owner_ = true;
}

TOdbcReadSnapshot::~TOdbcReadSnapshot() {
  if (!owner_) return;
  connection_.readSnapshotHeld_ = false;
  try {
    // Nothing was written: ending it only lets go of the snapshot.
    ExecuteControl(connection_, "ROLLBACK");
  } catch (...) {
    // A connection that broke meanwhile holds no snapshot any more.
  }
}

}  // namespace zo
