#pragma once

#include <string>

namespace zo {

// Whether the file is in the folder of its kind, that folder given back (with
// its "/") when it is; every kind's folder is the workstation's temporary
// folder (AppSettings().Workstation.DirTmp).
bool FindFileInFolders(int kind, const std::string& fileName, std::string& folder);

}  // namespace zo
