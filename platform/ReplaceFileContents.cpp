/*
 * Writes a file's new content in one of two ways, the second a fallback for the first.
 * ReplaceFileContents resolves links, turns away unsuitable targets and settles the mode;
 * ReplaceThroughTemporary then swaps in a finished file, and if that fails for an existing file,
 * RewriteInPlace overwrites it. Most failures are reported through errno, so LastError has to be
 * called before another system call can change it.
 */
#include "platform/ReplaceFileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ExclusiveTemporaryFile.h"

namespace zo {
namespace {

std::error_code LastError() { return {errno, std::system_category()}; }

// A descriptor closed when it goes out of scope; Close reports the result.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the same number again, which may
    // belong to another file by then.
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    // A write may take only part of the bytes: if 4 of 10 are written, the next round writes 6 at
    // offset 4.
    const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// Makes the rename itself durable; a failure is ignored, as the new content is already in place. A
// bare file name has an empty parent, hence ".".
void SyncFolder(const std::filesystem::path& folder) {
  const TDescriptor fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) fsync(fd.Get());
}

std::error_code ReplaceThroughTemporary(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                                        const struct stat* existing) {
  std::filesystem::path temporary;
  TDescriptor fd(CreateExclusiveTemporary(target, temporary));
  if (!fd.IsOpen()) return LastError();
  bool done = fchmod(fd.Get(), mode) == 0;
  struct stat created {};
  // Ownership is changed only where it differs, since an ordinary user may not give files away. A
  // failed change ends in the in-place rewrite.
  if (done && existing && fstat(fd.Get(), &created) == 0 &&
      (created.st_uid != existing->st_uid || created.st_gid != existing->st_gid))
    done = fchown(fd.Get(), existing->st_uid, existing->st_gid) == 0;
  // The content is synced before the rename, so a crash does not leave the name on a half-written
  // file.
  done = done && WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
  done = fd.Close() && done && rename(temporary.c_str(), target.c_str()) == 0;
  if (!done) {
    // Taken before unlink, which may set errno itself.
    const std::error_code error = LastError();
    unlink(temporary.c_str());
    return error;
  }
  SyncFolder(target.parent_path());
  return {};
}

std::error_code RewriteInPlace(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                               const struct stat& existing) {
  TDescriptor fd(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.IsOpen()) return LastError();
  const auto size = static_cast<off_t>(bytes.size());
  if (size > existing.st_size) {
    // Reserve the room first: a full disk then fails before the old content changes.
    const int error = posix_fallocate(fd.Get(), 0, size);
    // posix_fallocate returns its error instead of setting errno.
    if (error != 0) return {error, std::system_category()};
  }
  if ((existing.st_mode & 07777) != mode) fchmod(fd.Get(), mode);  // best effort: the file is not ours
  // ftruncate cuts the old tail: after 40 bytes are written over 100, the last 60 go.
  if (!WriteAll(fd.Get(), bytes) || ftruncate(fd.Get(), size) != 0 || fsync(fd.Get()) != 0) return LastError();
  if (!fd.Close()) return LastError();
  return {};
}

}  // namespace

std::error_code ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                                    TFileMode modeRule) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  if (error) target = path;

  struct stat existing {};
  // lstat does not follow links, so one left unresolved is refused below as not a regular file.
  const bool exists = lstat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (exists && !S_ISREG(existing.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  // A file the user may not write stays as it is, even where the folder would let a rename replace it.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return LastError();
  // The mask drops the file type: 0100640 becomes 0640.
  if (exists && modeRule == TFileMode::KeepExisting) mode = existing.st_mode & 07777;

  error = ReplaceThroughTemporary(target, bytes, mode, exists ? &existing : nullptr);
  if (error && exists) error = RewriteInPlace(target, bytes, mode, existing);
  return error;
}

}  // namespace zo
