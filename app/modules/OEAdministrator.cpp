#include "app/modules/OEAdministrator.h"

#include <odbcinst.h>

#include "app/TokenCutters.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

// Keys under which drivers take a password.
bool IsPasswordKey(std::string_view key) {
  for (const char* name : {"PWD", "PASSWORD", "PASS"})
    if (EqualsIgnoringCase(key, name)) return true;
  return false;
}

// Puts the installer back into its usual mode whatever happens.
class TUserDsnMode {
 public:
  TUserDsnMode() { SQLSetConfigMode(ODBC_USER_DSN); }
  ~TUserDsnMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
  TUserDsnMode(const TUserDsnMode&) = delete;
  TUserDsnMode& operator=(const TUserDsnMode&) = delete;
};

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
  TUserDsnMode mode;
  if (!SQLWriteDSNToIni(DataSourceName.c_str(), Driver.c_str())) return false;
  for (const std::string& line : Attributes) {
    if (!IsAcceptableLine(line)) {
      refused_.push_back(line);
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::string key(TrimText(std::string_view(line).substr(0, equals)));
    const std::string value(TrimText(std::string_view(line).substr(equals + 1)));
    if (!SQLWritePrivateProfileString(DataSourceName.c_str(), key.c_str(), value.c_str(), "odbc.ini")) return false;
  }
  return true;
}

}  // namespace zo
