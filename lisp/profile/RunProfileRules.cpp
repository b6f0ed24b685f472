// zo-lisp-profile-rules [--catalogue FAMILY.sql HOSTS.lsp] FILE...
// Evaluates each rule file in a fresh interpreter, for the profile that
// guides the optimised build of the interpreter; with a catalogue, first the
// family's formulas as the configurator evaluates them, one text at a time,
// for every setting and slot that HOSTS.lsp lists, with its stand-ins for
// the host's functions. A warning fails the run: a sample that stops early
// profiles less than it shows. Files are named as given: run from their
// folder, the counts do not depend on where the checkout is.

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"

#include <alloca.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct TFormula {
  std::string name;
  std::string text;
};

bool ReadFile(const char* path, std::string& text) {
  std::ifstream input(path, std::ios::binary);
  std::ostringstream content;
  content << input.rdbuf();
  text = content.str();
  return static_cast<bool>(input);
}

// The SQL string literal at `at` (a quote doubled inside it), `at` moved past it.
bool ReadQuoted(std::string_view sql, std::size_t& at, std::string& text) {
  at = sql.find('\'', at);
  if (at == std::string_view::npos) return false;
  text.clear();
  for (++at; at < sql.size(); ++at) {
    if (sql[at] != '\'') {
      text += sql[at];
    } else if (at + 1 < sql.size() && sql[at + 1] == '\'') {
      text += '\'';
      ++at;
    } else {
      ++at;
      return true;
    }
  }
  return false;
}

// The rows ('*', 'LV_FORMULA', name, '', '', text, '') of the family's data.
std::vector<TFormula> CatalogueFormulas(std::string_view sql) {
  constexpr std::string_view kKind = "'LV_FORMULA', ";
  std::vector<TFormula> formulas;
  for (std::size_t at = sql.find(kKind); at != std::string_view::npos; at = sql.find(kKind, at)) {
    at += kKind.size();
    std::string fields[4];
    for (std::string& field : fields)
      if (!ReadQuoted(sql, at, field)) return formulas;
    formulas.push_back({fields[0], fields[3]});
  }
  return formulas;
}

class TProfileRun {
 public:
  int Warnings() const { return warnings_; }

  void RunFile(const std::string& name, const std::string& text) {
    zo::TLvLispCore core;
    Watch(core, name);
    core.EvalText(text, false);
  }

  // The initialisation formula first, then every other formula in each
  // setting and slot that the stand-ins' (catalogue-setting i) and
  // (catalogue-slot k) make, their counts given by catalogue-settings and
  // catalogue-slots.
  void RunCatalogue(const std::string& name, const std::vector<TFormula>& formulas, const std::string& hosts) {
    zo::TLvLispCore core;
    Watch(core, name);
    core.EvalText(hosts, false);
    for (const TFormula& formula : formulas)
      if (formula.name == "ZO_INIT") core.EvalText(formula.text, false);
    const int settings = zo::TLvCell::AsInteger(core.EvalText("(length catalogue-settings)", false));
    const int slots = zo::TLvCell::AsInteger(core.EvalText("catalogue-slots", false));
    for (int setting = 0; setting < settings; ++setting) {
      core.EvalText("(catalogue-setting " + std::to_string(setting) + ")", false);
      for (int slot = 1; slot <= slots; ++slot) {
        core.EvalText("(catalogue-slot " + std::to_string(slot) + ")", false);
        for (const TFormula& formula : formulas)
          if (formula.name != "ZO_INIT") core.EvalText(formula.text, false);
      }
    }
  }

 private:
  void Watch(zo::TLvLispCore& core, const std::string& name) {
    core.SetContext(name);
    core.SetWarningProcedure([this, name](const std::string& line) {
      std::cerr << name << ": " << line << '\n';
      ++warnings_;
    });
  }

  int warnings_ = 0;
};

[[gnu::noinline]] int Run(int argc, char** argv) {
  TProfileRun run;
  int first = 1;
  std::string text;
  if (argc > 3 && std::string_view(argv[1]) == "--catalogue") {
    std::string hosts;
    if (!ReadFile(argv[2], text) || !ReadFile(argv[3], hosts)) {
      std::cerr << "zo-lisp-profile-rules: cannot read " << argv[2] << " or " << argv[3] << '\n';
      return 1;
    }
    const std::vector<TFormula> formulas = CatalogueFormulas(text);
    if (formulas.empty()) {
      std::cerr << "zo-lisp-profile-rules: no formulas in " << argv[2] << '\n';
      return 1;
    }
    run.RunCatalogue(argv[2], formulas, hosts);
    first = 4;
  }
  for (int i = first; i < argc; ++i) {
    if (!ReadFile(argv[i], text)) {
      std::cerr << "zo-lisp-profile-rules: cannot read " << argv[i] << '\n';
      return 1;
    }
    run.RunFile(argv[i], text);
  }
  return run.Warnings() == 0 ? 0 : 1;
}

}  // namespace

// Addresses on the stack enter the counts (the alignments the compiler
// profiles), and where the stack begins depends on the environment, the
// program's path and the system's randomisation: the run takes place at one
// offset modulo 64 KiB, whatever lies above it.
int main(int argc, char** argv) {
  constexpr std::uintptr_t kSpan = 64 * 1024;
  char here = 0;
  const std::size_t shift = reinterpret_cast<std::uintptr_t>(&here) % kSpan;
  volatile char* padding = static_cast<char*>(alloca(shift + 1));
  padding[0] = here;
  return Run(argc, argv);
}
