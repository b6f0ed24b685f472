/*
 * Keeps the SQL password in the registry and a salted check value, set between stars, in the INI
 * file. Cmdb_ReadSqlPassword drives the rest: a clear value is copied to the registry and replaced
 * by its check value, while a starred one is compared with the registry password, which is then
 * returned. A new check value is six salt digits followed by a SHA-256 digest; the legacy form
 * made by Cmdb_EncodeShifted is still accepted and then rewritten.
 */
#include "app/SqlPassword.h"

#include <openssl/evp.h>

#include <cstdio>
#include <optional>
#include <random>

#include "app/IniWriting.h"
#include "app/Registry.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr std::size_t kSaltDigits = 6;
constexpr std::size_t kLegacyCheckLength = 255;

struct TSalts {
  int first;
  int second;
};

std::optional<TSalts> SaltsOf(std::string_view stored) {
  if (stored.size() < kSaltDigits) return std::nullopt;
  for (char c : stored.substr(0, kSaltDigits))
    if (c < '0' || c > '9') return std::nullopt;
  // All six characters are digits by now, so std::stoi cannot raise. "070042" gives the salts 7
  // and 42.
  return TSalts{std::stoi(std::string(stored.substr(0, 2))), std::stoi(std::string(stored.substr(2, 4)))};
}

std::string SaltText(const TSalts& salts) {
  // Padding to two and four digits is what lets SaltsOf cut the text at fixed places.
  char text[16];
  std::snprintf(text, sizeof text, "%02d%04d", salts.first, salts.second);
  return text;
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::string Digest(const TSalts& salts, std::string_view password) {
  return Sha256Hex(SaltText(salts) + std::string(password));
}

std::string LegacyScramble(std::string_view stored, std::string_view password) {
  const auto salts = SaltsOf(stored);
  if (!salts || password.empty()) return {};
  return Cmdb_EncodeShifted(salts->first, salts->second, password);
}

// True when the registry password belongs to the check value (inner text, without its stars).
bool MatchesCheck(std::string_view inner, std::string_view password, bool& legacy) {
  const std::string_view checked = inner.size() > kSaltDigits ? inner.substr(kSaltDigits) : std::string_view();
  legacy = false;
  if (Cmdb_ScrambleWithStoredSalt(inner, password) == checked) return true;
  legacy = true;
  return LegacyScramble(inner, password) == checked.substr(0, kLegacyCheckLength) &&
         checked.size() <= kLegacyCheckLength;
}

}  // namespace

std::string Cmdb_RegistryKeyPath(std::string_view applicationName, std::string_view variantName) {
  std::string path = "\\SOFTWARE\\MarbelEngineering\\R8\\" + std::string(applicationName);
  if (!variantName.empty()) path += "_" + std::string(variantName);
  return path;
}

std::string Cmdb_EncodeShifted(int salt1, int salt2, std::string_view password) {
  // With salts 5 and 300 the shift is 5 + 300 % 219 = 86. salt1 has to stay below 224, where the
  // divisor would become zero.
  const int shift = salt1 + salt2 % (224 - salt1);
  std::string hex;
  const std::string utf16 = Utf8ToUtf16Le(password);
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const int code = static_cast<unsigned char>(utf16[i]) | (static_cast<unsigned char>(utf16[i + 1]) << 8);
    if (code == '0') continue;
    int shifted = shift + code;
    // This keeps a code up to 255 within two hex digits: at shift 86, code 65 gives 151, "97",
    // while code 233 gives 319, less 223 is 96, "60".
    if (shifted >= 256) shifted -= 223;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02X", shifted);
    hex += digits;
  }
  return hex;
}

std::string Cmdb_ScrambleWithStoredSalt(std::string_view stored, std::string_view password) {
  const auto salts = SaltsOf(stored);
  if (!salts || password.empty()) return {};
  return Digest(*salts, password);
}

std::string Cmdb_ScrambleWithRandomSalt(std::string_view password) {
  if (password.empty()) return {};
  std::random_device seed;
  // Both ranges fit the widths used by SaltText, so the salt part has exactly six digits.
  const TSalts salts{std::uniform_int_distribution<int>(0, 19)(seed), std::uniform_int_distribution<int>(0, 999)(seed)};
  return SaltText(salts) + Digest(salts, password);
}

std::string Cmdb_ReadSqlPassword(TIniFile& iniFile, std::string_view section, std::string_view key,
                                 std::string_view value, std::string_view valueName) {
  if (value.empty()) return std::string(value);
  const std::string registryKey = Cmdb_RegistryKeyPath() + "\\Database";

  if (value.front() == '*' && value.back() == '*') {
    const std::string_view inner = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
    std::string password;
    bool legacy = false;
    // Without a registry password that fits, the INI text is answered as it stands, stars
    // included; nothing is raised here.
    if (!RegReadString(registryKey, valueName, password) || !MatchesCheck(inner, password, legacy))
      return std::string(value);
    // A legacy match gets a new check value with a fresh salt in the INI file; the registry
    // password stays as it is.
    if (legacy && !password.empty())
      WriteIniString(iniFile, section, key, "*" + Cmdb_ScrambleWithRandomSalt(password) + "*");
    return password;
  }

  // The registry write comes first: were the INI value replaced after a failed one, the clear
  // password would be lost.
  if (RegWriteString(registryKey, valueName, value))
    WriteIniString(iniFile, section, key, "*" + Cmdb_ScrambleWithRandomSalt(value) + "*");
  return std::string(value);
}

}  // namespace zo
