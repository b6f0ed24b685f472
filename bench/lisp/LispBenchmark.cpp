// Speed of the rule interpreter: the recursive Fibonacci function as a rule,
// next to the same function in python3 measured in the same run, a list and
// string workload (mapcar, strcat, assoc over a few thousand elements), the
// host's own use: many short formula texts over global variables, each
// evaluated as its own text, again and again; and the growth with N of
// building a list by cons, of mapcar over a quoted lambda and of nesting
// lists N deep (with the cells each leaves allocated until the next text);
// and the first evaluation of fib(25) and rules that never end on their own
// in fresh processes of the rule driver, with the peak memory of each; and
// cases that grow faster than they should, next to python3.

#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The system's own python3, Debian's optimised build: the first python3 on
// PATH may be another, slower one.
constexpr char kPython[] = "/usr/bin/python3";

// A function is known to the reader only once defined, so the recursive
// definition is read after a first one. fib over integers or reals, with a
// string constant or without, counting its calls in a global or not, calling
// strlen or not, measuring a list it makes or not, holding a local variable
// or walking a list with foreach or not, is compiled; mapping one or two
// lambdas over a list or calling eval, it is interpreted. A real with an
// integral value reads and computes as an integer, so the reals start at
// 25.5.
constexpr char kFibDefinition[] =
    "(defun fib (n) n)\n"
    "(defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))\n";

const struct {
  const char* name;
  const char* definition;
  const char* call;
  const char* python;  // defines fib; python3 calls python_call
  const char* pythonCall;
  double expected;
} kFibVariants[] = {
    {"Integers", kFibDefinition, "(fib 25)", "def fib(n): return n if n < 2 else fib(n - 1) + fib(n - 2)", "fib(25)", 75025},
    {"Reals", "(defun fib (n) n) (defun fib (n) (if (< n 2.0) n (+ (fib (- n 1.0)) (fib (- n 2.0)))))",
     "(fib 25.5)", "def fib(n): return n if n < 2.0 else fib(n - 1.0) + fib(n - 2.0)", "fib(25.5)", 135721.5},
    {"HoldingAString",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (progn \"leaf\" n) (+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)", "def fib(n):\n    if n < 2:\n        \"leaf\"\n        return n\n    return fib(n - 1) + fib(n - 2)",
     "fib(25)", 75025},
    {"AssigningAGlobal",
     "(defun fib (n) n) (defun fib (n) (setq calls (1+ calls)) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))",
     "(setq calls 0) (fib 25)",
     "calls = 0\ndef fib(n):\n    global calls\n    calls = calls + 1\n    return n if n < 2 else fib(n - 1) + fib(n - 2)",
     "fib(25)", 75025},
    {"CallingStrlen",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (+ n (strlen \"\")) (+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)", "def fib(n): return n + len(\"\") if n < 2 else fib(n - 1) + fib(n - 2)", "fib(25)", 75025},
    {"MakingAList",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (+ n (length (list n)) -1) (+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)", "def fib(n): return n + len([n]) - 1 if n < 2 else fib(n - 1) + fib(n - 2)", "fib(25)", 75025},
    {"HoldingALocal",
     "(defun fib (n / m) n) (defun fib (n / m) (if (< n 2) n (progn (setq m (fib (- n 1))) (+ m (fib (- n 2))))))",
     "(fib 25)", "def fib(n):\n    if n < 2:\n        return n\n    m = fib(n - 1)\n    return m + fib(n - 2)",
     "fib(25)", 75025},
    {"WalkingAList",
     "(defun fib (n / s) n) (defun fib (n / s) (if (< n 2) (progn (setq s 0) (foreach e (list n) (setq s (+ s e))) s) "
     "(+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)",
     "def fib(n):\n    if n < 2:\n        s = 0\n        for e in [n]:\n            s = s + e\n        return s\n"
     "    return fib(n - 1) + fib(n - 2)",
     "fib(25)", 75025},
    {"MappingALambda",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (car (mapcar '(lambda (x) x) (list n))) "
     "(+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)", "def fib(n): return list(map(lambda x: x, [n]))[0] if n < 2 else fib(n - 1) + fib(n - 2)",
     "fib(25)", 75025},
    {"MappingTwoLambdas",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (+ (car (mapcar '(lambda (x) x) (list n)))"
     " (car (mapcar '(lambda (y) (* y 0)) (list n)))) (+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)",
     "def fib(n): return list(map(lambda x: x, [n]))[0] + list(map(lambda y: y * 0, [n]))[0] if n < 2"
     " else fib(n - 1) + fib(n - 2)",
     "fib(25)", 75025},
    // eval keeps the body with the interpreter.
    {"Interpreted", "(defun fib (n) n) (defun fib (n) (eval nil) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))",
     "(fib 25)", "def fib(n): return n if n < 2 else fib(n - 1) + fib(n - 2)", "fib(25)", 75025},
};

// python3 times fib(25) itself (best of five) and prints the seconds.
double PythonFib25Seconds(std::size_t variant) {
  static double seconds[std::size(kFibVariants)] = {};
  if (seconds[variant] != 0.0) return seconds[variant];
  const std::string program = std::string(kPython) + " -c '\nimport time\n" + kFibVariants[variant].python +
                              "\nbest = None\nfor _ in range(5):\n"
                              "    start = time.perf_counter(); " +
                              kFibVariants[variant].pythonCall +
                              "; elapsed = time.perf_counter() - start\n"
                              "    best = elapsed if best is None else min(best, elapsed)\n"
                              "print(best)\n'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(program.c_str(), "r"), pclose);
  double value = 0.0;
  if (!pipe || std::fscanf(pipe.get(), "%lf", &value) != 1) return 0.0;
  return seconds[variant] = value;
}

void BM_LispFib25(benchmark::State& state) {
  const auto variant = static_cast<std::size_t>(state.range(0));
  state.SetLabel(kFibVariants[variant].name);
  zo::TLvLispCore core;
  core.EvalText(kFibVariants[variant].definition, false);
  std::chrono::duration<double> elapsed{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const zo::TLvCell* result = core.EvalText(kFibVariants[variant].call, false);
    elapsed += std::chrono::steady_clock::now() - start;
    if (zo::TLvCell::AsFloat(result) != kFibVariants[variant].expected) {
      state.SkipWithError("fib(25) gave a wrong result");
      return;
    }
  }
  const double python = PythonFib25Seconds(variant);
  if (python > 0.0 && state.iterations() > 0) {
    state.counters["python_ms"] = python * 1e3;
    state.counters["times_python"] = elapsed.count() / static_cast<double>(state.iterations()) / python;
  }
}
BENCHMARK(BM_LispFib25)->DenseRange(0, std::size(kFibVariants) - 1)->Unit(benchmark::kMillisecond);

void BM_PythonFib25(benchmark::State& state) {
  const double python = PythonFib25Seconds(0);
  if (python <= 0.0) {
    state.SkipWithError("python3 did not run");
    return;
  }
  for (auto _ : state) state.SetIterationTime(python);
}
BENCHMARK(BM_PythonFib25)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One run of the rule driver over a text, in a process of its own; SELF in
// the text stands for the quoted name of the file that holds it.
struct TDriverRun {
  bool ok = false;
  double seconds = 0.0;
  double peakMb = 0.0;  // the process's peak resident memory
};

// A file of /tmp that goes with the object.
class TScratchFile {
 public:
  TScratchFile() : descriptor_(mkstemp(path_)) {}
  ~TScratchFile() {
    if (descriptor_ >= 0) {
      close(descriptor_);
      unlink(path_);
    }
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  bool Write(const std::string& text) const {
    return descriptor_ >= 0 && write(descriptor_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  const char* Path() const { return path_; }

 private:
  char path_[32] = "/tmp/zo-lisp-bench-XXXXXX";
  int descriptor_;
};

// The driver reports its own peak, read as a last text: the peak that wait4
// reports for a spawned child counts the spawning process's memory, this
// benchmark's, which hid every driver peak below it.
constexpr char kPeakText[] =
    "(setq bench-peak-file (open \"/proc/self/status\" \"r\") bench-peak-line (read-line bench-peak-file))\n"
    "(while (and bench-peak-line (/= (substr bench-peak-line 1 6) \"VmHWM:\"))\n"
    "  (setq bench-peak-line (read-line bench-peak-file)))\n"
    "(close bench-peak-file)\n"
    "bench-peak-line\n";

// The peak in MB from the driver's output: its last line is the result of
// kPeakText, "VmHWM:" and a size in kB; 0 when it is not.
double PeakMbOfOutput(const char* path) {
  std::ifstream output(path);
  std::string line;
  std::string last;
  while (std::getline(output, line))
    if (!line.empty()) last = line;
  const std::size_t at = last.find("VmHWM:");
  return at == std::string::npos ? 0.0 : std::strtod(last.c_str() + at + 6, nullptr) / 1024.0;
}

TDriverRun RunDriver(const std::string& text) {
  TDriverRun run;
  const TScratchFile rule;
  const TScratchFile peak;
  const TScratchFile output;
  std::string content = text;
  for (std::size_t at = content.find("SELF"); at != std::string::npos; at = content.find("SELF", at))
    content.replace(at, 4, "\"" + std::string(rule.Path()) + "\"");
  if (!rule.Write(content) || !peak.Write(kPeakText)) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.Path(), O_WRONLY | O_TRUNC, 0);
  char* const argv[] = {const_cast<char*>(ZO_LISP_DRIVER), const_cast<char*>(rule.Path()),
                        const_cast<char*>(peak.Path()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, ZO_LISP_DRIVER, &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      run.peakMb = PeakMbOfOutput(output.Path());
      run.ok = run.peakMb > 0.0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The first evaluation of fib(25) in a fresh process: the time from start to
// exit and the peak memory, next to the driver's own start on an empty text.
void BM_LispFib25FreshProcess(benchmark::State& state) {
  const TDriverRun empty = RunDriver("");
  TDriverRun fib;
  for (auto _ : state) {
    fib = RunDriver(std::string(kFibDefinition) + "(fib 25)\n");
    if (!fib.ok || !empty.ok) {
      state.SkipWithError("the rule driver did not run");
      return;
    }
    state.SetIterationTime(fib.seconds);
  }
  state.counters["peak_mb"] = fib.peakMb;
  state.counters["empty_text_peak_mb"] = empty.peakMb;
  state.counters["empty_text_ms"] = empty.seconds * 1e3;
}
BENCHMARK(BM_LispFib25FreshProcess)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Rules that never end on their own, each stopped with its error: the time
// from start to exit of a fresh driver process and its peak memory.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

const struct {
  const char* name;
  std::string text;
} kRunawayRules[] = {
    {"ListOfItself", "(defun r () (list (r))) (defun r () (list (r))) (r)"},
    {"ListpTwiceOfItself", "(defun r () (listp (r)) (listp (r))) (defun r () (listp (r)) (listp (r))) (r)"},
    {"AssigningAGlobal", "(defun r (n) (setq g n) (r (1+ n))) (defun r (n) (setq g n) (r (1+ n))) (setq g 0) (r 0)"},
    {"ReadingAGlobal", "(defun r (n) (list g (r (1+ n)))) (defun r (n) (list g (r (1+ n)))) (setq g 0) (r 0)"},
    {"IntegerRecursion", "(defun r (n) (+ 1 (r (1+ n)))) (defun r (n) (+ 1 (r (1+ n)))) (r 0)"},
    {"FileLoadingItselfTwice", "(load SELF) (load SELF)"},
    {"GrowingListPassedOn", "(defun r (l) (r (cons 1 l))) (defun r (l) (r (cons 1 l))) (r nil)"},
    {"MappingTwoLambdas",
     Repeated("(defun r (n) (+ (car (mapcar '(lambda (x) x) (list n))) (car (mapcar '(lambda (y) (* y 0)) (list n)))"
              " (r (1+ n)))) ",
              2) +
         "(r 0)"},
    {"DefiningAFunctionOfAThousandElementsOnEachCall",
     Repeated("(defun r (n) (defun g (x) (list" + Repeated(" x", 1000) + ")) (r (1+ n))) ", 2) + "(r 0)"},
};

void BM_LispRunawayRule(benchmark::State& state) {
  const auto& rule = kRunawayRules[state.range(0)];
  state.SetLabel(rule.name);
  TDriverRun run;
  for (auto _ : state) {
    run = RunDriver(rule.text);
    if (!run.ok) {
      state.SkipWithError("the rule driver did not run");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_mb"] = run.peakMb;
}
BENCHMARK(BM_LispRunawayRule)
    ->DenseRange(0, std::size(kRunawayRules) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

std::string NumberList(int count) {
  std::string text = "(setq nums '(";
  for (int i = 0; i < count; ++i) text += std::to_string(i) + " ";
  return text + "))\n";
}

void BM_LispListsAndStrings(benchmark::State& state) {
  zo::TLvLispCore core;
  core.EvalText(
      "(defun make-entry (i) (list i (strcat \"item-\" i \"-\" (* i 0.5))))\n"
      "(defun lookup (k) (assoc k table))\n"
      "(defun label (entry) (strcat (car entry) \":\" (car (cdr entry))))\n" +
          NumberList(static_cast<int>(state.range(0))),
      false);
  const std::string workload =
      "(setq table (mapcar 'make-entry nums))\n"
      "(setq found (mapcar 'lookup nums))\n"
      "(mapcar 'label found)\n";
  for (auto _ : state) {
    const zo::TLvCell* result = core.EvalText(workload, false);
    if (zo::ListLength(result) != state.range(0)) {
      state.SkipWithError("the workload gave a wrong result");
      return;
    }
  }
}
BENCHMARK(BM_LispListsAndStrings)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LispRuleFormulas(benchmark::State& state) {
  zo::TLvLispCore core;
  std::string globals;
  for (int i = 0; i < 200; ++i) globals += "(setq v" + std::to_string(i) + " " + std::to_string(i) + ")";
  core.EvalText(globals, false);
  std::vector<std::string> formulas;
  for (int i = 0; i < 100; ++i) {
    const std::string a = "v" + std::to_string(i);
    const std::string b = "v" + std::to_string(199 - i);
    formulas.push_back("(if (and (> " + a + " 10) (< " + b + " 150)) (strcat \"K\" (itoa " + a + ")) (list " + a +
                       " " + b + "))");
  }
  for (auto _ : state) {
    for (const std::string& formula : formulas) benchmark::DoNotOptimize(core.EvalText(formula, false));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_LispRuleFormulas)->Unit(benchmark::kMicrosecond);

// The cells an evaluation leaves allocated until the next text starts: its
// temporaries, the globals' level and the cells freed meanwhile; and the
// megabytes they take.
void CountKeptCells(benchmark::State& state, zo::TLvLispCore& core) {
  zo::TLvCellMemoryManager& cmm = core.CMM();
  const auto cells =
      static_cast<double>(cmm.TempPool().Count() + cmm.HeapLevel(0).Count() + cmm.PendingReleaseCount());
  state.counters["cells_kept"] = cells;
  state.counters["cell_mb"] = cells * sizeof(zo::TLvCell) / 1e6;
}

// Runs a text that must give a list of n elements, again and again.
void RunListText(benchmark::State& state, zo::TLvLispCore& core, const std::string& text) {
  for (auto _ : state) {
    const zo::TLvCell* result = core.EvalText(text, false);
    if (zo::ListLength(result) != state.range(0)) {
      state.SkipWithError("the text gave a wrong result");
      return;
    }
  }
  CountKeptCells(state, core);
  state.SetComplexityN(state.range(0));
}

// (cons 1 big) takes big as it is and the new value shares it, so each pass
// costs the same whatever the length so far.
void BM_LispConsLoop(benchmark::State& state) {
  zo::TLvLispCore core;
  RunListText(state, core,
              "(setq big nil) (repeat " + std::to_string(state.range(0)) + " (setq big (cons 1 big))) big");
}
BENCHMARK(BM_LispConsLoop)->RangeMultiplier(8)->Range(128, 131072)->Complexity()->Unit(benchmark::kMillisecond);

// The same growth from inside a function and a foreach, which hand the
// global's list back as it is.
void BM_LispFunctionConsLoop(benchmark::State& state) {
  zo::TLvLispCore core;
  core.EvalText("(defun push1 () (setq big (cons 1 big)))", false);
  RunListText(state, core, "(setq big nil) (repeat " + std::to_string(state.range(0)) + " (push1)) big");
}
BENCHMARK(BM_LispFunctionConsLoop)->RangeMultiplier(8)->Range(128, 131072)->Complexity()->Unit(benchmark::kMillisecond);

void BM_LispForeachConsLoop(benchmark::State& state) {
  zo::TLvLispCore core;
  RunListText(state, core,
              "(setq big nil) (repeat " + std::to_string(state.range(0) / 2) +
                  " (foreach e '(1 2) (setq big (cons e big)))) big");
}
BENCHMARK(BM_LispForeachConsLoop)->RangeMultiplier(8)->Range(128, 131072)->Complexity()->Unit(benchmark::kMillisecond);

// The lambda form is defined once, and again only when the functions change.
void BM_LispMapcarLambda(benchmark::State& state) {
  zo::TLvLispCore core;
  core.EvalText(NumberList(static_cast<int>(state.range(0))), false);
  RunListText(state, core, "(mapcar '(lambda (x) (1+ x)) nums)");
}
BENCHMARK(BM_LispMapcarLambda)->RangeMultiplier(4)->Range(2048, 131072)->Complexity()->Unit(benchmark::kMillisecond);

// A variable bound nowhere, read at each pass next to globals whose lists
// hold a symbol of its name: the globals' level, which has no variable of
// the name, costs no scan of its cells.
void BM_LispUnboundNameAmongGlobalsBearingIt(benchmark::State& state) {
  zo::TLvLispCore core;
  std::string globals;
  for (std::int64_t i = 0; i < state.range(0); ++i)
    globals += "(setq g" + std::to_string(i) + " '(probe " + std::to_string(i) + "))";
  core.EvalText(globals, false);
  for (auto _ : state) {
    const zo::TLvCell* count = core.EvalText("(setq n 0) (repeat 1000 (if probe (setq n (1+ n)))) n", false);
    if (count == nullptr || count->IntValue() != 0) {
      state.SkipWithError("a variable bound nowhere had a value");
      return;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LispUnboundNameAmongGlobalsBearingIt)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A text that defines n functions of new names in a fresh core: the reader
// looks each name up first, which costs no scan of the functions defined
// before it.
void BM_LispManyFunctionsDefined(benchmark::State& state) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i)
    text += "(defun n" + std::to_string(i) + " (x) (+ x " + std::to_string(i) + "))";
  text += " (n1 1)";
  for (auto _ : state) {
    state.PauseTiming();
    auto core = std::make_unique<zo::TLvLispCore>();
    state.ResumeTiming();
    const zo::TLvCell* result = core->EvalText(text, false);
    if (result == nullptr || result->IntValue() != 2) {
      state.SkipWithError("the functions defined gave a wrong result");
      return;
    }
    state.PauseTiming();
    core.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LispManyFunctionsDefined)->RangeMultiplier(4)->Range(256, 4096)->Complexity()->Unit(benchmark::kMillisecond);

// The same loop over a built-in, for comparison.
void BM_LispMapcarBuiltin(benchmark::State& state) {
  zo::TLvLispCore core;
  core.EvalText(NumberList(static_cast<int>(state.range(0))), false);
  RunListText(state, core, "(mapcar '1+ nums)");
}
BENCHMARK(BM_LispMapcarBuiltin)->RangeMultiplier(4)->Range(2048, 131072)->Complexity()->Unit(benchmark::kMillisecond);

// (list (list ... (list 1))) nested n deep: each level copies the one inside.
void BM_LispDeepNesting(benchmark::State& state) {
  zo::TLvLispCore core;
  const auto depth = static_cast<std::size_t>(state.range(0));
  std::string text = "(length (setq x ";
  for (std::size_t i = 0; i < depth; ++i) text += "(list ";
  text += "1" + std::string(depth, ')') + "))";
  for (auto _ : state) {
    const zo::TLvCell* result = core.EvalText(text, false);
    if (result == nullptr || result->IntValue() != 1) {
      state.SkipWithError("the nested lists gave a wrong result");
      return;
    }
  }
  CountKeptCells(state, core);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LispDeepNesting)->RangeMultiplier(4)->Range(250, 16000)->Complexity()->Unit(benchmark::kMillisecond);

// The same work as a rule in a fresh driver process and as a python3 script
// in the same run, at several sizes (N in each text stands for the size):
// time and peak memory of both, to show how each grows.
struct TSideBySide {
  const char* name;
  const char* rule;
  const char* python;
  std::int64_t largest;  // the largest size the side-by-side runs
};

#define RECORDS_RULE                                                                                      \
  "(setq recs nil i 0)"                                                                                   \
  " (repeat 2000 (setq recs (cons (list (cons \"code\" (strcat \"L\" (itoa i)))"                          \
  " (cons \"watt\" (* 3 (rem i 40))) (cons \"len\" (+ 500 (* 10 (rem i 17))))"                            \
  " (cons \"kind\" (if (= (rem i 3) 0) \"wall\" \"ceiling\"))) recs)) (setq i (1+ i)))"                   \
  " (setq out \"\" n 0)"                                                                                  \
  " (foreach r recs (if (and (> (cdr (assoc \"watt\" r)) 30) (= (cdr (assoc \"kind\" r)) \"wall\"))"      \
  " (setq out (strcat out (cdr (assoc \"code\" r)) \"-\" (substr (itoa (fix (/ (cdr (assoc \"len\" r)) 10.0))) 1 2)" \
  " \";\") n (1+ n))))"
#define RECORDS_PYTHON                                                                                    \
  "def rem(a, d):\n    q = a / d\n    return round((q - round(q)) * d)\n"                                 \
  "def assoc(key, record):\n    for pair in record:\n        if pair[0] == key: return pair\n"            \
  "def report():\n    recs = []\n    for i in range(2000):\n"                                              \
  "        recs.insert(0, [('code', 'L' + str(i)), ('watt', 3 * rem(i, 40)), ('len', 500 + 10 * rem(i, 17)),"  \
  " ('kind', 'wall' if rem(i, 3) == 0 else 'ceiling')])\n"                                                \
  "    out = ''\n    n = 0\n    for r in recs:\n"                                                           \
  "        if assoc('watt', r)[1] > 30 and assoc('kind', r)[1] == 'wall':\n"                                \
  "            out = out + assoc('code', r)[1] + '-' + str(int(assoc('len', r)[1] / 10.0))[0:2] + ';'\n"    \
  "            n = n + 1\n    return [n, len(out)]\n"                                                       \
  "for _ in range(N): x = report()"

const TSideBySide kSideBySide[] = {
    {"GrowingListToARecursiveCall",
     "(defun r (l n) n) (defun r (l n) (if (= n 0) (length l) (r (cons 1 l) (1- n)))) (r nil N)",
     "import sys\nsys.setrecursionlimit(100000)\n"
     "def r(l, n): return len(l) if n == 0 else r([1] + l, n - 1)\nr([], N)", 4000},
    // Both share l instead of copying it; the length is printed, not the
    // list of 2^N leaves.
    {"ConsOfAListWithItself", "(setq l '(1)) (repeat N (setq l (cons l l))) (length l)",
     "l = [1]\nfor _ in range(N): l = [l] + l\nlen(l)", 1000},
    {"TemporariesOfALoop",
     "(defun f (i) (list i (strcat \"a\" (itoa i)))) (setq i 0) (repeat N (setq x (f i)) (setq i (1+ i)))",
     "def f(i): return [i, 'a' + str(i)]\nfor i in range(N): x = f(i)", 800000},
    {"LambdaMadeInALoop", "(repeat N (setq f (lambda (x) (list x x x x x x x x x x))))",
     "for _ in range(N): f = lambda x: [x, x, x, x, x, x, x, x, x, x]", 16000},
    {"CharacterScan",
     "(setq s \"\") (repeat N (setq s (strcat s \"x\")))"
     " (setq i 1) (repeat N (substr s i 1) (strlen s) (setq i (1+ i)))",
     "s = ''\nfor _ in range(N): s = s + 'x'\nfor i in range(N): s[i:i + 1]; len(s)", 16384},
    {"StringGrownByStrcat", "(setq s \"\") (repeat N (setq s (strcat s \"x\"))) (strlen s)",
     "s = ''\nfor _ in range(N): s = s + 'x'\nlen(s)", 65536},
    {"FibOfReals",
     "(defun fib (n) n) (defun fib (n) (if (< n 2.0) n (+ (fib (- n 1.0)) (fib (- n 2.0))))) (fib N.5)",
     "def fib(n): return n if n < 2.0 else fib(n - 1.0) + fib(n - 2.0)\nfib(N.5)", 25},
    {"FibHoldingAString",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (progn \"leaf\" n) (+ (fib (- n 1)) (fib (- n 2))))) (fib N)",
     "def fib(n):\n    if n < 2:\n        \"leaf\"\n        return n\n    return fib(n - 1) + fib(n - 2)\nfib(N)", 25},
    {"FunctionOfAHundredElementsDefinedAnew",
     "(repeat N (defun g (x) (list x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x"
     " x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x"
     " x x)))",
     "for _ in range(N):\n"
     "    def g(x): return [x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x,"
     " x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x,"
     " x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x]", 100000},
    // A function that reads globals and calls no other: each call looks
    // past its own level, which stays interpreted.
    {"HelperReadingGlobals",
     "(setq rate 3 base 10) (defun price (n) (+ base (* rate n) (strlen \"x\"))) (setq i 0)"
     " (repeat N (setq x (price i) i (1+ i)))",
     "rate = 3\nbase = 10\ndef price(n): return base + rate * n + len('x')\nfor i in range(N): x = price(i)", 800000},
    // A compiled function consing onto a local it never assigned before.
    {"ConsOntoANewLocal", "(defun b (n / r) (repeat n (setq r (cons n r))) (length r)) (b N)",
     "def b(n):\n    r = []\n    for _ in range(n): r.append(n)\n    return len(r)\nb(N)", 16000},
    // N characters of a string of 2^17 taken one by one, measured each time;
    // then the same after a character beyond ASCII at its start.
    {"ScanOfALongString",
     "(setq s \"x\") (repeat 17 (setq s (strcat s s))) (setq i 1) (repeat N (substr s i 1) (strlen s) (setq i (1+ i)))",
     "s = 'x'\nfor _ in range(17): s = s + s\nfor i in range(N): s[i:i + 1]; len(s)", 100000},
    {"ScanOfALongStringBeyondAscii",
     "(setq s \"x\") (repeat 17 (setq s (strcat s s))) (setq s (strcat \"\u00e8\" s))"
     " (setq i 1) (repeat N (substr s i 1) (strlen s) (setq i (1+ i)))",
     "s = 'x'\nfor _ in range(17): s = s + s\ns = '\u00e8' + s\nfor i in range(N): s[i:i + 1]; len(s)", 100000},
    // Two quoted lambdas mapped at the leaves of a recursion, defined in turn.
    {"FibMappingTwoLambdas",
     "(defun fib (n) n) (defun fib (n) (if (< n 2) (+ (car (mapcar '(lambda (x) x) (list n)))"
     " (car (mapcar '(lambda (y) (* y 0)) (list n)))) (+ (fib (- n 1)) (fib (- n 2))))) (fib N)",
     "def fib(n): return list(map(lambda x: x, [n]))[0] + list(map(lambda y: y * 0, [n]))[0] if n < 2"
     " else fib(n - 1) + fib(n - 2)\nfib(N)", 25},
    // A list made and collected at each pass.
    {"ListCollectedEachPass", "(repeat N (setq r (list 1 2)) (gc))",
     "import gc\nfor _ in range(N):\n    r = [1, 2]\n    gc.collect(0)", 100000},
    // A recursion that hands back the list it builds on its callee's:
    // python3's list of pairs, which shares the tail as the rule's does.
    {"ListHandedBackByARecursion",
     "(defun deep (n) n) (defun deep (n) (if (> n 0) (cons n (deep (1- n))) nil)) (length (deep N))",
     "import sys\nsys.setrecursionlimit(100000)\n"
     "def deep(n): return (n, deep(n - 1)) if n > 0 else None\n"
     "l = deep(N)\nk = 0\nwhile l: k, l = k + 1, l[1]",
     8000},
    // A compiled function scanning the string it is given.
    {"ScanOfAParameter",
     "(setq s \"x\") (repeat 17 (setq s (strcat s s)))"
     " (defun scan (s n / i) (setq i 1) (repeat n (substr s i 1) (setq i (1+ i))) i) (scan s N)",
     "s = 'x'\nfor _ in range(17): s = s + s\ndef scan(s, n):\n    for i in range(n): s[i:i + 1]\nscan(s, N)",
     131072},
    // A list made and collected at each pass, after a list made before the
    // loop, inside a foreach and inside a function.
    {"ListCollectedAfterAnother", "(setq q (list 1 2)) (repeat N (setq r (list 1 2)) (gc))",
     "import gc\nq = [1, 2]\nfor _ in range(N):\n    r = [1, 2]\n    gc.collect(0)", 200000},
    {"ListCollectedInAForeach", "(setq l (list 1 2 3)) (repeat N (foreach x l (setq m (list x 2 3)) (gc)))",
     "import gc\nl = [1, 2, 3]\nfor _ in range(N):\n    for x in l:\n        m = [x, 2, 3]\n        gc.collect(0)",
     200000},
    {"ListCollectedInAFunction", "(defun lp (k) (repeat k (setq r (list 1 2)) (gc))) (lp N) (lp N) (lp N)",
     "import gc\ndef lp(k):\n    global r\n    for _ in range(k):\n        r = [1, 2]\n        gc.collect(0)\n"
     "lp(N)\nlp(N)\nlp(N)",
     100000},
    // A compiled function growing a string of its own.
    {"StringGrownByStrcatInAFunction",
     "(defun g (n / s) (setq s \"\") (repeat n (setq s (strcat s \"x\"))) (strlen s)) (g N)",
     "def g(n):\n    s = ''\n    for _ in range(n): s = s + 'x'\n    return len(s)\ng(N)", 65536},
    // The same next to two thousand globals, which a collection need not walk.
    {"ListCollectedAmongManyGlobals",
     "(setq i 0) (repeat 2000 (set (read (strcat \"g\" (itoa i))) (list i i)) (setq i (1+ i)))"
     " (repeat N (setq r (list 1 2)) (gc))",
     "import gc\nfor i in range(2000): globals()['g%d' % i] = [i, i]\nfor _ in range(N):\n    r = [1, 2]\n"
     "    gc.collect(0)",
     100000},
    // Rules as the catalogue writes them: records as association lists of
    // four fields built with strcat and itoa, filtered by assoc lookups and
    // comparisons, codes built with itoa, fix and substr and joined with
    // strcat; N runs, at the top level and as a compiled function. python3
    // is written the same way, rem rounding its quotient as the rule's does.
    {"RecordsFilteredAtTopLevel", "(repeat N " RECORDS_RULE ")", RECORDS_PYTHON, 100},
    {"RecordsFilteredInAFunction",
     "(defun report (/ recs i out n) " RECORDS_RULE " (list n (strlen out))) (repeat N (setq x (report)))",
     RECORDS_PYTHON, 100},
    // A function left to the interpreter (it maps a lambda) growing a string
    // by a form piece: the text as read must not be saved again at each pass.
    {"StringGrownByAFormInAnInterpretedFunction",
     "(defun g (n / s) (mapcar '(lambda (x) x) nil) (setq s \"\") (repeat n (setq s (strcat s (itoa 1))))"
     " (strlen s)) (g N)",
     "def g(n):\n    s = ''\n    for _ in range(n): s = s + str(1)\n    return len(s)\ng(N)", 200000},
};

std::string WithSize(std::string text, std::int64_t size) {
  for (std::size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at)) {
    // Only a lone N: a capital inside a word (NIL, strings) stays.
    const bool word = (at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) ||
                      (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])));
    if (word) {
      ++at;
      continue;
    }
    text.replace(at, 1, std::to_string(size));
  }
  return text;
}

// python3 runs the script and prints its own seconds and peak memory (its
// VmHWM, for the reason the driver reports its own).
bool RunPython(const std::string& script, double& seconds, double& peakMb) {
  const std::string program = "import time\nstart = time.perf_counter()\n" + script +
                              "\nelapsed = time.perf_counter() - start\n"
                              "peak = [l for l in open('/proc/self/status') if l.startswith('VmHWM:')][0]\n"
                              "print(elapsed, int(peak.split()[1]) / 1024.0)\n";
  const TScratchFile file;
  if (!file.Write(program)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((std::string(kPython) + " " + file.Path()).c_str(), "r"), pclose);
  return pipe && std::fscanf(pipe.get(), "%lf %lf", &seconds, &peakMb) == 2;
}

void BM_LispNextToPython(benchmark::State& state) {
  const TSideBySide& side = kSideBySide[state.range(0)];
  state.SetLabel(side.name);
  TDriverRun run;
  for (auto _ : state) {
    run = RunDriver(WithSize(side.rule, state.range(1)));
    if (!run.ok) {
      state.SkipWithError("the rule driver did not run");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_mb"] = run.peakMb;
  double seconds = 0.0;
  double peakMb = 0.0;
  if (RunPython(WithSize(side.python, state.range(1)), seconds, peakMb)) {
    state.counters["python_ms"] = seconds * 1e3;
    state.counters["python_peak_mb"] = peakMb;
  }
}
BENCHMARK(BM_LispNextToPython)
    ->ArgsProduct({{0}, {1000, 2000, 4000}})
    ->ArgsProduct({{1}, {12, 16, 20, 1000}})
    ->ArgsProduct({{2}, {20000, 200000, 800000}})
    ->ArgsProduct({{3}, {1000, 4000, 8000, 16000}})
    ->ArgsProduct({{4}, {4096, 16384}})
    ->ArgsProduct({{5}, {4096, 16384, 65536}})
    ->ArgsProduct({{6, 7}, {20, 25}})
    ->ArgsProduct({{8}, {1000, 10000, 100000}})
    ->ArgsProduct({{9}, {20000, 200000, 800000}})
    ->ArgsProduct({{10}, {1000, 4000, 16000}})
    ->ArgsProduct({{11, 12}, {10000, 100000}})
    ->ArgsProduct({{13}, {20, 25}})
    ->ArgsProduct({{14}, {10000, 100000}})
    ->ArgsProduct({{15}, {1000, 4000, 8000}})
    ->ArgsProduct({{16}, {16384, 131072}})
    ->ArgsProduct({{17, 18}, {50000, 200000}})
    ->ArgsProduct({{19}, {25000, 100000}})
    ->ArgsProduct({{20}, {4096, 16384, 65536}})
    ->ArgsProduct({{21}, {25000, 100000}})
    ->ArgsProduct({{22, 23}, {10, 100}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Every case of the side-by-side list at its largest size, run in this
// process, without the driver's start, next to python3's own time for the
// same work.
void BM_LispInProcessNextToPython(benchmark::State& state) {
  const TSideBySide& side = kSideBySide[state.range(0)];
  state.SetLabel(side.name);
  const std::string rule = WithSize(side.rule, side.largest);
  std::chrono::duration<double> elapsed{0};
  for (auto _ : state) {
    zo::TLvLispCore core;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(core.EvalText(rule, false));
    elapsed += std::chrono::steady_clock::now() - start;
  }
  double seconds = 0.0;
  double peakMb = 0.0;
  if (RunPython(WithSize(side.python, side.largest), seconds, peakMb) && seconds > 0.0) {
    state.counters["python_ms"] = seconds * 1e3;
    state.counters["times_python"] = elapsed.count() / static_cast<double>(state.iterations()) / seconds;
  }
}
BENCHMARK(BM_LispInProcessNextToPython)
    ->DenseRange(0, std::size(kSideBySide) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
