// zo-configure [--working DIR] [--descriptors DIR] [--lang N]
//
// Drives the configuration engine without the GUI. Reads commands from
// standard input, one a line, and answers on standard output; the lines the
// engine writes to its log go to standard error as they are written.
//
//   --descriptors DIR  the descriptor folder (default: the settings' one,
//                      "./Lds/")
//   --lang N           the program language 0..4 (0 Italian, 1 English,
//                      2 German, 3 French, 4 Spanish; default 0)
//   --working DIR      the headless start-up on that working folder (a demo
//                      workspace of zo-demo, say): settings, connections,
//                      the global data module, the workstation record, then
//                      the configuration data module with its sets table,
//                      whose rules the engine then runs. The registry value that
//                      names the working folder and the ODBC data sources
//                      (unless ODBCINI is set) are private to the run.
//                      Exit code 1 when the start-up halts.
//
// Without --working no database is used: no rules, no catalogue checks, no
// database texts; the rule core still has the configuration built-ins.
//
// Commands:
//   load NAME   loads the descriptor NAME of the descriptor folder and
//               prints "loaded NAME" or "failed NAME"
//   eval TEXT   evaluates the rest of the line as a rule text in the
//               configuration core and prints "=> " and the printed value
//               ("nil" for none); warnings go to standard error; a rule
//               error fails it
//   attrs, set NAME VALUE, reeval, conferror
//               the attributes and the re-evaluation
//               (ReevaluationCommands.cpp)
//   code, partlist [holders]
//               the article code and the part list (PartListCommands.cpp)
//   codelist, summary
//               the component code list and the configuration summary
//               (SummaryCommands.cpp)
//   tree FAMILY ROOT
//               the catalogue tree of the family under the root key
//               (TreeCommands.cpp)
//   tuples NAME the photometry NAME resolved for the current configuration
//               (TupleCommands.cpp)
//   ldt FOLDER  the EULUMDAT files of the configuration's light sources
//               (ExportCommands.cpp)
//   dialux-status N|none, export [FILE], journal
//               the DIALux export through this system's stand-in of DIALux
//               (DialuxCommands.cpp)
//
// An empty line is skipped. Any other command prints "unknown command "
// followed by the command word. A command given more words than it takes ("attrs foo", "ldt DIR X", "export now please") does nothing and
// prints its usage line ("usage: export [FILE]").
//
// Exit code 0 at the end of the input when every command did its work; 3
// when any failed, so that a script piping commands in can tell; 2 for
// wrong options (with the usage on standard error). A command fails when
// its own answer says so (an unknown command; a usage line; "failed NAME"; a refused or
// replaced value of "set"; a usage line; an unknown photometry; no menu
// table; a command that needs --working without it; a file "not written";
// "export failed"; a DIALux status that is no number) or when a rule
// reports an error while it runs (a text of "eval" or a rule of the
// re-evaluation). What the commands print is the same either way; the
// configuration's own error flag ("conferror") is no failure.

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/FilePath.h"
#include "tools/zo-configure/ConfigureSession.h"

namespace zo {
namespace {

constexpr const char* kUsage = "usage: zo-configure [--working DIR] [--descriptors DIR] [--lang N]\n";
constexpr int kStartHalted = 1;
constexpr int kWrongOptions = 2;
constexpr int kCommandFailed = 3;

// False, with the reason on standard error, for options it cannot take.
bool ParseOptions(int argc, char** argv, tools::TConfigureOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc || (option != "--working" && option != "--descriptors" && option != "--lang")) {
      std::cerr << "zo-configure: unknown option or missing value: " << option << "\n";
      return false;
    }
    const std::string_view value = argv[++i];
    if (option == "--working") {
      options.Working = value;
    } else if (option == "--descriptors") {
      options.Descriptors = WithTrailingSlash(value);
    } else {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.Language);
      if (error != std::errc() || end != value.data() + value.size() || options.Language < 0 ||
          options.Language > 4) {
        std::cerr << "zo-configure: --lang takes 0..4\n";
        return false;
      }
    }
  }
  return true;
}

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  zo::tools::TConfigureOptions options;
  if (!zo::ParseOptions(argc, argv, options)) {
    std::cerr << zo::kUsage;
    return zo::kWrongOptions;
  }
  zo::tools::TConfigureSession session(options);
  if (!session.Start()) return zo::kStartHalted;
  return session.RunCommands(std::cin) == zo::tools::TCommandResult::Failed ? zo::kCommandFailed : 0;
}
