#pragma once
// A transaction on a connection for the lifetime of the object: auto-commit
// is off until Commit; leaving the scope without Commit rolls back. Either
// way the connection is back in auto-commit afterwards.

namespace zo {

class TOdbcConnection;

class TOdbcTransaction {
 public:
  explicit TOdbcTransaction(TOdbcConnection& connection);
  ~TOdbcTransaction();
  TOdbcTransaction(const TOdbcTransaction&) = delete;
  TOdbcTransaction& operator=(const TOdbcTransaction&) = delete;

  void Commit();

 private:
  TOdbcConnection& connection_;
  bool done_ = false;
};

}  // namespace zo
