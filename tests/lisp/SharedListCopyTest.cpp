// Copies of lists whose elements share lists: reversed, appended, mapped,
// substituted, handed back by calls at several levels and kept in
// variables, they answer as a model of the values says, whatever the copies
// share among themselves, and rebinding a variable never reaches a copy.

#include "tests/lisp/LispTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zo::test {
namespace {

// A value of the model: a number, or a list of values (nil when empty).
struct TModelNode {
  std::optional<int> number;
  std::vector<std::shared_ptr<const TModelNode>> items;
};
using TModelValue = std::shared_ptr<const TModelNode>;

TModelValue ModelNumber(int number) { return std::make_shared<const TModelNode>(TModelNode{number, {}}); }
TModelValue ModelList(std::vector<TModelValue> items) {
  return std::make_shared<const TModelNode>(TModelNode{std::nullopt, std::move(items)});
}

std::string ModelPrint(const TModelValue& value) {
  if (value->number) return std::to_string(*value->number);
  if (value->items.empty()) return "nil";
  std::string text = "(";
  for (const TModelValue& item : value->items) text += (text.size() > 1 ? " " : "") + ModelPrint(item);
  return text + ")";
}

bool ModelEqual(const TModelValue& a, const TModelValue& b) { return ModelPrint(a) == ModelPrint(b); }

std::size_t ModelSize(const TModelValue& value) {
  std::size_t size = 1;
  for (const TModelValue& item : value->items) size += ModelSize(item);
  return size;
}

// An interpreted identity two calls deep, a compiled one, and an interpreted
// function that hands back a list built in its own level on its argument.
constexpr const char* kHelpers =
    "(defun relay (y) (eval nil) y)"
    " (defun pass (x) (eval nil) (relay x))"
    " (defun same (e) e)"
    " (defun twice (x / p) (eval nil) (setq p (list x x)) (reverse p))";

constexpr std::array<const char*, 4> kVariables = {"a", "b", "c", "d"};

// Random statements over the variables, each applied to the model as the
// rule text should apply it.
class TSharingProgram {
 public:
  explicit TSharingProgram(unsigned seed) : random_(seed) {
    for (const char* name : kVariables) model_[name] = ModelList({ModelNumber(0)});
  }

  std::string Statement() {
    const std::string v = Variable();
    const std::string w = Variable();
    const TModelValue& source = model_[w];
    // A value grown past a few thousand cells starts again small.
    if (ModelSize(source) > 3000 || ModelSize(model_[v]) > 3000) {
      model_[v] = ModelList({ModelNumber(1)});
      return "(setq " + v + " (list 1))";
    }
    std::vector<TModelValue> items = source->items;
    switch (random_() % 12) {
      case 0: {
        // A new list of numbers and of the variables' lists, shared.
        std::string text = "(setq " + v + " (list";
        std::vector<TModelValue> made;
        for (int count = 1 + static_cast<int>(random_() % 4); count > 0; --count) {
          if (random_() % 2 == 0) {
            const int number = static_cast<int>(random_() % 100);
            text += " " + std::to_string(number);
            made.push_back(ModelNumber(number));
          } else {
            const std::string part = Variable();
            text += " " + part;
            made.push_back(model_[part]);
          }
        }
        model_[v] = ModelList(std::move(made));
        return text + "))";
      }
      case 1: {
        std::vector<TModelValue> consed{source};
        consed.insert(consed.end(), model_[v]->items.begin(), model_[v]->items.end());
        model_[v] = ModelList(std::move(consed));
        return "(setq " + v + " (cons " + w + " " + v + "))";
      }
      case 2:
        model_[v] = ModelList({items.rbegin(), items.rend()});
        return "(setq " + v + " (reverse " + w + "))";
      case 3:
        model_[v] = ModelList(std::move(items));
        return "(setq " + v + " (append " + w + " nil))";
      case 4: {
        const std::string x = Variable();
        items.insert(items.end(), model_[x]->items.begin(), model_[x]->items.end());
        model_[v] = ModelList(std::move(items));
        return "(setq " + v + " (append " + w + " " + x + "))";
      }
      case 5:
        model_[v] = ModelList(std::move(items));
        return "(setq " + v + " (mapcar '(lambda (e) e) " + w + "))";
      case 6:
        model_[v] = ModelList(std::move(items));
        return "(setq " + v + " (mapcar '" + (random_() % 2 == 0 ? "pass" : "same") + " " + w + "))";
      case 7:
        model_[v] = source;
        return "(setq " + v + " (pass " + w + "))";
      case 8:
        model_[v] = ModelList({source, source});
        return "(setq " + v + " (twice " + w + "))";
      case 9: {
        // No variable is ever empty: each starts as (0).
        const std::string x = Variable();
        const TModelValue first = items.front();
        for (TModelValue& item : items)
          if (ModelEqual(item, first)) item = model_[x];
        model_[v] = ModelList(std::move(items));
        return "(setq " + v + " (subst " + x + " (car " + w + ") " + w + "))";
      }
      case 10: {
        std::vector<TModelValue> walked{items.rbegin(), items.rend()};
        walked.insert(walked.end(), model_[v]->items.begin(), model_[v]->items.end());
        model_[v] = ModelList(std::move(walked));
        return "(foreach e " + w + " (setq " + v + " (cons e " + v + ")))";
      }
      default: {
        // Three passes, each sharing the list of the pass before.
        for (int pass = 0; pass < 3; ++pass) model_[v] = ModelList({model_[v], model_[w]});
        return "(repeat 3 (setq " + v + " (list " + v + " " + w + ")))";
      }
    }
  }

  const TModelValue& Value(const std::string& name) { return model_[name]; }

 private:
  std::string Variable() { return kVariables[random_() % kVariables.size()]; }

  std::mt19937 random_;
  std::map<std::string, TModelValue> model_;
};

class SharedListCopyTest : public LispTest {
 protected:
  SharedListCopyTest() {
    // Read twice: a body finds the functions it calls once they exist.
    core.EvalText(kHelpers, false);
    core.EvalText(kHelpers, false);
  }
};

// Each program runs at the top level on globals, and in an interpreted
// function on its own variables: the values, and how they compare with eq
// and equal, are the model's.
TEST_F(SharedListCopyTest, RandomCopiesOfSharedListsAnswerAsTheModel) {
  constexpr unsigned kSeed = 106;
  constexpr int kPrograms = 500;
  std::mt19937 random(kSeed);
  for (int program = 0; program < kPrograms; ++program) {
    TSharingProgram generator(random());
    std::string body = "(setq a (list 0) b (list 0) c (list 0) d (list 0))";
    for (int count = 6 + static_cast<int>(random() % 18); count > 0; --count) body += " " + generator.Statement();
    std::string expected = "(";
    std::string comparisons = "(list";
    std::string expectedComparisons = "(";
    for (const char* name : kVariables) {
      expected += (expected.size() > 1 ? " " : "") + ModelPrint(generator.Value(name));
      for (const char* other : kVariables) {
        comparisons += std::string(" (eq ") + name + " " + other + ") (equal (car " + name + ") (car " + other + "))";
        const auto& first = generator.Value(name)->items;
        const auto& second = generator.Value(other)->items;
        const bool carsEqual = (first.empty() && second.empty()) ||
                               (!first.empty() && !second.empty() && ModelEqual(first.front(), second.front()));
        expectedComparisons += std::string(expectedComparisons.size() > 1 ? " " : "") +
                               (ModelEqual(generator.Value(name), generator.Value(other)) ? "T" : "nil") + " " +
                               (carsEqual ? "T" : "nil");
      }
    }
    expected += ")";
    comparisons += ")";
    expectedComparisons += ")";
    const std::string trace = "program " + std::to_string(program) + ": " + body;
    EXPECT_EQ(Eval(body + " (list a b c d)"), expected) << trace;
    EXPECT_EQ(Eval(comparisons), expectedComparisons) << trace;
    core.EvalText("(defun run (/ a b c d) (eval nil) " + body + " (list a b c d " + comparisons + "))", false);
    EXPECT_EQ(Eval("(run)"), expected.substr(0, expected.size() - 1) + " " + expectedComparisons + ")") << trace;
    ASSERT_TRUE(warnings.empty()) << trace << "\n" << LastWarning();
  }
}

// Rebinding the variables whose lists a copy shares, or letting them go in
// a collection, leaves the copy as it was made.
TEST_F(SharedListCopyTest, CopyKeepsItsValueWhenTheSharedListsGo) {
  Eval("(setq p (list 1 2) q (list p p p) r (reverse q) s (append q nil) m (mapcar 'pass q) t2 (pass q))");
  Eval("(setq p (list 9) q nil) (gc)");
  for (const char* copy : {"r", "s", "m", "t2"}) EXPECT_EQ(Eval(copy), "((1 2) (1 2) (1 2))") << copy;
  EXPECT_EQ(Eval("(list (car (list (pass (car r)) (progn (setq r nil) (gc) 0))) p)"), "((1 2) (9))");
}

}  // namespace
}  // namespace zo::test
