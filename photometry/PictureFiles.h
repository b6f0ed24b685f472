#pragma once
// Where a product's picture or drawing file is: names from the description
// table are resolved against the catalogue installation folders, and the
// picture is tried under the usual extensions, a copy of it going into the
// workstation's temporary folder (AppSettings().Workstation.DirTmp).

#include <functional>
#include <string>
#include <string_view>

namespace zo {

// True for a path that begins with two backslashes (or slashes) and names an
// existing folder or file.
bool IsNetworkPath(std::string_view path);

// Resolves a picture name as stored ("\" or "/" as separators): empty gives
// false; a network path stays as it is; otherwise one leading backslash is
// dropped, a relative name goes under CatalogoWorking and, when no file is
// there, under DefaultDirSecondaria. The result is a native path; true.
bool ResolvePictureFileName(std::string& fileName);

// Resolves the name and offers its candidates to `accept` in this order: the
// name with ".jpg", with ".bmp", with its own extension, without extension.
// Missing candidates are skipped. All but the ".bmp" one are first copied to
// DirTmp + base name + ".jpg" and offered as that copy (a failed copy skips
// the candidate; a candidate that already is that copy is used in place).
// True at the first candidate `accept` takes; false when none is left.
bool ForEachPictureCandidate(std::string fileName, const std::function<bool(const std::string&)>& accept);

}  // namespace zo
