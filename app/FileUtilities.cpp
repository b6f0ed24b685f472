/*
 * Finds, lists, deletes and copies files by name or mask. Paths to be looked up first go through
 * Resolve, which swaps in the entry that exists on disk when only the case differs. Work by mask
 * then runs through MatchingEntries, which collects the whole sorted list before the caller
 * deletes or copies, so the folder is not altered while it is being read. Deletion by mask passes
 * two guards beforehand, one on the text of the path and one on the folder it leads to.
 */
#include "app/FileUtilities.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/FileMask.h"
#include "platform/FilePath.h"
#include "platform/HomeFolder.h"

namespace zo {
namespace fs = std::filesystem;
namespace {

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string_view WithoutOneTrailingSlash(std::string_view path) {
  // The length test keeps "/" itself from becoming empty.
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The path as it exists on disk: itself, or the entry equal to it ignoring case.
fs::path Resolve(std::string_view path) {
  const fs::path given{std::string(path)};
  // A path found under no spelling comes back as given, so the file call that follows meets the
  // absence itself.
  return FindPathIgnoringCase(given).value_or(given);
}

bool IsRefusedFolder(std::string_view folder) {
  return folder.empty() || folder == "." || folder == "./" || folder == "/";
}

// Names of the entries of `folder` matching `mask` that pass `accept`, sorted.
template <typename Accept>
std::vector<fs::path> MatchingEntries(const fs::path& folder, std::string_view mask, Accept accept) {
  std::vector<fs::path> entries;
  std::error_code error;
  // An error while opening or advancing ends the loop, and the entries gathered so far are still
  // returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    // status follows symbolic links, so a link to a folder counts as a folder and one to a file as
    // a plain file; an entry whose status cannot be read passes neither test.
    if (MatchesFileMask(it->path().filename().string(), mask) && accept(it->status(statusError)))
      entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool IsPlainFile(const fs::file_status& status) { return fs::is_regular_file(status); }
bool IsFolder(const fs::file_status& status) { return fs::is_directory(status); }

std::vector<fs::path> MatchingPlainFiles(std::string_view folder, std::string_view mask) {
  return MatchingEntries(Resolve(WithTrailingSlash(folder)), mask, IsPlainFile);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // equivalent compares the file-system objects and not the text, so ".." or a link in the path
  // makes no difference; b is empty when the current folder could not be read.
  return !b.empty() && fs::equivalent(a, b, error);
}

// The folders that a delete by mask must never empty, however the folder is written.
bool IsProtectedFolder(const fs::path& folder) {
  std::error_code error;
  if (SameFolder(folder, "/") || SameFolder(folder, fs::current_path(error))) return true;
  if (const char* home = std::getenv("HOME"); home && *home && SameFolder(folder, home)) return true;
  const auto account = AccountHomeFolder();
  return account && SameFolder(folder, *account);
}

}  // namespace

TFileNameParts SplitFileName(std::string_view fileName) {
  TFileNameParts parts;
  const std::size_t slash = fileName.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.Folder = std::string(fileName.substr(0, nameStart));
  const std::string_view file = fileName.substr(nameStart);
  // Searched in the file part only, so a dot in a folder name does not count: "a.b/plan.tar.gz"
  // gives "a.b/", "plan.tar" and ".gz", while ".profile" has an empty name and is all extension.
  const std::size_t dot = file.rfind('.');
  parts.Name = std::string(file.substr(0, dot));
  if (dot != std::string_view::npos) parts.Extension = std::string(file.substr(dot));
  return parts;
}

bool FindPlainFile(std::string_view path) {
  const TFileNameParts parts = SplitFileName(path);
  const std::string mask = parts.Name + parts.Extension;
  if (!HasWildcard(mask)) {
    std::error_code error;
    return fs::is_regular_file(Resolve(path), error);
  }
  return !MatchingPlainFiles(parts.Folder.empty() ? "." : parts.Folder, mask).empty();
}

bool PlainFileExists(std::string_view path) { return !path.empty() && FindPlainFile(path); }

std::int64_t FileSizeOf(std::string_view path) {
  if (path.empty()) return -1;
  const fs::path resolved = Resolve(path);
  std::error_code error;
  if (!fs::is_regular_file(resolved, error)) return -1;
  // Opened only to test that the file can be read; file_size alone would not need that permission.
  if (!std::ifstream(resolved, std::ios::binary).is_open()) return -1;
  const std::uintmax_t size = fs::file_size(resolved, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

bool DirectoryExistsEx(std::string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  return fs::exists(Resolve(WithoutOneTrailingSlash(path)), error);
}

bool EraseFile(std::string_view path) {
  if (path.empty()) return false;
  const fs::path resolved = Resolve(path);
  std::error_code error;
  // symlink_status looks at the link itself, so a link to a folder is not refused here, and remove
  // takes away the link and not its target.
  if (fs::is_directory(fs::symlink_status(resolved, error))) return false;
  return fs::remove(resolved, error);
}

void MakeDirectory(std::string_view path) {
  if (path.empty()) return;
  std::error_code ignored;
  fs::create_directory(std::string(WithoutOneTrailingSlash(path)), ignored);
}

void ListSubdirectories(std::string_view folder, std::string_view mask, std::vector<std::string>& list, bool clear) {
  // Done before the refusal below, so a refused folder still leaves an emptied list.
  if (clear) list.clear();
  if (IsRefusedFolder(folder)) return;
  for (const fs::path& entry : MatchingEntries(Resolve(WithTrailingSlash(folder)), mask, IsFolder)) {
    const std::string fullPath = entry.string();
    if (std::find(list.begin(), list.end(), fullPath) == list.end()) list.push_back(fullPath);
  }
}

void DeleteMatchingFiles(std::string_view folder, std::string_view mask) {
  if (IsRefusedFolder(folder) || IsProtectedFolder(Resolve(folder))) return;
  for (const fs::path& file : MatchingPlainFiles(folder, mask)) {
    std::error_code ignored;
    fs::remove(file, ignored);
  }
}

bool CopyMatchingFiles(std::string_view sourceFolder, std::string_view targetFolder, std::string_view mask) {
  if (sourceFolder.empty() || targetFolder.empty()) return false;
  const fs::path target = Resolve(WithTrailingSlash(targetFolder));
  for (const fs::path& file : MatchingPlainFiles(sourceFolder, mask)) {
    std::error_code error;
    fs::copy_file(file, target / file.filename(), fs::copy_options::overwrite_existing, error);
    // Files copied before the failure stay in the target.
    if (error) return false;
  }
  return true;
}

}  // namespace zo
