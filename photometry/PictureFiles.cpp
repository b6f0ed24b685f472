/*
 * Finds a stored picture name on disk and hands usable files to a callback. The name is resolved
 * to one native path, split into folder and stem, then tried with four endings; the application
 * settings supply the folders. Copies share one target name per stem, so a later candidate
 * overwrites the copy offered before it.
 */
#include "photometry/PictureFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/AppSettings.h"
#include "app/FileUtilities.h"
#include "platform/FilePath.h"

namespace fs = std::filesystem;

namespace zo {
namespace {

bool HasRoot(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

// The name under a folder setting; an unset folder adds nothing (not "/").
std::string Under(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : WithTrailingSlash(ToNativePath(folder)) + name;
}

// The copy in the temporary folder, writable, with the candidate's content;
// empty when it cannot be made.
std::string CopyToTemporaryFolder(const std::string& candidate, const std::string& baseName) {
  if (AppSettings().Workstation.DirTmp.empty()) return {};
  const std::string target = Under(AppSettings().Workstation.DirTmp, baseName + ".jpg");
  std::error_code error;
  // Deleting the target first would destroy a candidate that is the target.
  if (fs::equivalent(candidate, target, error)) return target;
  const auto writable = fs::perms::owner_read | fs::perms::owner_write;
  // A read-only copy left from an earlier call could resist deletion, so it is made writable
  // first.
  if (fs::exists(target, error)) fs::permissions(target, writable, fs::perm_options::add, error);
  EraseFile(target);
  if (!fs::copy_file(candidate, target, fs::copy_options::overwrite_existing, error)) return {};
  // copy_file carries over the source's permissions, so the copy of a read-only picture would
  // otherwise be read-only too.
  fs::permissions(target, writable, fs::perm_options::add, error);
  return target;
}

}  // namespace

bool IsNetworkPath(std::string_view path) {
  if (path.size() < 2 || (path.substr(0, 2) != "\\\\" && path.substr(0, 2) != "//")) return false;
  return DirectoryExistsEx(ToNativePath(path));
}

bool ResolvePictureFileName(std::string& fileName) {
  if (fileName.empty()) return false;
  if (IsNetworkPath(fileName)) {
    fileName = ToNativePath(fileName);
    return true;
  }
  // "\pics\a" becomes "pics\a"; with the backslash kept, HasRoot would take it as absolute and the
  // catalogue folder would be skipped.
  if (fileName.size() > 1 && fileName[0] == '\\' && fileName[1] != '\\') fileName.erase(0, 1);
  const std::string relative = fileName;
  if (!HasRoot(fileName)) fileName = Under(AppSettings().CatalogoWorking, fileName);
  fileName = ToNativePath(fileName);
  // This second location is not checked, so a result of true does not promise that the file
  // exists.
  if (!PlainFileExists(fileName)) fileName = ToNativePath(Under(AppSettings().DefaultDirSecondaria, relative));
  return true;
}

bool ForEachPictureCandidate(std::string fileName, const std::function<bool(const std::string&)>& accept) {
  if (!ResolvePictureFileName(fileName)) return false;
  const TFileNameParts parts = SplitFileName(fileName);
  const std::string stem = parts.Folder + parts.Name;
  // For "a.bmp" the third entry names the same file as the second, but it is offered as a .jpg
  // copy.
  const std::string candidates[] = {stem + ".jpg", stem + ".bmp", stem + parts.Extension, stem};
  for (int i = 0; i < 4; ++i) {
    const std::optional<fs::path> found = FindPathIgnoringCase(candidates[i]);
    std::error_code error;
    if (!found || !fs::is_regular_file(*found, error)) continue;
    std::string candidate = found->string();
    // Index 1 is the .bmp entry, passed on under its own path, so `accept` then works on the
    // original file.
    if (i != 1) {
      candidate = CopyToTemporaryFolder(candidate, parts.Name);
      if (candidate.empty()) continue;
    }
    if (accept(candidate)) return true;
  }
  return false;
}

}  // namespace zo
