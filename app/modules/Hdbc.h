#pragma once
// One database connection of a data module: the ODBC connection and what it
// is opened with, the data source it points at and the login. The password
// is kept for the connection string only; it never goes into a data-source
// definition.

#include <string>

#include "platform/OdbcConnection.h"

namespace zo {

class TOdbcEnvironment;

class THdbc {
 public:
  // name: the component name under which catalogues and aliases find it.
  THdbc(const TOdbcEnvironment& environment, std::string name) : connection_(environment, std::move(name)) {}

  TOdbcConnection& Connection() { return connection_; }
  const std::string& Name() const { return connection_.Name(); }

  // The engine the connection was configured for ("ACCESS", "POSTGRESQL" ...).
  std::string Driver;
  std::string DataSourceName;
  std::string UserName;
  std::string Password;

  // "DSN=..." with the login when one is set; values are braced when needed.
  std::string ConnectionString() const;
  // Connects without any prompt, giving up after the login time-out.
  // Raises on failure.
  void Connect();
  void Disconnect();
  bool Connected() const { return connection_.Connected(); }

  // Seconds a server has to answer a connection request.
  static constexpr int kLoginTimeoutSeconds = 5;

 private:
  TOdbcConnection connection_;
};

}  // namespace zo
