// Seeded random programs of the shapes rules take: loops within loops
// (repeat, while, foreach), variables bound anew to lists, to nil and to
// lists consed onto another variable's list, aliases, (gc) in a pass,
// lambdas mapped over lists, recursion and strings grown with strcat. Each
// program runs at the top level, in a function the compiler takes and in
// its twin kept with the interpreter: the three answers must agree, and
// under the sanitizers no program may read a cell after it is gone.

#include "LispTestFixture.h"

#include <random>
#include <string>

namespace zo::test {
namespace {

class TProgramGenerator {
 public:
  explicit TProgramGenerator(unsigned seed) : random_(seed) {}

  // A body of statements that leaves every variable read by the last form.
  std::string Body() {
    counters_ = 0;
    std::string body = "(setq m (list 1 2) y nil z (list 7) n 0 s \"\")";
    const int statements = Pick(2, 5);
    for (int i = 0; i < statements; ++i) body += " " + Statement(0);
    return body + " (list m y z n s)";
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string ListVariable() {
    static constexpr const char* kLists[] = {"m", "y", "z"};
    return kLists[Pick(0, 2)];
  }
  std::string Number() { return std::to_string(Pick(0, 9)); }
  // A form whose value is a list of numbers, or nil. append and mapcar
  // take no nil.
  std::string ListForm() {
    switch (Pick(0, 6)) {
      case 0:
        return "(list " + Number() + " " + Number() + ")";
      case 1:
        return "(list " + Number() + " " + Number() + " " + Number() + ")";
      case 2:
        return "(cons " + Number() + " " + ListVariable() + ")";
      case 3:
        return ListVariable();
      case 4: {
        const std::string list = ListVariable();
        return "(if " + list + " (append " + list + " (list " + Number() + ")) (list 0))";
      }
      case 5: {
        // mapcar maps nil as a list of one nil.
        const std::string list = ListVariable();
        return "(if " + list + " (mapcar '(lambda (x) (+ x " + Number() + ")) " + list + ") (list 0))";
      }
      default:
        return "(down " + std::to_string(Pick(0, 3)) + ")";
    }
  }
  std::string Statements(int depth) {
    std::string statements = Statement(depth + 1);
    for (int more = Pick(0, 2); more > 0; --more) statements += " " + Statement(depth + 1);
    return statements;
  }
  std::string Statement(int depth) {
    const int kinds = depth < 2 ? 12 : 8;
    switch (Pick(0, kinds - 1)) {
      case 0:
      case 1:
        return "(setq " + ListVariable() + " " + ListForm() + ")";
      case 2:
        return "(setq " + ListVariable() + " nil)";
      case 3:
        return "(gc)";
      case 4:
        return "(setq n (+ n (length " + ListVariable() + ")))";
      case 5:
        return "(setq s (strcat s (itoa (length " + ListVariable() + "))))";
      case 6: {
        const std::string list = ListVariable();
        return "(if " + list + " (setq n (+ n (car " + list + "))))";
      }
      case 7:
        return "(setq " + ListVariable() + " (cons (length " + ListVariable() + ") " + ListVariable() + "))";
      case 8:
        return "(repeat " + std::to_string(Pick(1, 3)) + " " + Statements(depth) + ")";
      case 9:
        return "(foreach e " + ListVariable() + " (setq n (+ n (if e e 0))) " + Statements(depth) + ")";
      case 10: {
        const std::string counter = "i" + std::to_string(counters_++);
        return "(setq " + counter + " 0) (while (< " + counter + " " + std::to_string(Pick(1, 3)) + ") (setq " +
               counter + " (1+ " + counter + ")) " + Statements(depth) + ")";
      }
      default:
        return "(setq " + ListVariable() + " (keep " + ListVariable() + "))";
    }
  }

  std::mt19937 random_;
  int counters_ = 0;
};

// down counts down to 1 by recursion; keep rebinds its parameter before it
// hands it back.
constexpr const char* kHelpers =
    "(defun down (k) (if (> k 0) (cons k (down (1- k))) nil))"
    " (defun keep (l / c) (setq c l) (setq l (list 0)) (gc) c)";

class RandomProgramTest : public LispTest {
 protected:
  RandomProgramTest() {
    // Read twice: a recursive body finds its own function once it exists.
    core.EvalText(kHelpers, false);
    core.EvalText(kHelpers, false);
  }

  void DefineTwice(const std::string& definitions) {
    core.EvalText(definitions, false);
    core.EvalText(definitions, false);
  }
};

TEST_F(RandomProgramTest, CompiledInterpretedAndTopLevelAnswerAlike) {
  constexpr unsigned kSeed = 97;
  constexpr int kPrograms = 1200;
  TProgramGenerator generator(kSeed);
  for (int program = 0; program < kPrograms; ++program) {
    const std::string body = generator.Body();
    DefineTwice("(defun compiled () " + body + ") (defun interpreted () (eval nil) " + body + ")");
    const std::string atTop = Eval(body);
    const std::string compiled = Eval("(compiled)");
    const std::string interpreted = Eval("(interpreted)");
    ASSERT_TRUE(warnings.empty()) << "program " << program << ": " << body << "\n" << LastWarning();
    ASSERT_EQ(compiled, atTop) << "program " << program << ": " << body;
    ASSERT_EQ(interpreted, atTop) << "program " << program << ": " << body;
  }
}

}  // namespace
}  // namespace zo::test
