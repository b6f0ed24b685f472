#pragma once
// Which driver a connection string reaches, as the ODBC files name it at the
// moment of connecting, and how texts must be handed to that driver.

#include <string>

namespace zo {

struct TOdbcDriverTarget {
  // The connection string to give the driver manager. A data source's driver
  // is named in front of it: the manager keeps the driver a data source named
  // when it was first used in the process, even after the data source is
  // defined anew with another one.
  std::string connectionString;
  // False for a driver without wide entry points (the SQLite drivers): the
  // manager would narrow wide texts to the locale's 8-bit character set, so
  // such a driver gets the UTF-8 bytes through the narrow ones unchanged.
  bool wideText = true;
};

// Reads the data source and the driver from the user's and the system's ODBC
// files; a string whose driver cannot be found goes unchanged, as wide text.
TOdbcDriverTarget OdbcDriverTarget(const std::string& connectionString);

}  // namespace zo
