/*
 * Gathers the program path, the arguments and the starting folder, and derives from them the name
 * of the document to open. CurrentCommandLine must run before the process changes its folder,
 * since both a relative argv[0] and CallerFolder depend on the current one.
 */
#include "app/CommandLine.h"

#include <system_error>

#include "app/TokenCutters.h"
#include "platform/FilePath.h"

namespace zo {

TCommandLine CurrentCommandLine(int argc, const char* const* argv) {
  TCommandLine commandLine;
  std::error_code error;
  commandLine.ProgramFile = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argc > 0) commandLine.ProgramFile = std::filesystem::absolute(argv[0], error);
  // Still set when the link could not be read and argv is empty, or when the fallback failed too.
  if (error) commandLine.ProgramFile.clear();
  for (int i = 1; i < argc; ++i) commandLine.Arguments.emplace_back(argv[i]);
  commandLine.CallerFolder = std::filesystem::current_path(error);
  if (error) commandLine.CallerFolder.clear();
  return commandLine;
}

std::string AbsoluteDocumentName(std::string_view name, const std::filesystem::path& callerFolder) {
  std::string_view text = TrimText(name);
  // At least two characters, so that a lone quote is not taken as both the opening and the closing
  // one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  const std::filesystem::path file{std::string(text)};
  if (text.empty() || text == "NONE" || file.is_absolute() || callerFolder.empty()) return std::string(text);
  return (callerFolder / file).lexically_normal().string();
}

bool IsDebugSwitch(std::string_view argument) {
  return EqualsIgnoringCase(argument, "/debug") || EqualsIgnoringCase(argument, "-debug");
}

std::string CommandLineDocumentName(const TCommandLine& commandLine) {
  std::string joined;
  // The arguments /debug, My and Plan.dxf give "My Plan.dxf".
  for (const std::string& argument : commandLine.Arguments)
    if (!IsDebugSwitch(argument)) joined += (joined.empty() ? "" : " ") + argument;
  return AbsoluteDocumentName(joined, commandLine.CallerFolder);
}

}  // namespace zo
