#include "platform/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace zo {

std::filesystem::path UserHomeFolder() {
  if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      std::filesystem::path(found->pw_dir).is_absolute())
    return found->pw_dir;
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return (error ? std::filesystem::path("/tmp") : temp) / ("zo-configurator-home-" + std::to_string(geteuid()));
}

}  // namespace zo
