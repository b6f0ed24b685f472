#pragma once
// One running instance per workspace: the folder where a run keeps its own
// files and takes the documents handed to it. Every start on that folder
// meets at an exclusive lock on a file in it, whatever its environment says
// of the user's runtime folder; the holder records in the same file where
// its activation socket listens, so that a later start reaches it from any
// environment. The lock of a process that ended in any way is gone with it;
// the record it left is rewritten by the next holder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

class TWorkspaceLock {
 public:
  enum class TState {
    Acquired,               // this process holds the workspace
    HeldByRunningInstance,  // another process holds it
    Unavailable             // no lock can be taken there (see Note)
  };

  // Tries to take the lock named after `name` in `folder`; a record left by
  // an earlier holder is cleared at once.
  TWorkspaceLock(const std::filesystem::path& folder, std::string_view name);
  ~TWorkspaceLock();
  TWorkspaceLock(const TWorkspaceLock&) = delete;
  TWorkspaceLock& operator=(const TWorkspaceLock&) = delete;

  TState State() const { return state_; }

  // The lock's file for `name` in `folder`; it bears this machine's name.
  static std::filesystem::path Path(const std::filesystem::path& folder, std::string_view name);

  // Why there is no lock: a line for the engine log; empty when there is one.
  const std::string& Note() const { return note_; }

  // Records the socket this holder listens on; false when not Acquired or the
  // record cannot be written.
  [[nodiscard]] bool RecordSocket(const std::filesystem::path& socket);

  // The socket recorded in the lock named after `name` in `folder`; nullopt
  // while none is (the holder is still starting, or has no socket). Taken
  // only after the lock was found held: a holder that ended may have left
  // the record of a socket nobody listens on.
  [[nodiscard]] static std::optional<std::filesystem::path> RecordedSocket(const std::filesystem::path& folder,
                                                                           std::string_view name);

 private:
  TState state_ = TState::Unavailable;
  int fd_ = -1;
  std::string note_;
};

}  // namespace zo
