// zo-lisp-profile-rules FILE...
// Evaluates each rule file in a fresh interpreter, for the profile that
// guides the optimised build of the interpreter. A warning fails the run: a
// sample that stops early profiles less than it shows.

#include "lisp/LvLispCore.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  int warnings = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream input(argv[i], std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    if (!input) {
      std::cerr << "zo-lisp-profile-rules: cannot read " << argv[i] << '\n';
      return 1;
    }
    zo::TLvLispCore core;
    core.SetContext(argv[i]);
    core.SetWarningProcedure([&warnings](const std::string& line) {
      std::cerr << line << '\n';
      ++warnings;
    });
    core.EvalText(text.str(), false);
  }
  return warnings == 0 ? 0 : 1;
}
