/*
 * Works out which driver a connection string leads to and whether that driver takes wide text. The
 * string is searched for DRIVER, then for DSN, whose driver is looked up in the ODBC files. The
 * driver library is then opened briefly to look for a wide connect function. Nothing is connected
 * here, and a lookup that finds nothing leaves wide text on.
 */
#include "platform/OdbcDriverTarget.h"

#include <dlfcn.h>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/FilePath.h"

namespace zo {
namespace {

// The value of a keyword ("DSN", "DRIVER") of a connection string: plain up
// to the next ";", or braced with "}}" standing for "}".
std::optional<std::string> KeywordValue(std::string_view text, std::string_view keyword) {
  // Walks the key=value pairs from the left, so the first match wins. With DRIVER={a}}b};DSN=x,
  // the keyword DRIVER gives a}b and DSN gives x.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t equals = text.find('=', pos);
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view key = text.substr(pos, equals - pos);
    while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    std::string value;
    pos = equals + 1;
    if (pos < text.size() && text[pos] == '{') {
      for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != '}') {
          value += text[pos];
        } else if (pos + 1 < text.size() && text[pos + 1] == '}') {
          value += '}';
          ++pos;
        } else {
          ++pos;
          break;
        }
      }
      // Skips anything between the closing brace and the next semicolon.
      pos = text.find(';', pos);
    } else {
      const std::size_t end = text.find(';', pos);
      value = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
      pos = end;
    }
    if (EqualsIgnoringCase(key, keyword)) return value;
    if (pos == std::string_view::npos) break;
    ++pos;
  }
  return std::nullopt;
}

// Gives an empty string when the section or key is missing, which the callers take as not found.
std::string ProfileString(const std::string& section, const char* key, const char* file) {
  char value[1024] = {};
  SQLGetPrivateProfileString(section.c_str(), key, "", value, sizeof value, file);
  return value;
}

std::string Braced(const std::string& value) {
  std::string braced = "{";
  for (const char c : value) braced += c == '}' ? std::string("}}") : std::string(1, c);
  return braced + "}";
}

// The driver library of a driver name (or a library path), loaded to look
// at: a bare file name is looked for where the loader looks, then in the
// driver folder beside the driver manager.
bool LibraryHasWideEntryPoints(const std::string& driver) {
  std::string library = driver.find('/') != std::string::npos ? driver : ProfileString(driver, "Driver", "odbcinst.ini");
  // A driver that cannot be found or loaded counts as wide.
  if (library.empty()) return true;
  std::unique_ptr<void, int (*)(void*)> handle(dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL), &dlclose);
  // The address of SQLDriverConnect tells which file the driver manager was loaded from, and its
  // folder is the starting point.
  Dl_info manager{};
  if (!handle && library.find('/') == std::string::npos &&
      dladdr(reinterpret_cast<void*>(&SQLDriverConnect), &manager) && manager.dli_fname) {
    const std::string beside = (std::filesystem::path(manager.dli_fname).parent_path() / "odbc" / library).string();
    handle.reset(dlopen(beside.c_str(), RTLD_LAZY | RTLD_LOCAL));
  }
  return !handle || dlsym(handle.get(), "SQLDriverConnectW") != nullptr;
}

}  // namespace

TOdbcDriverTarget OdbcDriverTarget(const std::string& connectionString) {
  TOdbcDriverTarget target{connectionString, true};
  std::optional<std::string> driver = KeywordValue(connectionString, "DRIVER");
  if (!driver) {
    const std::optional<std::string> dsn = KeywordValue(connectionString, "DSN");
    if (!dsn || dsn->empty()) return target;
    driver = ProfileString(*dsn, "Driver", "odbc.ini");
    if (driver->empty()) return target;
    // The driver goes in front and the original text stays whole behind it: DSN=sales with driver
    // libx.so becomes DRIVER={libx.so};DSN=sales.
    target.connectionString = "DRIVER=" + Braced(*driver) + ";" + connectionString;
  }
  target.wideText = LibraryHasWideEntryPoints(*driver);
  return target;
}

}  // namespace zo
