#pragma once
// Test databases reached through real ODBC drivers. A SQLite database lives in
// a temporary folder and is reached through a DSN of its own ODBCINI file; a
// PostgreSQL database is created on the private cluster that the test script
// starts (ZO_PG_HOST, ZO_PG_PORT, ZO_PG_USER) and dropped afterwards.

#include <odbcinst.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo::test {

inline std::string RandomSuffix() {
  std::random_device random;
  return std::to_string(random() % 1000000000);
}

class TTestDatabase {
 public:
  virtual ~TTestDatabase() = default;
  virtual std::string ConnectionString() const = 0;
  // A new open connection to the database.
  std::unique_ptr<TOdbcConnection> Connect(const TOdbcEnvironment& environment, const std::string& name) const {
    auto connection = std::make_unique<TOdbcConnection>(environment, name);
    connection->Connect(ConnectionString());
    return connection;
  }
};

// A temporary ODBCINI file with SQLite DSNs, each for a database file in
// the same temporary folder.
class TOdbcIni {
 public:
  TOdbcIni() { setenv("ODBCINI", Path().c_str(), 1); }

  // Adds a user DSN for <name>.db, written by the ODBC installer as the
  // program writes its data sources, and returns its connection string.
  std::string AddSqliteDatabase(const std::string& name) {
    const std::string dsn = "Zo" + name + RandomSuffix();
    const std::string database = (folder_.path() / (name + ".db")).string();
    setenv("ODBCINI", Path().c_str(), 1);
    SQLSetConfigMode(ODBC_USER_DSN);
    if (!SQLWriteDSNToIni(dsn.c_str(), "SQLite3") ||
        !SQLWritePrivateProfileString(dsn.c_str(), "Database", database.c_str(), "odbc.ini") ||
        !SQLWritePrivateProfileString(dsn.c_str(), "Timeout", "5000", "odbc.ini"))
      throw std::runtime_error("cannot write the DSN " + dsn);
    return "DSN=" + dsn;
  }
  const std::filesystem::path& Folder() const { return folder_.path(); }

 private:
  std::filesystem::path Path() const { return folder_.path() / "odbc.ini"; }
  TempFolder folder_;
};

class TSqliteTestDatabase : public TTestDatabase {
 public:
  explicit TSqliteTestDatabase(TOdbcIni& ini, const std::string& name = "test")
      : connectionString_(ini.AddSqliteDatabase(name)) {}
  std::string ConnectionString() const override { return connectionString_; }

 private:
  std::string connectionString_;
};

// Skips the test when no server is configured.
class TPostgresTestDatabase : public TTestDatabase {
 public:
  static bool Available() { return std::getenv("ZO_PG_PORT") != nullptr; }

  TPostgresTestDatabase() : name_("zo_test_" + RandomSuffix()) {
    TOdbcConnection admin(environment_, "admin");
    admin.Connect(ServerString("postgres"));
    TOdbcStatement(admin).Execute("CREATE DATABASE " + name_);
  }
  ~TPostgresTestDatabase() override {
    try {
      TOdbcConnection admin(environment_, "admin");
      admin.Connect(ServerString("postgres"));
      TOdbcStatement(admin).Execute("DROP DATABASE " + name_ + " WITH (FORCE)");
    } catch (...) {
      // The cluster is removed after the run anyway.
    }
  }
  std::string ConnectionString() const override { return ServerString(name_); }
  const std::string& Name() const { return name_; }

 private:
  static std::string ServerString(const std::string& database) {
    return "Driver=PostgreSQL Unicode;Server=" + std::string(std::getenv("ZO_PG_HOST")) +
           ";Port=" + std::getenv("ZO_PG_PORT") + ";UID=" + std::getenv("ZO_PG_USER") +
           ";Database=" + database + ";BoolsAsChar=0";
  }
  TOdbcEnvironment environment_;
  std::string name_;
};

}  // namespace zo::test
