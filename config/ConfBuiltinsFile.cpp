// LV_* built-ins of files and formulas: file tests and copies, and the
// evaluation of another formula of the sets table inside the running one.

#include <filesystem>
#include <string>
#include <system_error>

#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvReader.h"

namespace zo::conf_builtins {
namespace {

using namespace conf_args;
namespace fs = std::filesystem;

// The void cell of an evaluation that failed reads as nil.
TLvCell* Plain(TLvCell* value) { return value == TLvCell::SharedVoid() ? nullptr : value; }

}  // namespace

TLvCell* CopyFile(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_CopyFile";
  CheckArgCount(kName, arguments, 2);
  return Guarded([&]() -> TLvCell* {
    Check(kName, arguments, 0, kStr);
    Check(kName, arguments, 1, kStr);
    const std::string source = Text(arguments, 0);
    const std::string destination = Text(arguments, 1);
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return nullptr;
    const bool copied = fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    return copied && !error ? TLvCell::SharedTrue() : nullptr;
  });
}

TLvCell* FileExists(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_FileExists";
  CheckArgCount(kName, arguments, 1);
  Check(kName, arguments, 0, kStr);
  const std::string path = Text(arguments, 0);
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return nullptr;
  return TLvCell::SharedTrue();
}

namespace {

// The named formula's text handed to `evaluate` with the configuration
// core; nil for a missing formula. A wrong type warns and gives nil, and so
// does anything that fails.
template <typename Evaluate>
TLvCell* WithNamedFormula(std::string_view builtin, TLvCell* arguments, Evaluate evaluate) {
  CheckArgCount(builtin, arguments, 1);
  return Guarded([&]() -> TLvCell* {
    Check(builtin, arguments, 0, kStr);
    const std::string name = Text(arguments, 0);
    const std::optional<std::string> text = ReadConfFormula(name);
    TLvLispCore* core = ConfBuiltinCore();
    if (!text || core == nullptr) return nullptr;
    return Plain(evaluate(*core, name, *text));
  });
}

}  // namespace

// Every form of the formula, evaluated as a nested entry of the core: the
// caller's temporary cells and local bindings stay as they are. Warnings of
// the formula carry its name; the caller's context comes back afterwards.
TLvCell* EF(TLvCell* arguments) {
  return WithNamedFormula("LV_EF", arguments, [](TLvLispCore& core, const std::string& name, const std::string& text) {
    const std::string callerContext = core.Context();
    core.SetContext(name);
    TLvCell* value = core.EvalText(text, false);
    core.SetContext(callerContext);
    return value;
  });
}

// The first form of the formula only, within the running evaluation.
TLvCell* EvaluateFormula(TLvCell* arguments) {
  return WithNamedFormula("LV_EvaluateFormula", arguments,
                          [](TLvLispCore& core, const std::string&, const std::string& text) -> TLvCell* {
                            std::string_view rest = text;
                            std::string form;
                            ReadFormText(rest, form);
                            if (form.empty()) return nullptr;
                            return core.EvalForms(TLvLispCore::ReadForm(core.CMM(), form));
                          });
}

}  // namespace zo::conf_builtins
