#pragma once
// One running instance per runtime folder and name. The first process holds
// an exclusive lock on a file in the user's runtime folder and listens on a
// local socket beside it; a later process finds the lock taken and asks the
// first, through the socket, to bring its window forward. Starts whose
// environments name different runtime folders meet first at TWorkspaceLock,
// which records where this socket is.
//
// The runtime folder is $XDG_RUNTIME_DIR/zo-configurator, or
// /tmp/zo-configurator-<uid> when that variable names no folder (unset,
// relative or missing) or that folder is refused (not ours, writable by
// others). A socket path too long for its address is reached through a
// descriptor of its folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zo {

class TInstanceLock {
 public:
  enum class TState {
    Acquired,               // this process is the one instance: it holds the lock and listens
    HeldByRunningInstance,  // another process holds the lock
    Unavailable             // the lock could not be set up (no runtime folder, path too long)
  };

  // Tries to take the lock named after `name`.
  explicit TInstanceLock(std::string_view name);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  TState State() const { return state_; }

  // The listening socket while Acquired (for an event-loop notifier), else -1.
  int ListenDescriptor() const { return listenFd_; }

  // Where that socket is, for later starts that meet this instance elsewhere
  // (see TWorkspaceLock); empty unless Acquired.
  const std::filesystem::path& SocketPath() const { return socketPath_; }

  // The line each start that asks for activation is answered with (the
  // folder where this instance takes the documents handed to it).
  void SetActivationAnswer(std::string answer) { answer_ = std::move(answer); }

  // Accepts the pending connections, answering each request; true when one
  // of them asked for activation. Never blocks on a connection that does
  // not speak.
  bool TakeActivationRequest();

  // Asks the instance holding the lock named after `name` to activate itself.
  // Waits briefly for its socket while that instance is still starting.
  // Nullopt when no instance was reached; else, with `awaitAnswer`, the
  // instance's answer, empty when it closed without one (as an instance of
  // an earlier version does) or stayed silent for 10 s (a long step holds its
  // event loop); without, empty.
  [[nodiscard]] static std::optional<std::string> RequestActivation(std::string_view name, bool awaitAnswer = false);

  // The same for the instance holding the workspace lock named after `name`
  // in `workspace`, at the socket it recorded there, whatever runtime folder
  // this process would choose.
  [[nodiscard]] static std::optional<std::string> RequestActivationOnWorkspace(const std::filesystem::path& workspace,
                                                                               std::string_view name,
                                                                               bool awaitAnswer = false);

  // Why the lock is not where it is sought, or is none (a runtime folder
  // refused, closed to other users, no socket possible): a line for the
  // engine log; empty when all went as usual.
  const std::string& Note() const { return note_; }

  // The name of the lock's files for `name`: letters and digits stay, every
  // other character becomes "_".
  static std::string FileName(std::string_view name);

  // The folder holding the lock and socket files; empty when none can be used.
  // `note` receives the reason when it is not the first choice or is none.
  static std::filesystem::path RuntimeFolder(std::string* note = nullptr);

 private:
  TState state_ = TState::Unavailable;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::filesystem::path socketPath_;
  std::string answer_;
  std::string note_;
};

}  // namespace zo
