#pragma once
// The program file and the arguments the process was started with.

#include <filesystem>
#include <string>
#include <vector>

namespace zo {

struct TCommandLine {
  // Absolute path of the program file; empty when it cannot be known.
  std::filesystem::path ProgramFile;
  // The arguments after the program name.
  std::vector<std::string> Arguments;
};

// The command line of this process; the program file is the executable the
// system started (symbolic links resolved).
TCommandLine CurrentCommandLine(int argc, const char* const* argv);

}  // namespace zo
