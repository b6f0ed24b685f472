#pragma once
// Creates ODBC data sources for the user who runs the program: unixODBC's
// user data sources in $ODBCINI, else $HOME/.odbc.ini (ODBCINI is then set to
// it, for the driver manager to read the same file). Creating a data source
// replaces the keys of its own section; every other byte of the file, the
// user's comments and other sections included, stays as it was.
//
// A definition line is "KEY=VALUE". Lines that could reach beyond their own
// key are refused: a line break anywhere, a key that is empty or holds a
// bracket, or a key for a password (a password is given when connecting,
// never stored in the file).

#include <string>
#include <vector>

namespace zo {

class TOEAdministrator {
 public:
  std::string DataSourceName;
  std::string Driver;  // the driver's name in odbcinst.ini ("SQLite3", "PostgreSQL Unicode" ...)
  std::vector<std::string> Attributes;

  // Empties the name, the driver and the definition lines.
  void Clear();

  // Writes the user data source: its section is replaced by the driver and
  // the accepted lines. False when the name or the driver is empty or the
  // file cannot be written; refused lines are left out and listed in
  // Refused().
  bool AddDSN();

  const std::vector<std::string>& Refused() const { return refused_; }

  // Whether a definition line may go into the file.
  static bool IsAcceptableLine(const std::string& line);

 private:
  std::vector<std::string> refused_;
};

}  // namespace zo
