#pragma once
// The program file and the arguments the process was started with.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

struct TCommandLine {
  // Absolute path of the program file; empty when it cannot be known.
  std::filesystem::path ProgramFile;
  // The arguments after the program name.
  std::vector<std::string> Arguments;
  // The folder the process was started in; empty when it cannot be known.
  // The start-up later moves to the working folder, so document names given
  // relative to the caller's folder are resolved against this one.
  std::filesystem::path CallerFolder = {};
};

// The command line of this process; the program file is the executable the
// system started (symbolic links resolved).
TCommandLine CurrentCommandLine(int argc, const char* const* argv);

// A document name as the command line gives it, trimmed and without the
// double quotes around it; a relative name is taken in `callerFolder` (left
// relative when that is empty). An empty name and "NONE" stay as they are.
std::string AbsoluteDocumentName(std::string_view name, const std::filesystem::path& callerFolder);

// "/debug" or "-debug" in any case: the switch of the debug log, never a
// document.
bool IsDebugSwitch(std::string_view argument);

// The document the command line names, read alike by a first start and by
// a later one that hands it to the running instance: the arguments that are
// not the debug switch, joined by blanks (a name with blanks may come
// unquoted in several), made absolute as above; empty when there is none.
std::string CommandLineDocumentName(const TCommandLine& commandLine);

}  // namespace zo
