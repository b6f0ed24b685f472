/*
 * Joins the temporary folder and the file name without adding a separator, and hands the folder
 * back only when that file exists.
 */
#include "photometry/FindFileInFolders.h"

#include "app/AppSettings.h"
#include "app/FileUtilities.h"

namespace zo {

bool FindFileInFolders(int, const std::string& fileName, std::string& folder) {
  folder.clear();
  const std::string candidate = AppSettings().Workstation.DirTmp;
  if (candidate.empty() || fileName.empty() || !PlainFileExists(candidate + fileName)) return false;
  folder = candidate;
  return true;
}

}  // namespace zo
