#pragma once
// The workstation's temporary folder emptied when the main window closes.
// Its path comes from the workstation record, which anyone may edit: the
// files are deleted only from an existing absolute folder that is none of
// the folders a slip would wipe out.

#include <filesystem>
#include <string>

namespace zo {

struct TProtectedFolders {
  std::filesystem::path Home;
  std::filesystem::path Working;
  std::filesystem::path Program;
};

// The reason the folder may not be emptied, or empty when it may.
std::string TemporaryFolderRefusal(const std::string& folder, const TProtectedFolders& protectedFolders);

// Deletes the plain files of the folder when it may be emptied; the reason
// otherwise (sub-folders and their files stay).
std::string EmptyTemporaryFolder(const std::string& folder, const TProtectedFolders& protectedFolders);

}  // namespace zo
