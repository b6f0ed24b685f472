#pragma once
// A new file beside a target that nobody can have prepared: an unpredictable
// name, created exclusively (mode 0600), never through a link. Writers of
// files in shared folders fill it and rename it over the target, which
// replaces a link planted at the target's name instead of following it.

#include <filesystem>

namespace zo {

// The open descriptor, or -1 with errno set; `temporary` receives the name.
int CreateExclusiveTemporary(const std::filesystem::path& target, std::filesystem::path& temporary);

}  // namespace zo
