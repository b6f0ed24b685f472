// zo-lisp [--context NAME] [--answer ANSWER]... [FILE...]
//
// Evaluates each file (standard input when none is given) as one rule text on
// one interpreter core kept across files. Printed output goes to standard
// output as it is printed, its line-end marker (backslash and "n") shown as
// a line break; warning lines go to standard error. After each file one line
// "=> " and the printed form of the result follows ("<void>" for a void
// result, "<none>" when the text held no form).
//
// Dialogs of rules answer from the --answer options, one answer per message
// box or input dialog in order: ok, cancel, abort, retry, ignore, yes, no or
// 1 to 7 for a button, ok:TEXT to confirm an input dialog with TEXT. Without
// an answer left, a message box answers its default button and an input
// dialog is cancelled. Each dialog is described on standard error.
//
// The debugger pause that DebugStart requests begins after the text that
// requested it. The files that follow are evaluated inside the pause; it
// ends with DebugStop, or when the input is exhausted.

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvMessageLoop.h"
#include "lisp/LvReader.h"
#include "lisp/LvScriptedDialogs.h"

#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr const char* kUsage = "usage: zo-lisp [--context NAME] [--answer ANSWER]... [FILE...]\n";

bool HasForm(std::string_view text) {
  std::string token;
  return zo::NextToken(text, token);
}

std::string ResultLine(const zo::TLvCell* result, std::string_view text) {
  if (result == nullptr) return HasForm(text) ? "nil" : "<none>";
  if (result->IsType(zo::TLvTag::Void)) return "<void>";
  return zo::TLvCell::PrintString(result);
}

bool ReadText(std::istream& input, std::string& text) {
  std::ostringstream buffer;
  buffer << input.rdbuf();
  text = buffer.str();
  return !input.bad();
}

// The printer's line-end marker becomes a line break on the terminal.
std::string WithLineBreaks(std::string text) {
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

// Messages posted by the interpreter run after each text. When the debugger
// pause waits for a message and none is pending, the driver does what a user
// would: it evaluates the next input, or ends the pause when none is left.
class TDriverLoop : public zo::TLvMessageLoop {
 public:
  explicit TDriverLoop(std::function<void()> whenIdle) : whenIdle_(std::move(whenIdle)) {}

  void Post(std::function<void()> message) override { pending_.push_back(std::move(message)); }

  void ProcessMessages() override {
    if (pending_.empty()) {
      whenIdle_();
      return;
    }
    RunPending();
  }

  void RunPending() {
    while (!pending_.empty()) {
      std::function<void()> message = std::move(pending_.front());
      pending_.pop_front();
      message();
    }
  }

 private:
  std::function<void()> whenIdle_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string context;
  std::vector<std::string> files;
  zo::TLvScriptedDialogs dialogs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--context" || argument == "--answer") {
      if (++i == argc) {
        std::cerr << kUsage;
        return 2;
      }
      if (argument == "--context") {
        context = argv[i];
        continue;
      }
      try {
        dialogs.AddAnswer(argv[i]);
      } catch (const std::invalid_argument& error) {
        std::cerr << "zo-lisp: " << error.what() << '\n' << kUsage;
        return 2;
      }
    } else {
      files.push_back(argument);
    }
  }

  std::deque<std::string> texts;
  if (files.empty()) {
    if (!ReadText(std::cin, texts.emplace_back())) {
      std::cerr << "zo-lisp: cannot read standard input\n";
      return 1;
    }
  }
  for (const std::string& file : files) {
    std::ifstream input(file, std::ios::binary);
    if (!input || !ReadText(input, texts.emplace_back())) {
      std::cerr << "zo-lisp: cannot read " << file << '\n';
      return 1;
    }
  }

  zo::TLvLispCore core;
  core.SetContext(context);
  bool atLineStart = true;
  core.OnPrint = [&atLineStart](const std::string& text) {
    const std::string shown = WithLineBreaks(text);
    std::cout << shown << std::flush;
    if (!shown.empty()) atLineStart = shown.back() == '\n';
  };
  core.SetWarningProcedure([](const std::string& line) { std::cerr << line << std::endl; });
  dialogs.OnShown = [](const std::string& line) { std::cerr << "zo-lisp: " << line << std::endl; };
  core.SetDialogs(&dialogs);
  core.OnDebug = [](zo::TLvDebugState state) {
    std::cerr << (state == zo::TLvDebugState::dsDebugStarted ? "zo-lisp: debugging started"
                                                              : "zo-lisp: debugging stopped")
              << std::endl;
  };

  const auto evaluateNext = [&] {
    const std::string text = std::move(texts.front());
    texts.pop_front();
    const zo::TLvCell* result = core.EvalText(text, false);
    if (!atLineStart) std::cout << '\n';
    std::cout << "=> " << ResultLine(result, text) << std::endl;
    atLineStart = true;
  };
  TDriverLoop loop([&] {
    if (texts.empty()) {
      core.PostDebugMessage(zo::kDebugStopMessage);
    } else {
      evaluateNext();
    }
  });
  core.SetMessageLoop(&loop);

  while (!texts.empty()) {
    evaluateNext();
    loop.RunPending();
  }
  return 0;
}
