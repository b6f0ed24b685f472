#pragma once
// The user's home folder as an absolute path, whatever the environment
// holds: files placed from it must land in the same place for every process
// of the user, whichever folder it was started from.

#include <filesystem>

namespace zo {

// $HOME when it is absolute, else the home of the account in the user
// database, else a private folder of this user under the temporary folder.
std::filesystem::path UserHomeFolder();

}  // namespace zo
