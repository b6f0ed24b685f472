#pragma once
// The user's home and runtime folders as absolute paths, whatever the
// environment holds: files placed from them must land in the same place for
// every process of the user, whichever folder it was started from.

#include <filesystem>
#include <optional>

namespace zo {

// The home of this process's account in the user database, when it names an absolute folder.
std::optional<std::filesystem::path> AccountHomeFolder();

// $HOME when it is absolute, else the account's home, else a private folder
// of this user under the temporary folder.
std::filesystem::path UserHomeFolder();

// $XDG_RUNTIME_DIR when it names an existing folder by an absolute path. A
// relative or missing one is no place at all to the desktop's conventions.
std::optional<std::filesystem::path> UserRuntimeFolder();

}  // namespace zo
