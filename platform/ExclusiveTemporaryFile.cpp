#include "platform/ExclusiveTemporaryFile.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <random>
#include <string>

namespace zo {

int CreateExclusiveTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, random() | 0x8000'0000u, 16).ptr;
    temporary = target;
    temporary += "." + std::string(digits, end) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace zo
