#pragma once
// Writing settings with the failure told to the engine log: a settings file
// that cannot be written must not go unnoticed, yet it never stops the run.

#include <string_view>
#include <vector>

#include "platform/IniFile.h"

namespace zo {

// TIniFile::WriteString; a failure writes "Unable to write <file> ([section]
// key): <reason>" to the engine log. True when the value was written.
bool WriteIniString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value);

// TIniFile::ReplaceSection; a failure writes "Unable to write <file>
// ([section]): <reason>" to the engine log. True when the section was written.
bool ReplaceIniSection(TIniFile& ini, std::string_view section, const std::vector<TIniFile::TEntry>& entries);

}  // namespace zo
