#pragma once
// Writing the whole content of a small settings file so that neither a
// failure nor a hostile folder can do harm.
//
// The new content goes into a temporary file beside the old one, created
// exclusively under an unpredictable name (a planted file or link is never
// followed), given the old file's owner and mode, synced, and renamed over
// it; the folder is synced after the rename. When that cannot be done (the
// folder takes no new files, the owner cannot be kept, the disk is full) and
// the file exists, it is rewritten in place instead: the room for a longer
// content is reserved before a byte changes, and owner and mode stay as they
// are. A file the user may not write is left alone.

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace zo {

enum class TFileMode {
  KeepExisting,  // an existing file keeps its mode; `mode` is for a new file
  Force          // the file gets `mode` in every case
};

// Empty on success, else why the file could not be written (the old content
// is then still there, unless the in-place rewrite itself failed midway).
// A link as the file is followed to the file it names.
std::error_code ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                                    TFileMode modeRule);

}  // namespace zo
