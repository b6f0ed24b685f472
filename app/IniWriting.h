#pragma once
// Writing one settings value with the failure told to the engine log: a
// settings file that cannot be written must not go unnoticed, yet it never
// stops the run.

#include <string_view>

namespace zo {

class TIniFile;

// TIniFile::WriteString; a failure writes "Unable to write <file> ([section]
// key): <reason>" to the engine log. True when the value was written.
bool WriteIniString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value);

}  // namespace zo
