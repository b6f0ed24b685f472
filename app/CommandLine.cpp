#include "app/CommandLine.h"

#include <system_error>

namespace zo {

TCommandLine CurrentCommandLine(int argc, const char* const* argv) {
  TCommandLine commandLine;
  std::error_code error;
  commandLine.ProgramFile = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argc > 0) commandLine.ProgramFile = std::filesystem::absolute(argv[0], error);
  if (error) commandLine.ProgramFile.clear();
  for (int i = 1; i < argc; ++i) commandLine.Arguments.emplace_back(argv[i]);
  return commandLine;
}

}  // namespace zo
