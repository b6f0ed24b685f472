#include "app/RunFilesFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/HomeFolder.h"

namespace zo {
namespace {

bool RefusesFiles(const std::filesystem::path& folder) {
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

}  // namespace

std::filesystem::path UserStateFolder() {
  // A relative value is no place at all to the desktop's conventions.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && std::filesystem::path(state).is_absolute())
    return std::filesystem::path(state) / "zo-configurator";
  return UserHomeFolder() / ".local" / "state" / "zo-configurator";
}

std::filesystem::path RunFilesFolder(const std::filesystem::path& programFolder) {
  if (!RefusesFiles(programFolder)) return programFolder;
  const std::filesystem::path state = UserStateFolder();
  std::error_code error;  // a folder that cannot be made shows when the log is opened in it
  // The user's own files: private to the user, as the desktop's conventions ask.
  if (std::filesystem::create_directories(state, error))
    std::filesystem::permissions(state, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
  return state;
}

}  // namespace zo
