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
#include <optional>
#include <thread>

#include "platform/HomeFolder.h"

namespace zo {
namespace {

constexpr std::string_view kActivationMessage = "activate\n";

// Letters and digits stay, everything else becomes "_", so any title gives a file name.
std::string FileNameFor(std::string_view name) {
  std::string file;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    file += plain ? c : '_';
  }
  return file.empty() ? std::string("_") : file;
}

// A folder that only the current user can reach: created 0700 when missing,
// refused when it is not a real folder owned by us.
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0077) == 0;
}

std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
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

}  // namespace

std::filesystem::path TInstanceLock::RuntimeFolder() {
  // A relative or missing runtime folder is taken as none: every start with
  // it then meets the others at the same lock.
  const std::optional<std::filesystem::path> runtime = UserRuntimeFolder();
  const std::filesystem::path folder =
      runtime ? *runtime / "zo-configurator" : std::filesystem::path("/tmp/zo-configurator-" + std::to_string(geteuid()));
  return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
}

TInstanceLock::TInstanceLock(std::string_view name) {
  const std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return;
  const std::string file = FileNameFor(name);
  const auto address = SocketAddress(folder / (file + ".socket"));
  if (!address) return;

  lockFd_ = open((folder / (file + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) state_ = TState::HeldByRunningInstance;
    CloseDescriptor(lockFd_);
    return;
  }

  // Holding the lock, any socket file left behind belongs to a process that ended.
  socketPath_ = address->sun_path;
  unlink(socketPath_.c_str());
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(listenFd_, 8) != 0) {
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
  const auto address = SocketAddress(folder / (FileNameFor(name) + ".socket"));
  if (!address) return std::nullopt;

  // The running instance takes the lock before it listens: give it a moment.
  for (int attempt = 0; attempt < 40; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
      const bool sent = send(fd, kActivationMessage.data(), kActivationMessage.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(kActivationMessage.size());
      std::optional<std::string> answer;
      if (sent) answer = awaitAnswer ? AnswerOn(fd) : std::string();
      CloseDescriptor(fd);
      return answer;
    }
    const int error = errno;
    CloseDescriptor(fd);
    if (error != ENOENT && error != ECONNREFUSED) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

}  // namespace zo
