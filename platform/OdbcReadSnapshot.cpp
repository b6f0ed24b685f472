#include "platform/OdbcReadSnapshot.h"

#include <sqlext.h>

#include <stdexcept>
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
  if (!connection.AutoCommit() || connection.ReadSnapshotHeld())
    throw std::logic_error("a read snapshot needs a connection in auto-commit outside one");
  connection.RequireConnected();
  ExecuteControl(connection, "BEGIN");
  connection.SetReadSnapshotHeld(true);
}

TOdbcReadSnapshot::~TOdbcReadSnapshot() {
  connection_.SetReadSnapshotHeld(false);
  try {
    // Nothing was written: ending it only lets go of the snapshot.
    ExecuteControl(connection_, "ROLLBACK");
  } catch (...) {
    // A connection that broke meanwhile holds no snapshot any more.
  }
}

}  // namespace zo
