#include "platform/WorkspaceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/InstanceLock.h"

namespace zo {

std::filesystem::path TWorkspaceLock::Path(const std::filesystem::path& folder, std::string_view name) {
  // A folder shared by several machines (a network installation, a network
  // home) holds one lock for each: an instance elsewhere cannot be reached.
  char host[256] = {};
  const bool named = gethostname(host, sizeof host - 1) == 0 && host[0] != '\0';
  return folder / (TInstanceLock::FileName(name) + (named ? "." + TInstanceLock::FileName(host) : "") + ".lock");
}

TWorkspaceLock::TWorkspaceLock(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path path = Path(folder, name);
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    note_ = "Instance lock: " + path.string() + " cannot be opened: " + std::strerror(errno);
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
      state_ = TState::HeldByRunningInstance;
    else
      note_ = "Instance lock: " + path.string() + " cannot be locked: " + std::strerror(error);
    return;
  }
  // A later start must not take the socket of a holder that ended for this one's.
  if (ftruncate(fd_, 0) != 0) {
    note_ = "Instance lock: " + path.string() + " cannot be cleared: " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
    return;
  }
  state_ = TState::Acquired;
}

TWorkspaceLock::~TWorkspaceLock() {
  if (fd_ >= 0) close(fd_);
}

bool TWorkspaceLock::RecordSocket(const std::filesystem::path& socket) {
  if (state_ != TState::Acquired) return false;
  // The line end marks the record complete for a start reading meanwhile.
  const std::string record = socket.string() + "\n";
  return ftruncate(fd_, 0) == 0 && pwrite(fd_, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size());
}

std::optional<std::filesystem::path> TWorkspaceLock::RecordedSocket(const std::filesystem::path& folder,
                                                                   std::string_view name) {
  const int fd = open(Path(folder, name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  constexpr std::size_t kLongest = 4096;
  std::string record(kLongest, '\0');
  const ssize_t count = pread(fd, record.data(), record.size(), 0);
  close(fd);
  if (count <= 1) return std::nullopt;
  record.resize(static_cast<std::size_t>(count));
  if (record.back() != '\n' || record.find('\n') != record.size() - 1) return std::nullopt;
  record.pop_back();
  const std::filesystem::path socket(record);
  if (!socket.is_absolute()) return std::nullopt;
  return socket;
}

}  // namespace zo
