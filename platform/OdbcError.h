#pragma once
// Failures reported by the ODBC driver manager or a driver, with the first
// diagnostic record's SQLSTATE and the messages of all records.

#include <stdexcept>
#include <string>

namespace zo {

class EOdbcError : public std::runtime_error {
 public:
  EOdbcError(const std::string& message, std::string sqlState, int nativeError)
      : std::runtime_error(message), sqlState_(std::move(sqlState)), nativeError_(nativeError) {}

  const std::string& SqlState() const { return sqlState_; }
  int NativeError() const { return nativeError_; }
  // SQLSTATE class 08: the connection is gone or could not be made.
  bool IsConnectionFailure() const { return sqlState_.rfind("08", 0) == 0; }

 private:
  std::string sqlState_;
  int nativeError_;
};

}  // namespace zo
