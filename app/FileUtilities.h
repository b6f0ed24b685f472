#pragma once
// File names, file existence, deletion and copying by mask, folder listing.
// Paths are Linux paths; a file that is missing under its exact name is
// looked up ignoring case, as names in the stored data do not keep it. Masks
// use "*" and "?" (see MatchesFileMask). None of these routines throws: they
// answer false, -1 or nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

struct TFileNameParts {
  std::string Folder;     // up to and including the last "/"; empty when there is none
  std::string Name;       // the file name without folder and extension
  std::string Extension;  // from the last "." of the file name, the "." included; may be empty
};

TFileNameParts SplitFileName(std::string_view fileName);

// True when a plain file (not a folder) matches the path, whose file-name part
// may hold a mask.
bool FindPlainFile(std::string_view path);

// False for an empty path, else FindPlainFile.
bool PlainFileExists(std::string_view path);

// The size in bytes of a file that can be opened for reading, else -1.
std::int64_t FileSizeOf(std::string_view path);

// True when anything (a folder, or a file) of that name exists; one trailing
// "/" is ignored; false for an empty path.
bool DirectoryExistsEx(std::string_view path);

// Deletes the file; false for an empty path, a folder or any failure.
bool EraseFile(std::string_view path);

// Creates one folder level (its parent must exist; one trailing "/" is
// ignored). Failures are ignored; an empty path does nothing.
void MakeDirectory(std::string_view path);

// Adds the sub-folders of `folder` matching `mask` to `list` as full paths
// without a trailing "/", skipping those already listed. With `clear` the list
// is emptied first. Refuses "", ".", "./" and "/".
void ListSubdirectories(std::string_view folder, std::string_view mask, std::vector<std::string>& list, bool clear);

// Deletes the plain files of `folder` matching `mask`; failures are ignored.
// Refuses an empty folder, the current folder, the root folder and the home
// folder, however they are written.
void DeleteMatchingFiles(std::string_view folder, std::string_view mask);

// Copies the plain files of `sourceFolder` matching `mask` into `targetFolder`
// under the same names, overwriting. Stops at the first failed copy and
// answers false; true when everything (or nothing) was copied. Both folders
// must be given.
bool CopyMatchingFiles(std::string_view sourceFolder, std::string_view targetFolder, std::string_view mask);

}  // namespace zo
