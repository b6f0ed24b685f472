/*
 * Finds per-user folders from the environment and the account entry, passing over relative paths
 * from either, and returns paths without creating anything.
 */
#include "platform/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace zo {

std::optional<std::filesystem::path> AccountHomeFolder() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing entry is reported as success with found left null, so both are tested. pw_dir points
  // into buffer, hence the copy into a path before returning.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      std::filesystem::path(found->pw_dir).is_absolute())
    return std::filesystem::path(found->pw_dir);
  return std::nullopt;
}

std::filesystem::path UserHomeFolder() {
  if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute()) return home;
  if (auto account = AccountHomeFolder()) return *account;
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  // The user id in the name keeps accounts apart in the shared temporary folder.
  return (error ? std::filesystem::path("/tmp") : temp) / ("zo-configurator-home-" + std::to_string(geteuid()));
}

std::optional<std::filesystem::path> UserRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !std::filesystem::path(runtime).is_absolute()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_directory(runtime, error)) return std::nullopt;
  return std::filesystem::path(runtime);
}

}  // namespace zo
