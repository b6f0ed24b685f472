/*
 * Empties a folder only after a chain of checks finds no reason against it. The reason travels
 * back as text, and an empty text means the files were deleted or may be.
 */
#include "ui/model/TemporaryFolder.h"

#include <system_error>

#include "app/FileUtilities.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The same folder however it is written (links and dots resolved).
bool SameFolder(const fs::path& a, const fs::path& b) {
  // A protected folder left blank matches nothing, so it refuses nothing.
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::string TemporaryFolderRefusal(const std::string& folder, const TProtectedFolders& protectedFolders) {
  if (folder.empty()) return "no temporary folder";
  const fs::path path(folder);
  if (!path.is_absolute()) return "not an absolute path: " + folder;
  std::error_code error;
  // With an error code the test does not throw: a missing or unreadable path simply counts as no
  // folder.
  if (!fs::is_directory(path, error)) return "not a folder: " + folder;
  if (SameFolder(path, path.root_path())) return "the root folder: " + folder;
  if (SameFolder(path, protectedFolders.Home)) return "the home folder: " + folder;
  if (SameFolder(path, protectedFolders.Working)) return "the working folder: " + folder;
  if (SameFolder(path, protectedFolders.Program)) return "the program folder: " + folder;
  if (SameFolder(path, fs::current_path(error))) return "the current folder: " + folder;
  return {};
}

std::string EmptyTemporaryFolder(const std::string& folder, const TProtectedFolders& protectedFolders) {
  std::string refusal = TemporaryFolderRefusal(folder, protectedFolders);
  // Deletion depends on the check made just before, in the same call.
  if (refusal.empty()) DeleteMatchingFiles(folder, "*.*");
  return refusal;
}

}  // namespace zo
