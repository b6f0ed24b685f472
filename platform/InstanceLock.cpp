#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "platform/HomeFolder.h"
#include "platform/WorkspaceLock.h"

namespace zo {
namespace {

constexpr std::string_view kActivationMessage = "activate\n";
// The end of a note on a lock without a socket.
constexpr const char* kUnreachable = ": later starts cannot reach this instance";

// A folder that only the current user can reach: created 0700 when missing.
// One of ours that others may only read and enter (0755, as a umask leaves a
// folder made by hand) is closed to them; one that is no real folder of ours,
// or that others may write into (they may have put files in it), is refused
// with the reason.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& reason) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    reason = folder.string() + " cannot be made: " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    reason = folder.string() + " is not a folder of this user";
    return false;
  }
  if ((info.st_mode & 0077) == 0) return true;
  if ((info.st_mode & 0022) != 0) {
    reason = folder.string() + " may be written by other users";
    return false;
  }
  if (chmod(folder.c_str(), 0700) != 0) {
    reason = folder.string() + " may be read by other users and cannot be closed: " + std::strerror(errno);
    return false;
  }
  reason = folder.string() + " was open to other users' reading: closed to them";
  return true;
}

// A socket path has room for 107 bytes: a longer one is reached through a
// descriptor of its folder ("/proc/self/fd/N/NAME"), kept open in
// `folderFd` until the socket is bound or connected.
std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& socket, int& folderFd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string text = socket.native();
  if (text.size() >= sizeof address.sun_path) {
    folderFd = open(socket.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return std::nullopt;
    text = "/proc/self/fd/" + std::to_string(folderFd) + "/" + socket.filename().native();
    if (text.size() >= sizeof address.sun_path) return std::nullopt;
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// The line the running instance answers with, without its line end; what
// came when it closes or stays silent for 10 s.
std::string AnswerOn(int fd) {
  constexpr std::size_t kLongest = 4096;
  const timeval patience{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  std::string answer;
  char c = 0;
  while (answer.size() < kLongest && read(fd, &c, 1) == 1 && c != '\n') answer += c;
  return answer;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Asks the instance listening at the socket `where` names forward; see
// RequestActivation. `where` is asked again at each attempt: nullopt while
// the instance has not said yet.
std::optional<std::string> RequestAt(const std::function<std::optional<std::filesystem::path>()>& where,
                                     bool awaitAnswer) {
  // The running instance takes the lock before it listens: give it a moment.
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::optional<std::filesystem::path> socketPath = where();
    if (!socketPath) continue;
    int folderFd = -1;
    const std::optional<sockaddr_un> address = SocketAddress(*socketPath, folderFd);
    int fd = address ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (fd < 0) {
      CloseDescriptor(folderFd);
      return std::nullopt;
    }
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    const int error = errno;
    CloseDescriptor(folderFd);
    if (connected) {
      const bool sent = send(fd, kActivationMessage.data(), kActivationMessage.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(kActivationMessage.size());
      std::optional<std::string> answer;
      if (sent) answer = awaitAnswer ? AnswerOn(fd) : std::string();
      CloseDescriptor(fd);
      return answer;
    }
    CloseDescriptor(fd);
    if (error != ENOENT && error != ECONNREFUSED) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string TInstanceLock::FileName(std::string_view name) {
  std::string file;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    file += plain ? c : '_';
  }
  return file.empty() ? std::string("_") : file;
}

std::filesystem::path TInstanceLock::RuntimeFolder(std::string* note) {
  // A relative or missing runtime folder is taken as none: every start with
  // it then meets the others at the same lock.
  const std::filesystem::path fallback("/tmp/zo-configurator-" + std::to_string(geteuid()));
  std::string reason;
  if (const std::optional<std::filesystem::path> runtime = UserRuntimeFolder()) {
    const std::filesystem::path folder = *runtime / "zo-configurator";
    if (EnsurePrivateFolder(folder, reason)) {
      if (note) *note = reason.empty() ? reason : "Instance lock: " + reason;
      return folder;
    }
    reason = "Instance lock: " + reason + "; the lock is in " + fallback.string();
  }
  std::string fallbackReason;
  const bool usable = EnsurePrivateFolder(fallback, fallbackReason);
  if (!fallbackReason.empty()) reason += (reason.empty() ? "Instance lock: " : "; ") + fallbackReason;
  if (!usable) reason += kUnreachable;
  if (note) *note = reason;
  return usable ? fallback : std::filesystem::path();
}

TInstanceLock::TInstanceLock(std::string_view name) {
  const std::filesystem::path folder = RuntimeFolder(&note_);
  if (folder.empty()) return;
  const std::string file = FileName(name);
  int folderFd = -1;
  const auto address = SocketAddress(folder / (file + ".socket"), folderFd);
  if (!address) {
    CloseDescriptor(folderFd);
    note_ = "Instance lock: no socket can be made in " + folder.string() + kUnreachable;
    return;
  }

  lockFd_ = open((folder / (file + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    CloseDescriptor(folderFd);
    note_ = "Instance lock: " + (folder / (file + ".lock")).string() + " cannot be opened" + kUnreachable;
    return;
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) state_ = TState::HeldByRunningInstance;
    CloseDescriptor(lockFd_);
    CloseDescriptor(folderFd);
    return;
  }

  // Holding the lock, any socket file left behind belongs to a process that ended.
  socketPath_ = folder / (file + ".socket");
  unlink(socketPath_.c_str());
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const bool listening = listenFd_ >= 0 &&
                         bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
                         listen(listenFd_, 8) == 0;
  CloseDescriptor(folderFd);
  if (!listening) {
    note_ = "Instance lock: no socket can be made in " + folder.string() + kUnreachable;
    CloseDescriptor(listenFd_);
    CloseDescriptor(lockFd_);
    socketPath_.clear();
    return;
  }
  state_ = TState::Acquired;
}

TInstanceLock::~TInstanceLock() {
  if (listenFd_ >= 0) unlink(socketPath_.c_str());
  CloseDescriptor(listenFd_);
  CloseDescriptor(lockFd_);
}

bool TInstanceLock::TakeActivationRequest() {
  bool requested = false;
  if (listenFd_ < 0) return false;
  for (;;) {
    int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) break;
    const timeval patience{0, 500'000};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char buffer[16] = {};
    std::size_t received = 0;
    while (received < kActivationMessage.size()) {
      const ssize_t count = read(connection, buffer + received, kActivationMessage.size() - received);
      if (count <= 0) break;
      received += static_cast<std::size_t>(count);
    }
    if (std::string_view(buffer, received) == kActivationMessage) {
      requested = true;
      const std::string answer = answer_ + "\n";
      // A start that no longer waits for it loses nothing.
      (void)!send(connection, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    CloseDescriptor(connection);
  }
  return requested;
}

std::optional<std::string> TInstanceLock::RequestActivation(std::string_view name, bool awaitAnswer) {
  const std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return std::nullopt;
  const std::filesystem::path socketPath = folder / (FileName(name) + ".socket");
  return RequestAt([&] { return std::optional(socketPath); }, awaitAnswer);
}

std::optional<std::string> TInstanceLock::RequestActivationOnWorkspace(const std::filesystem::path& workspace,
                                                                       std::string_view name, bool awaitAnswer) {
  return RequestAt([&] { return TWorkspaceLock::RecordedSocket(workspace, name); }, awaitAnswer);
}

}  // namespace zo
