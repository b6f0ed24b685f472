#pragma once
// The ODBC environment handle (ODBC 3 behaviour) that connections are made in.

#include <sql.h>

namespace zo {

class TOdbcEnvironment {
 public:
  TOdbcEnvironment();
  ~TOdbcEnvironment();
  TOdbcEnvironment(const TOdbcEnvironment&) = delete;
  TOdbcEnvironment& operator=(const TOdbcEnvironment&) = delete;

  SQLHENV Handle() const { return handle_; }

 private:
  SQLHENV handle_ = SQL_NULL_HENV;
};

}  // namespace zo
