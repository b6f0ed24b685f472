#pragma once
// The user's home folder as an absolute path, whatever the environment
// holds: files placed from it must land in the same place for every process
// of the user, whichever folder it was started from.

#include <filesystem>
#include <optional>

namespace zo {

// The home of this process's account in the user database, when it names an absolute folder.
std::optional<std::filesystem::path> AccountHomeFolder();

// $HOME when it is absolute, else the account's home, else a private folder
// of this user under the temporary folder.
std::filesystem::path UserHomeFolder();

}  // namespace zo
