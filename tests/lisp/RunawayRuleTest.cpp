// Rules that would never end on their own: each must stop with its error,
// reported once, whatever built-in the runaway passes through, and leave the
// core working for the next form.

#include "LispTestFixture.h"
#include "TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

namespace zo::test {
namespace {

class RunawayRuleTest : public LispTest {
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

  // A function defined twice: the first definition makes the name known,
  // so the second one's body calls itself.
  static std::string Recursive(const std::string& definition) { return definition + " " + definition; }

  std::vector<std::string> errors;
  TempFolder folder;
};

TEST_F(RunawayRuleTest, EachEndsWithItsErrorReportedOnce) {
  const std::string self = (folder.path() / "self.lsp").string();
  RuleFile("self.lsp", "(load \"" + self + "\") (load \"" + self + "\")");
  const std::string quits = RuleFile("quits.lsp", "(setq inside 1) (quit) (setq never 1)");
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      // list and listp absorb the failures of their arguments, but not these.
      {Recursive("(defun r () (list (r)))") + " (r)", "Errore di eccezione"},
      {Recursive("(defun r () (listp (r)) (listp (r)))") + " (r)", "Errore di eccezione"},
      {Recursive("(defun r () (inputbox (r) \"p\" 1 \"x\"))") + " (r)", "Errore di eccezione"},
      {Recursive("(defun r (n) (setq g n) (r (1+ n)))") + " (setq g 0) (r 0)", "Errore di eccezione"},
      {Recursive("(defun r (n) (list g (r (1+ n))))") + " (setq g 0) (r 0)", "Errore di eccezione"},
      // A file that loads itself twice.
      {"(load \"" + self + "\")", "Errore di eccezione"},
      {"(list 1 (quit) (setq never 1))", "Quit."},
      {"(setq never (listp (exit)))", "Exit."},
      {"(list (load " + quits + ") (setq never 1))", "Quit."},
  };
  for (const Case& c : cases) {
    errors.clear();
    EXPECT_EQ(Eval(c.text + " (setq after \"next form\")"), "\"next form\"") << c.text;
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.text;
    EXPECT_EQ(core.CMM().HeapLevelCount(), 1) << c.text;
    EXPECT_EQ(Global("NEVER"), nullptr) << c.text;
  }
}

// Failures that are not runaways are still absorbed where they always were.
TEST_F(RunawayRuleTest, OrdinaryFailuresInsideListAndListpStillAnswer) {
  EXPECT_EQ(Eval("(list 1 (+ 1 \"a\") 3)"), "(1 nil 3)");
  EXPECT_EQ(Eval("(listp (undefined))"), "nil");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zo::test
