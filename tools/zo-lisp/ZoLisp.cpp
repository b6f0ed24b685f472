// zo-lisp [--context NAME] [FILE...]
//
// Evaluates each file (standard input when none is given) as one rule text on
// one interpreter core kept across files. Printed output goes to standard
// output as it is printed, warning lines to standard error; after each file
// one line "=> " and the printed form of the result follows ("<void>" for a
// void result, "<none>" when the text held no form).

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvReader.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  std::string context;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--context") {
      if (++i == argc) {
        std::cerr << "usage: zo-lisp [--context NAME] [FILE...]\n";
        return 2;
      }
      context = argv[i];
    } else {
      files.push_back(argument);
    }
  }

  zo::TLvLispCore core;
  core.SetContext(context);
  bool atLineStart = true;
  core.OnPrint = [&atLineStart](const std::string& text) {
    std::cout << text << std::flush;
    if (!text.empty()) atLineStart = text.back() == '\n';
  };
  core.SetWarningProcedure([](const std::string& line) { std::cerr << line << std::endl; });

  const auto evaluate = [&](const std::string& text) {
    const zo::TLvCell* result = core.EvalText(text, false);
    if (!atLineStart) std::cout << '\n';
    std::cout << "=> " << ResultLine(result, text) << std::endl;
    atLineStart = true;
  };

  std::string text;
  if (files.empty()) {
    if (!ReadText(std::cin, text)) {
      std::cerr << "zo-lisp: cannot read standard input\n";
      return 1;
    }
    evaluate(text);
    return 0;
  }
  for (const std::string& file : files) {
    std::ifstream input(file, std::ios::binary);
    if (!input || !ReadText(input, text)) {
      std::cerr << "zo-lisp: cannot read " << file << '\n';
      return 1;
    }
    evaluate(text);
  }
  return 0;
}
