#pragma once
// Why a file could not be written, in the user's language: the common
// reasons have texts of their own; any other is named by its number.

#include <filesystem>
#include <string>
#include <system_error>

namespace zo {

std::string FileErrorReason(const std::error_code& error);

// The error that writing a file beside `file` meets (a scratch file of one
// block is written, synced and removed); none when the folder takes files
// and has room for a block. Writers that fail without a reason of their
// own ask this first.
std::error_code ProbeFileCreation(const std::filesystem::path& file);

}  // namespace zo
