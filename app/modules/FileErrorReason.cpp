#include "app/modules/FileErrorReason.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <utility>

#include "app/modules/Texts.h"

namespace zo {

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
  return error.message();
}

std::error_code ProbeFileCreation(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string scratch = (folder / ".zo-probe-XXXXXX").string();
  const int descriptor = mkstemp(scratch.data());
  if (descriptor < 0) return {errno, std::generic_category()};
  close(descriptor);
  unlink(scratch.c_str());
  return {};
}

}  // namespace zo
