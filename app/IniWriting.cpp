/*
 * Wraps the two TIniFile writes so that a failure is logged with the file, the place and the
 * reason, then returned as false.
 */
#include "app/IniWriting.h"

#include <string>

#include "app/EngineLog.h"

namespace zo {

bool WriteIniString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value) {
  if (ini.WriteString(section, key, value)) return true;
  // The reason is taken from the same TIniFile straight after the failed write, before another
  // write through it.
  LogProc("Unable to write " + ini.Path().string() + " ([" + std::string(section) + "] " + std::string(key) +
          "): " + ini.WriteError().message());
  return false;
}

bool ReplaceIniSection(TIniFile& ini, std::string_view section, const std::vector<TIniFile::TEntry>& entries) {
  if (ini.ReplaceSection(section, entries)) return true;
  LogProc("Unable to write " + ini.Path().string() + " ([" + std::string(section) + "]): " +
          ini.WriteError().message());
  return false;
}

}  // namespace zo
