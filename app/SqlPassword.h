#pragma once
// The password of the network database's server login. An administrator
// types it in clear into the INI file; the first start moves it into the
// registry store of the user and replaces the INI value by a check value:
// "*", two salt digits (00..19), four salt digits (0000..0999), the
// hexadecimal SHA-256 of the salt digits followed by the password, "*". Later
// starts take the password from the registry when it matches the check.
//
// Check values of the older form (the salts and a shifted hexadecimal
// encoding of the password itself) are still accepted, and replaced by the
// digest form, because from them the password could be recovered.
//
// The password is for the connection only: it is never written into an INI
// file in clear, nor into an ODBC data-source definition.

#include <string>
#include <string_view>

namespace zo {

class TIniFile;

// "\SOFTWARE\MarbelEngineering\R8\" followed by the application name and,
// when given, "_" and the variant name. The password lives in its sub-key
// "Database".
std::string Cmdb_RegistryKeyPath(std::string_view applicationName = "", std::string_view variantName = "");

// The password for `value`, the text just read from the INI file at (section,
// key): an empty value as it is; a check value ("*...*") gives the registry
// password when it matches, else the check value itself; a clear password is
// moved into the registry value `valueName` and, when that worked, replaced
// in the INI file by its check value.
std::string Cmdb_ReadSqlPassword(TIniFile& iniFile, std::string_view section, std::string_view key,
                                 std::string_view value, std::string_view valueName);

// A new check value without its stars: random salts and the digest; empty
// for an empty password.
std::string Cmdb_ScrambleWithRandomSalt(std::string_view password);

// The digest of the password under the salts of `stored` (a check value
// without its stars); empty when either is empty or the salts are not digits.
std::string Cmdb_ScrambleWithStoredSalt(std::string_view stored, std::string_view password);

// The older check: the password's characters, without "0", each shifted by
// salt1 + (salt2 mod (224 - salt1)) (less 223 from 256 on), in upper-case
// hexadecimal of at least two digits.
std::string Cmdb_EncodeShifted(int salt1, int salt2, std::string_view password);

}  // namespace zo
