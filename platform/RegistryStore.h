#pragma once
// The registry, kept in files: one per scope, "user" for the keys the
// settings name under HKEY_CURRENT_USER and "machine" for those under
// HKEY_LOCAL_MACHINE. Keys keep the paths the settings and peers name
// ("SOFTWARE\Maker\Program", a leading "\" and empty components ignored); keys
// and value names compare without case; values are texts, kept exactly.
//
// The files live in $ZO_REGISTRY_FOLDER when set (tests), else in
// $XDG_CONFIG_HOME/zo-configurator (default ~/.config/zo-configurator). They
// may hold a password: the folder is created 0700 and the files 0600.
//
// File format, one key per section:
//   [SOFTWARE\Maker\Program]
//   "Working"="/home/user/work/"
// with \\, \", \n, \r and \t escaped inside the quotes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

enum class TRegistryScope { User, Machine };

class TRegistryStore {
 public:
  // The folder of the store files.
  static std::filesystem::path DefaultFolder();

  // Loads the scope's file from the folder. A missing file is an empty,
  // readable store; malformed lines are skipped.
  TRegistryStore(std::filesystem::path folder, TRegistryScope scope);

  // False when the file exists but cannot be read.
  bool IsReadable() const { return readable_; }
  const std::filesystem::path& Path() const { return path_; }

  bool KeyExists(std::string_view key) const;
  // nullopt when the key or the value is missing.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;

  // Sets the value in memory, creating the key when missing; Save writes it.
  void WriteString(std::string_view key, std::string_view name, std::string_view value);

  // Writes the file (0600, see ReplaceFileContents). Refuses to replace a
  // file that could not be read.
  bool Save() const;

 private:
  struct TValue {
    std::string name;
    std::string text;
  };
  struct TKey {
    std::string path;
    std::vector<TValue> values;
  };

  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
  // The index of the key in keys_, or kNoKey.
  std::size_t KeyIndex(std::string_view key) const;

  std::filesystem::path path_;
  bool readable_ = true;
  std::vector<TKey> keys_;
};

}  // namespace zo
