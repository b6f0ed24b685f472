#include "tools/zo-configure/ConfigureSession.h"

#include <iostream>
#include <string_view>

#include "app/AppSettings.h"
#include "app/TokenParsing.h"
#include "config/ConfBuiltins.h"
#include "config/LdsLoad.h"
#include "platform/FilePath.h"
#include "tools/zo-configure/DialuxCommands.h"
#include "tools/zo-configure/ExportCommands.h"
#include "tools/zo-configure/PartListCommands.h"
#include "tools/zo-configure/ReevaluationCommands.h"
#include "tools/zo-configure/SummaryCommands.h"
#include "tools/zo-configure/TreeCommands.h"
#include "tools/zo-configure/TupleCommands.h"

namespace zo::tools {
namespace {

// The line after its command word and the blank after it, as written (a
// value of "set" may begin or end with blanks); without a final CR.
std::string ArgumentsOf(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t word = line.find_first_not_of(' ');
  const std::size_t blank = word == std::string_view::npos ? word : line.find(' ', word);
  return blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
}

// The most words a command takes and the usage line it answers more with;
// a command not listed takes the rest of its line as one text ("eval", "set").
struct TCommandWords {
  std::string_view Command;
  std::size_t Most;
  std::string_view Usage;
};
constexpr TCommandWords kCommandWords[] = {
    {"load", 1, "usage: load NAME"},
    {"attrs", 0, "usage: attrs"},
    {"reeval", 0, "usage: reeval"},
    {"conferror", 0, "usage: conferror"},
    {"code", 0, "usage: code"},
    {"partlist", 1, "usage: partlist [holders]"},
    {"codelist", 0, "usage: codelist"},
    {"summary", 0, "usage: summary"},
    {"tree", 2, "usage: tree FAMILY ROOT"},
    {"tuples", 1, "usage: tuples NAME"},
    {"ldt", 1, "usage: ldt FOLDER"},
    {"dialux-status", 1, "usage: dialux-status N|none"},
    {"export", 1, "usage: export [FILE]"},
    {"journal", 0, "usage: journal"},
};

std::size_t WordCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;
       at = text.find_first_not_of(' ', text.find(' ', at)))
    ++count;
  return count;
}

// The usage line of a command given more words than it takes; empty when
// it was given no more.
std::string_view WrongWords(std::string_view command, std::string_view arguments) {
  for (const TCommandWords& words : kCommandWords)
    if (words.Command == command) return WordCount(arguments) > words.Most ? words.Usage : std::string_view();
  return {};
}

}  // namespace

TConfigureSession::TConfigureSession(const TConfigureOptions& options) : options_(options) {
  commands_["load"] = [this](std::string& arguments) { return Load(arguments); };
  commands_["eval"] = [this](std::string& arguments) { return Eval(arguments); };
  AddReevaluationCommands(commands_, context_);
  AddPartListCommands(commands_, context_);
  AddSummaryCommands(commands_, context_);
  AddTreeCommands(commands_, context_);
  AddTupleCommands(commands_, context_);
  AddExportCommands(commands_, context_);
  AddDialuxCommands(commands_, context_);
  conf_.Lisp().SetWarningProcedure([](const std::string& line) { std::cerr << line << "\n"; });
}

bool TConfigureSession::Start() {
  if (!options_.Working.empty()) {
    const bool started = headless_.Start(options_.Working);
    log_.Echo();
    if (!started) return false;
    layer_ = headless_.Layer();
  } else {
    RegisterConfBuiltins(&conf_.Lisp());
    if (!LdsAllocTables(engine_)) return false;
  }
  folder_ = options_.Descriptors.empty() ? WithTrailingSlash(AppSettings().DefaultComposizioni)
                                         : options_.Descriptors;
  log_.Echo();
  return true;
}

TCommandResult TConfigureSession::RunCommands(std::istream& input) {
  TCommandResult session = TCommandResult::Done;
  for (std::string line; std::getline(input, line);) {
    std::string command;
    std::string arguments = ArgumentsOf(line);
    TakeWord(command, line, false);
    if (command.empty()) continue;
    if (Run(command, arguments) == TCommandResult::Failed) session = TCommandResult::Failed;
    std::cout.flush();
    log_.Echo();
  }
  return session;
}

// The one place where a command's failure is decided besides the command's
// own answer: a rule error while it ran fails it too.
TCommandResult TConfigureSession::Run(const std::string& command, std::string& arguments) {
  const auto handler = commands_.find(command);
  if (handler == commands_.end()) {
    std::cout << "unknown command " << command << "\n";
    return TCommandResult::Failed;
  }
  // Words a command does not take are no part of what it does: nothing is done.
  if (const std::string_view usage = WrongWords(command, arguments); !usage.empty()) {
    std::cout << usage << "\n";
    return TCommandResult::Failed;
  }
  const std::uint64_t errorsBefore = conf_.Lisp().ErrorsReported();
  const TCommandResult result = handler->second(arguments);
  return conf_.Lisp().ErrorsReported() == errorsBefore ? result : TCommandResult::Failed;
}

TCommandResult TConfigureSession::Eval(std::string& arguments) {
  std::cout << "=> " << TLvCell::PrintString(conf_.EvalRule("", arguments)) << "\n";
  return TCommandResult::Done;
}

TCommandResult TConfigureSession::Load(std::string& arguments) {
  std::string name;
  TakeWord(name, arguments, false);
  const bool loaded = LdsLoad(engine_, folder_, name, LdsLanguageIndex(options_.Language));
  std::cout << (loaded ? "loaded " : "failed ") << name << "\n";
  return DoneIf(loaded);
}

}  // namespace zo::tools
