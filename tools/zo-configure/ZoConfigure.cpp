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
//               ("nil" for none); warnings go to standard error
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
// followed by the command word. Exit code 0 at the end of the input when
// every command did its work; 3 when any failed (an unknown command, a
// descriptor that does not load, an export or EULUMDAT file that failed), so
// that a script piping commands in can tell; 2 for wrong options (with the
// usage on standard error).

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenParsing.h"
#include "config/ConfBuiltins.h"
#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/LdsLoad.h"
#include "platform/FilePath.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/common/WorkFolder.h"
#include "tools/zo-configure/DriverContext.h"
#include "tools/zo-configure/ExportCommands.h"
#include "tools/zo-configure/ReevaluationCommands.h"
#include "tools/zo-configure/PartListCommands.h"
#include "tools/zo-configure/SummaryCommands.h"
#include "tools/zo-configure/TreeCommands.h"
#include "tools/zo-configure/DialuxCommands.h"
#include "tools/zo-configure/TupleCommands.h"

namespace zo {
namespace {

// The line after its command word and the blank after it, as written (a
// value of "set" may begin or end with blanks); without a final CR.
std::string ArgumentsOf(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t word = line.find_first_not_of(' ');
  const std::size_t blank = word == std::string_view::npos ? word : line.find(' ', word);
  return blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
}

constexpr const char* kUsage = "usage: zo-configure [--working DIR] [--descriptors DIR] [--lang N]\n";

struct TOptions {
  std::string Working;
  std::string Descriptors;
  std::int32_t Language = 0;
};

// False, with the reason on standard error, for options it cannot take.
bool ParseOptions(int argc, char** argv, TOptions& options) {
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

// The engine log lives in a private folder; what is written to it is copied
// to standard error after every command.
class TLogEcho {
 public:
  TLogEcho() {
    if (!folder_.Path().empty()) ProgramLog().Open(folder_.Path(), "zo-configure");
  }
  ~TLogEcho() { Echo(); }
  TLogEcho(const TLogEcho&) = delete;
  TLogEcho& operator=(const TLogEcho&) = delete;

  void Echo() {
    if (!ProgramLog().IsOpen()) return;
    ProgramLog().Flush();
    std::ifstream log(ProgramLog().Path(), std::ios::binary);
    log.seekg(static_cast<std::streamoff>(echoed_));
    for (char c; log.get(c); ++echoed_) std::cerr.put(c);
    std::cerr.flush();
  }

 private:
  tools::TWorkFolder folder_{"zo-configure"};
  std::size_t echoed_ = 0;
};

class TDriver {
 public:
  explicit TDriver(const TOptions& options) : options_(options) {
    commands_["load"] = [this](std::string& arguments) { Load(arguments); };
    commands_["eval"] = [this](std::string& arguments) { Eval(arguments); };
    tools::AddReevaluationCommands(commands_, context_);
    tools::AddPartListCommands(commands_, context_);
    tools::AddSummaryCommands(commands_, context_);
    tools::AddTreeCommands(commands_, context_);
    tools::AddTupleCommands(commands_, context_);
    tools::AddExportCommands(commands_, context_, failed_);
    tools::AddDialuxCommands(commands_, context_, failed_);
    conf_.Lisp().SetWarningProcedure([](const std::string& line) { std::cerr << line << "\n"; });
  }

  int Run(std::istream& input) {
    if (!options_.Working.empty()) {
      const bool started = headless_.Start(options_.Working);
      log_.Echo();
      if (!started) return 1;
      layer_ = headless_.Layer();
    } else {
      RegisterConfBuiltins(&conf_.Lisp());
      if (!LdsAllocTables(engine_)) return 1;
    }
    folder_ = options_.Descriptors.empty() ? WithTrailingSlash(AppSettings().DefaultComposizioni)
                                           : options_.Descriptors;
    log_.Echo();
    for (std::string line; std::getline(input, line);) {
      std::string command;
      std::string arguments = ArgumentsOf(line);
      TakeWord(command, line, false);
      if (command.empty()) continue;
      const auto handler = commands_.find(command);
      if (handler == commands_.end()) {
        std::cout << "unknown command " << command << "\n";
        failed_ = true;
      } else {
        handler->second(arguments);
      }
      std::cout.flush();
      log_.Echo();
    }
    return failed_ ? kCommandFailed : 0;
  }

 private:
  void Eval(std::string& arguments) {
    std::cout << "=> " << TLvCell::PrintString(conf_.EvalRule("", arguments)) << "\n";
  }

  void Load(std::string& arguments) {
    std::string name;
    TakeWord(name, arguments, false);
    const bool loaded = LdsLoad(engine_, folder_, name, LdsLanguageIndex(options_.Language));
    std::cout << (loaded ? "loaded " : "failed ") << name << "\n";
    if (!loaded) failed_ = true;
  }

  static constexpr int kCommandFailed = 3;

  TLogEcho log_;
  const TOptions& options_;
  tools::THeadlessEngine headless_{"zo-configure"};
  TDMConf& conf_ = headless_.Conf();
  TConfigEngine& engine_ = headless_.Engine();
  std::string folder_;
  TDataLayer* layer_ = nullptr;
  tools::TDriverContext context_{engine_, conf_, options_.Language, folder_, layer_};
  tools::TCommandTable commands_;
  bool failed_ = false;
};

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  zo::TOptions options;
  if (!zo::ParseOptions(argc, argv, options)) {
    std::cerr << zo::kUsage;
    return 2;
  }
  zo::TDriver driver(options);
  return driver.Run(std::cin);
}
