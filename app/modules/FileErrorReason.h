#pragma once
// Why a file could not be written, in the user's language: the common
// reasons have texts of their own; any other keeps the system's wording.

#include <filesystem>
#include <string>
#include <system_error>

namespace zo {

std::string FileErrorReason(const std::error_code& error);

// The error that creating a file beside `file` meets (a scratch file is made
// and removed); none when the folder takes files. Writers that fail without
// a reason of their own ask this first.
std::error_code ProbeFileCreation(const std::filesystem::path& file);

}  // namespace zo
