#pragma once
// The registry routines of the whole program, over the registry store:
// values are read from the user scope and then the machine scope, and written
// to the user scope. Failures are never reported beyond the result.

#include <string>
#include <string_view>

namespace zo {

// "\SOFTWARE\MarbelEngineering\Qx_Conf": the settings key of the program.
std::string GetSettingsRegistryKey();

// Writes one text value into the user scope, creating the key when missing.
bool RegWriteString(std::string_view key, std::string_view name, std::string_view value);

// Reads the value from the user scope and, when that gives an empty text,
// from the machine scope; a missing key or value reads as the empty text.
// False when a store file could not be read.
bool RegReadString(std::string_view key, std::string_view name, std::string& value);

}  // namespace zo
