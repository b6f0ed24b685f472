// Rules that would never end on their own: each must stop with its error,
// reported once, whatever built-in the runaway passes through, and leave the
// core working for the next form.

#include "LispTestFixture.h"
#include "TempFolder.h"

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zo::test {
namespace {

// A function defined twice: the first definition makes the name known, so
// the second one's body calls itself.
std::string Recursive(const std::string& definition) { return definition + " " + definition; }

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct RunawayCase {
  const char* name;
  std::string text;  // "SELF" stands for the name of a file that loads itself twice
  std::string error;
};

void PrintTo(const RunawayCase& c, std::ostream* out) { *out << c.name; }

class RunawayRuleTest : public LispTest, public ::testing::WithParamInterface<RunawayCase> {
 protected:
  RunawayRuleTest() {
    core.OnError = [this](const std::string& message, TLvCell*) { errors.push_back(message); };
  }

  // A rule string naming a file of the temporary folder holding text.
  std::string RuleFile(const std::string& name, const std::string& text) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return "\"" + path.string() + "\"";
  }

  std::vector<std::string> errors;
  TempFolder folder;
};

TEST_P(RunawayRuleTest, EndsWithItsErrorReportedOnce) {
  const std::string self = "\"" + (folder.path() / "self.lsp").string() + "\"";
  RuleFile("self.lsp", "(load " + self + ") (load " + self + ")");
  const std::string quits = RuleFile("quits.lsp", "(setq inside 1) (quit) (setq never 1)");
  std::string text = GetParam().text;
  for (const auto& [stand, file] : {std::pair{"SELF", self}, std::pair{"QUITS", quits}})
    if (const auto at = text.find(stand); at != std::string::npos) text.replace(at, std::string(stand).size(), file);

  EXPECT_EQ(Eval(text + " (setq after \"next form\")"), "\"next form\"");
  EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
  EXPECT_EQ(Global("NEVER"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RunawayRuleTest,
    ::testing::Values(
        // list and listp absorb the failures of their arguments, but not these.
        RunawayCase{"ListOfItself", Recursive("(defun r () (list (r)))") + " (r)", "Errore di eccezione"},
        RunawayCase{"ListpTwiceOfItself", Recursive("(defun r () (listp (r)) (listp (r)))") + " (r)",
                    "Errore di eccezione"},
        RunawayCase{"InputboxOfItself", Recursive("(defun r () (inputbox (r) \"p\" 1 \"x\"))") + " (r)",
                    "Errore di eccezione"},
        RunawayCase{"AssigningAGlobal", Recursive("(defun r (n) (setq g n) (r (1+ n)))") + " (setq g 0) (r 0)",
                    "Errore di eccezione"},
        RunawayCase{"ReadingAGlobal", Recursive("(defun r (n) (list g (r (1+ n))))") + " (setq g 0) (r 0)",
                    "Errore di eccezione"},
        // Each call is passed a list one longer than its caller's.
        RunawayCase{"GrowingListPassedOn", Recursive("(defun r (l) (r (cons 1 l)))") + " (r nil)",
                    "Errore di eccezione"},
        // Each call defines a function of a hundred elements anew.
        RunawayCase{"DefiningAFunctionOnEachCall",
                    Recursive("(defun r (n) (defun g (x) (list" + Repeated(" x", 100) + ")) (r (1+ n)))") + " (r 0)",
                    "Errore di eccezione"},
        // Compiled first, then repeated by the interpreter, which reports it.
        RunawayCase{"IntegerRecursion", Recursive("(defun r (n) (+ 1 (r (1+ n))))") + " (r 0)",
                    "Errore di eccezione"},
        RunawayCase{"FileLoadingItselfTwice", "(load SELF)", "Errore di eccezione"},
        RunawayCase{"QuitInsideList", "(list 1 (quit) (setq never 1))", "Quit."},
        RunawayCase{"ExitInsideListp", "(setq never (listp (exit)))", "Exit."},
        RunawayCase{"QuitInsideALoadedFile", "(list (load QUITS) (setq never 1))", "Quit."}),
    [](const ::testing::TestParamInfo<RunawayCase>& info) { return std::string(info.param.name); });

// Failures that are not runaways are still absorbed where they always were.
using RunawayRuleBoundaryTest = RunawayRuleTest;

TEST_F(RunawayRuleBoundaryTest, OrdinaryFailuresInsideListAndListpStillAnswer) {
  EXPECT_EQ(Eval("(list 1 (+ 1 \"a\") 3)"), "(1 nil 3)");
  EXPECT_EQ(Eval("(listp (undefined))"), "nil");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zo::test
