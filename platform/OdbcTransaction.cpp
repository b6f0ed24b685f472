#include "platform/OdbcTransaction.h"

#include "platform/OdbcConnection.h"

namespace zo {

TOdbcTransaction::TOdbcTransaction(TOdbcConnection& connection) : connection_(connection) {
  connection_.SetAutoCommit(false);
}

TOdbcTransaction::~TOdbcTransaction() {
  try {
    if (!done_) connection_.Rollback();
    connection_.SetAutoCommit(true);
  } catch (...) {
    // A connection that broke during the transaction has nothing to undo.
  }
}

void TOdbcTransaction::Commit() {
  connection_.Commit();
  done_ = true;
}

}  // namespace zo
