#include "app/modules/Hdbc.h"

#include <sqlext.h>

namespace zo {
namespace {

// A connection-string value: braced (inner "}" doubled) when it holds a
// character the string syntax gives a meaning to.
std::string ConnectionValue(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  std::string braced = "{";
  for (char c : value) {
    braced += c;
    if (c == '}') braced += '}';
  }
  return braced + "}";
}

}  // namespace

std::string THdbc::ConnectionString() const {
  std::string text = "DSN=" + ConnectionValue(DataSourceName) + ";";
  if (!UserName.empty()) text += "UID=" + ConnectionValue(UserName) + ";";
  if (!Password.empty()) text += "PWD=" + ConnectionValue(Password) + ";";
  return text;
}

void THdbc::Connect() {
  if (connection_.Connected()) return;
  // A server that does not answer must not hold the start-up forever.
  SQLSetConnectAttr(connection_.Handle(), SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(kLoginTimeoutSeconds)), 0);
  connection_.Connect(ConnectionString());
}

void THdbc::Disconnect() {
  if (connection_.Connected()) connection_.Disconnect();
}

}  // namespace zo
