/*
 * Holds a whole store file in memory as a list of keys with their values. The constructor parses
 * the file line by line into keys_; lookups and changes then touch only that list, and nothing
 * reaches the disk until Save rebuilds the text from it. Key paths are normalized both when stored
 * and when looked up, so only case is left to compare. A store whose file could not be read starts
 * empty, and Save refuses it even after values were written to it.
 */
#include "platform/RegistryStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/FilePath.h"
#include "platform/HomeFolder.h"
#include "platform/ReplaceFileContents.h"

namespace zo {
namespace {

// "\SOFTWARE\\Maker\" and "SOFTWARE\Maker" name the same key.
std::string NormalizedKey(std::string_view key) {
  std::string normalized;
  std::size_t start = 0;
  // A start equal to the size still runs once and finds an empty component; end + 1 then passes
  // the size and ends the loop. "\SOFTWARE\\Maker\" splits into "", "SOFTWARE", "", "Maker" and
  // "", of which two are kept.
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) {
      if (!normalized.empty()) normalized += '\\';
      normalized.append(key.substr(start, end - start));
    }
    start = end + 1;
  }
  return normalized;
}

// Line breaks have to be escaped because the constructor reads the file by lines: a raw one would
// cut the value in two.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default: quoted += c;
    }
  }
  return quoted + '"';
}

// Reads one quoted text starting at `pos`; advances `pos` past the closing quote.
std::optional<std::string> Unquoted(std::string_view line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string text;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    if (c == '\\') {
      if (++pos >= line.size()) return std::nullopt;
      switch (line[pos]) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case '\\': c = '\\'; break;
        case '"': c = '"'; break;
        // An unknown escape rejects the whole text, and the constructor then skips the line.
        default: return std::nullopt;
      }
    }
    text += c;
  }
  return std::nullopt;
}

bool EnsurePrivateStoreFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder.parent_path(), error);
  // Only this last folder gets 0700; its parents take the default mode. EEXIST passes because
  // another process may create the folder after the test above.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::filesystem::path TRegistryStore::DefaultFolder() {
  if (const char* override = std::getenv("ZO_REGISTRY_FOLDER"); override && *override) return override;
  // A relative value is no place at all to the desktop's conventions.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && std::filesystem::path(config).is_absolute())
    return std::filesystem::path(config) / "zo-configurator";
  return UserHomeFolder() / ".config" / "zo-configurator";
}

TRegistryStore::TRegistryStore(std::filesystem::path folder, TRegistryScope scope)
    : path_(std::move(folder) / (scope == TRegistryScope::User ? "user.reg" : "machine.reg")) {
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return;
  std::ifstream in(path_, std::ios::binary);
  // Opening a directory for reading can succeed on Linux, so the type is tested as well.
  if (!in || !std::filesystem::is_regular_file(path_, error)) {
    readable_ = false;
    return;
  }
  std::string line;
  TKey* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string key = NormalizedKey(std::string_view(line).substr(1, line.size() - 2));
      const std::size_t index = KeyIndex(key);
      // A section that appears twice is merged into the first. Adding a key may move the elements
      // of keys_, but `current` is set anew here, and WriteString below finds its key present and
      // adds none, so the pointer stays valid.
      current = index != kNoKey ? &keys_[index] : &keys_.emplace_back(TKey{key, {}});
      continue;
    }
    std::size_t pos = 0;
    const auto name = Unquoted(line, pos);
    if (!current || !name || pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    const auto text = Unquoted(line, pos);
    // Anything after the closing quote drops the line.
    if (!text || pos != line.size()) continue;
    WriteString(current->path, *name, *text);
  }
}

std::size_t TRegistryStore::KeyIndex(std::string_view key) const {
  const std::string normalized = NormalizedKey(key);
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (EqualsIgnoringCase(keys_[i].path, normalized)) return i;
  return kNoKey;
}

bool TRegistryStore::KeyExists(std::string_view key) const { return KeyIndex(key) != kNoKey; }

std::optional<std::string> TRegistryStore::ReadString(std::string_view key, std::string_view name) const {
  const std::size_t index = KeyIndex(key);
  if (index == kNoKey) return std::nullopt;
  for (const TValue& value : keys_[index].values)
    if (EqualsIgnoringCase(value.name, name)) return value.text;
  return std::nullopt;
}

void TRegistryStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  const std::size_t index = KeyIndex(key);
  TKey& entry = index != kNoKey ? keys_[index] : keys_.emplace_back(TKey{NormalizedKey(key), {}});
  for (TValue& existing : entry.values) {
    if (EqualsIgnoringCase(existing.name, name)) {
      // Only the text changes; the name keeps the spelling it was first stored with.
      existing.text = std::string(value);
      return;
    }
  }
  entry.values.push_back({std::string(name), std::string(value)});
}

bool TRegistryStore::Save() const {
  if (!readable_ || !EnsurePrivateStoreFolder(path_.parent_path())) return false;
  std::string text;
  for (const TKey& key : keys_) {
    text += "[" + key.path + "]\n";
    for (const TValue& value : key.values) text += Quoted(value.name) + "=" + Quoted(value.text) + "\n";
  }
  // The returned error code converts to true on failure, hence the negation.
  return !ReplaceFileContents(path_, text, 0600, TFileMode::Force);
}

}  // namespace zo
