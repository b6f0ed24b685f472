#include "app/modules/FileErrorReason.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/modules/Texts.h"

namespace zo {
namespace {

constexpr std::int32_t kOtherReasonText = 205802;
constexpr std::size_t kProbeBytes = 4096;

}  // namespace

std::string FileErrorReason(const std::error_code& error) {
  static constexpr std::array<std::pair<std::errc, std::int32_t>, 5> kReasons{{
      {std::errc::permission_denied, 205704},
      {std::errc::operation_not_permitted, 205704},
      {std::errc::read_only_file_system, 205705},
      {std::errc::no_space_on_device, 205706},
      {std::errc::no_such_file_or_directory, 205707},
  }};
  for (const auto& [condition, text] : kReasons) {
    if (error != condition) continue;
    if (std::string reason = TextById(text); !reason.empty()) return reason;
  }
  // The system's own words are English: the user reads a text of the
  // program's with the error's number, which support can look up.
  std::string reason = TextById(kOtherReasonText);
  if (reason.empty()) return error.message();
  const std::size_t slot = reason.find("%1");
  if (slot != std::string::npos) reason.replace(slot, 2, std::to_string(error.value()));
  return reason;
}

std::error_code ProbeFileCreation(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string scratch = (folder / ".zo-probe-XXXXXX").string();
  const int descriptor = mkstemp(scratch.data());
  if (descriptor < 0) return {errno, std::generic_category()};
  // An empty file is made even on a full disk: a block is written and
  // synced, so that a disk without room is named before the real write.
  const std::vector<char> block(kProbeBytes, '\0');
  std::error_code refused;
  errno = 0;
  if (write(descriptor, block.data(), block.size()) != static_cast<ssize_t>(block.size()) || fsync(descriptor) != 0)
    refused = {errno != 0 ? errno : ENOSPC, std::generic_category()};
  close(descriptor);
  unlink(scratch.c_str());
  return refused;
}

}  // namespace zo
