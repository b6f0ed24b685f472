#include "app/modules/OEAdministrator.h"

#include <odbcinst.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/IniWriting.h"
#include "app/TokenCutters.h"
#include "platform/FilePath.h"
#include "platform/HomeFolder.h"

namespace zo {
namespace {

// Keys under which drivers take a password.
bool IsPasswordKey(std::string_view key) {
  for (const char* name : {"PWD", "PASSWORD", "PASS"})
    if (EqualsIgnoringCase(key, name)) return true;
  return false;
}

// The file of user data sources: $ODBCINI, else .odbc.ini in the user's home
// folder ($HOME). unixODBC itself would take the account's home whatever HOME
// says: ODBCINI is set to the file, so that it reads what is written here.
std::filesystem::path SettleUserDataSourceFile() {
  if (const char* file = std::getenv("ODBCINI"); file && *file) return file;
  const std::filesystem::path file = UserHomeFolder() / ".odbc.ini";
  setenv("ODBCINI", file.c_str(), 1);
  return file;
}

// unixODBC answers from what it read of its files before, and forgets that
// only when its own installer writes a file: one write to a scratch file makes
// it read the data source just written.
void RefreshInstallerCache() {
  std::error_code error;
  std::string folder = (std::filesystem::temp_directory_path(error) / "zo-odbc-XXXXXX").string();
  if (error || !mkdtemp(folder.data())) return;
  SQLWritePrivateProfileString("zo", "refresh", "1", (folder + "/refresh.ini").c_str());
  std::filesystem::remove_all(folder, error);
}

}  // namespace

void TOEAdministrator::Clear() {
  DataSourceName.clear();
  Driver.clear();
  Attributes.clear();
  refused_.clear();
}

bool TOEAdministrator::IsAcceptableLine(const std::string& line) {
  if (line.find_first_of("\r\n") != std::string::npos) return false;
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  const std::string_view key = TrimText(std::string_view(line).substr(0, equals));
  if (key.empty() || key.find_first_of("[]") != std::string_view::npos) return false;
  return !IsPasswordKey(key);
}

bool TOEAdministrator::AddDSN() {
  refused_.clear();
  if (!IsAcceptableLine(DataSourceName + "=") || DataSourceName.find('=') != std::string::npos || Driver.empty() ||
      Driver.find_first_of("\r\n") != std::string::npos)
    return false;
  std::vector<TIniFile::TEntry> entries = {{"Driver", Driver}};
  for (const std::string& line : Attributes) {
    if (!IsAcceptableLine(line)) {
      refused_.push_back(line);
      continue;
    }
    const std::size_t equals = line.find('=');
    entries.push_back({std::string(TrimText(std::string_view(line).substr(0, equals))),
                       std::string(TrimText(std::string_view(line).substr(equals + 1)))});
  }
  // Only our section changes: every other byte of the user's file stays as it was.
  TIniFile file(SettleUserDataSourceFile(), TIniFile::TText::Bytes);
  if (!ReplaceIniSection(file, DataSourceName, entries)) return false;
  RefreshInstallerCache();
  return true;
}

}  // namespace zo
