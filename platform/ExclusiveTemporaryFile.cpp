/*
 * Creates uniquely named, locked temporary files beside a target and sweeps up those left behind.
 * The two halves are tied by the name pattern and by an flock: creation takes the lock on the
 * descriptor it returns, and the sweep deletes a file only after taking that lock itself. A writer
 * therefore has to keep the descriptor open for as long as the file must survive a sweep.
 */
#include "platform/ExclusiveTemporaryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <random>
#include <string>

#include "platform/FileDescriptor.h"

namespace zo {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

// "<name><targetSuffix>.<hex digits>.tmp"
bool IsTemporaryName(std::string_view name, std::string_view targetSuffix) {
  if (!name.ends_with(kTemporarySuffix)) return false;
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size() || name.size() - dot - 1 > 16) return false;
  for (const char c : name.substr(dot + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  name = name.substr(0, dot);
  // Strictly longer, so a name made of the suffix alone, with no target name before it, is not
  // taken for a temporary.
  return name.size() > targetSuffix.size() && name.ends_with(targetSuffix);
}

bool IsOlderThan(const struct stat& status, std::chrono::seconds age) {
  const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
  return std::chrono::system_clock::now() - modified > age;
}

}  // namespace

int CreateExclusiveTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char digits[16];
    // The top bit set makes the number eight hex digits long without padding, within the 16 that
    // IsTemporaryName accepts.
    const auto end = std::to_chars(digits, digits + sizeof digits, random() | 0x8000'0000u, 16).ptr;
    temporary = target;
    temporary += "." + std::string(digits, end) + std::string(kTemporarySuffix);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // Nobody else knows the file yet; a file system without locks leaves
      // the age alone to tell.
      flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    // Only a name already taken is worth another random number; other errors go straight back with
    // errno intact.
    if (errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view targetSuffix,
                            std::chrono::seconds minimumAge) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (!IsTemporaryName(path.filename().native(), targetSuffix)) continue;
    // O_NONBLOCK keeps the open from hanging on a FIFO of such a name, and fstat then judges the
    // opened file rather than whatever the path names by then.
    const TFileDescriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.IsOpen() || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || !IsOlderThan(status, minimumAge))
      continue;
    // A live writer holds its lock: the file is being written, however old.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    unlink(path.c_str());
  }
}

}  // namespace zo
