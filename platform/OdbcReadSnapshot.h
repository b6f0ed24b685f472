#pragma once
// A read transaction on a connection in auto-commit for the lifetime of the
// object: every result of the connection reads one snapshot until it ends.
// It is begun and ended by its SQL text, so the driver does not take it for
// a transaction of its own: the SQLite driver reads statement at a time only
// outside those, and would otherwise build each whole result before its
// first row. Like switching auto-commit, it passes no trace hook. Taken
// within a transaction or another snapshot, it shares theirs.

namespace zo {

class TOdbcConnection;

class TOdbcReadSnapshot {
 public:
  explicit TOdbcReadSnapshot(TOdbcConnection& connection);
  ~TOdbcReadSnapshot();
  TOdbcReadSnapshot(const TOdbcReadSnapshot&) = delete;
  TOdbcReadSnapshot& operator=(const TOdbcReadSnapshot&) = delete;

 private:
  TOdbcConnection& connection_;
  bool owner_ = false;  // began the snapshot, and ends it
};

}  // namespace zo
