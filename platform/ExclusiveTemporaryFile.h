#pragma once
// A new file beside a target that nobody can have prepared: an unpredictable
// name ("<target>.<hex>.tmp"), created exclusively (mode 0600), never through
// a link. Writers of files in shared folders fill it and rename it over the
// target, which replaces a link planted at the target's name instead of
// following it.

#include <chrono>
#include <filesystem>
#include <string_view>

namespace zo {

// The open descriptor, or -1 with errno set; `temporary` receives the name.
// The descriptor holds a lock on the file until it is closed, which the
// system also drops when the writer dies, so others can tell a temporary
// being written from one left behind.
int CreateExclusiveTemporary(const std::filesystem::path& target, std::filesystem::path& temporary);

// Removes from the folder the temporaries made beside targets whose names end
// in `targetSuffix` that their writers left behind (a killed writer cannot
// remove its own): older than `minimumAge` and locked by no live writer.
// Links and anything but regular files of that naming are left alone; errors
// are ignored.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view targetSuffix,
                            std::chrono::seconds minimumAge);

}  // namespace zo
