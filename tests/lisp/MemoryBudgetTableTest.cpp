// The memory budget of a rule text beside the honest work it must let
// through: lists of a million elements, copies of an answer of tens of
// thousands of candidates, long texts and deep recursions answer, while
// every runaway, whatever holds its memory, ends with one error that names
// the budget. Under the sanitizers the honest work and the budget shrink
// alike, so that the same margins are tried in a fraction of the time.

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvMemoryBudget.h"
#include "lisp/LvUserTexts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_BUDGET_SCALED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_BUDGET_SCALED 1
#endif
#endif

namespace zo::test {
namespace {

#ifdef ZO_BUDGET_SCALED
constexpr long kBudgetScale = 8;
#else
constexpr long kBudgetScale = 1;
#endif

constexpr std::size_t kBudgetMegabyte = std::size_t{1} << 20;

std::string BudgetSized(long count) { return std::to_string(count / kBudgetScale); }

// A core whose errors the test reads, under a budget of `megabytes` (the
// default when 0).
class BudgetedCore {
 public:
  explicit BudgetedCore(std::size_t megabytes) {
    TLvMemoryBudget::SetBytes(megabytes * kBudgetMegabyte);
    core_.OnError = [this](const std::string& message, TLvCell*) { errors_.push_back(message); };
  }
  ~BudgetedCore() { TLvMemoryBudget::SetBytes(0); }
  BudgetedCore(const BudgetedCore&) = delete;
  BudgetedCore& operator=(const BudgetedCore&) = delete;

  // The printed result, "<void>" for the void cell of a failed evaluation.
  std::string Eval(const std::string& text) {
    const TLvCell* result = core_.EvalText(text, false);
    return result != nullptr && result->IsType(TLvTag::Void) ? "<void>" : TLvCell::PrintString(result);
  }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  TLvLispCore core_;
  std::vector<std::string> errors_;
};

std::string PastTheBudget(std::size_t megabytes) {
  return "La regola ha superato la memoria che può usare (" + std::to_string(megabytes) +
         " MB): per darle di più, alzare l'impostazione ZO_LISP_MEMORY_MB";
}
const std::string kLongTextError = "Un testo della regola supera la lunghezza massima di 16 MB";

struct HonestRule {
  const char* name;
  std::string text;
  std::string answer;
};

void PrintTo(const HonestRule& c, std::ostream* out) { *out << c.name; }

// An answer of 57,508 candidates in the form of LV_Combine1's: each a list of
// the lengths, the codes, their texts, the total, the distance and a count,
// the candidates that read alike sharing one list of 57.
std::string CandidatesOfTheAnswer() {
  return "(setq sets nil k 0)"
         " (repeat 57 (setq sets (cons (list (list 560 1120 1400 1400 560 1120 1400 560 1120 1400 560 k)"
         " (list \"S56\" \"M112\" \"M140\" \"M140\" \"M56\" \"M112\" \"M140\" \"M56\" \"M112\" \"M140\" \"M56\")"
         " \"560/1120/1400/1400/560/1120/1400/560/1120/1400/560\""
         " \"S56,M112,M140,M140,M56,M112,M140,M56,M112,M140,M56\" 14000 0 k) sets)) (setq k (1+ k)))"
         " (setq found nil pick sets)"
         " (repeat " +
         BudgetSized(57'508) + " (if (null pick) (setq pick sets)) (setq found (cons (car pick) found) pick (cdr pick)))";
}

// The sum of the counts (the last element) of the candidates: the counts run
// 56 down to 0 over and over.
std::string SumOfCounts(long candidates) {
  long sum = 0;
  for (long i = 0; i < candidates; ++i) sum += 56 - i % 57;
  return std::to_string(sum);
}

std::vector<HonestRule> HonestRules() {
  const long rows = 60'000 / kBudgetScale;
  // Each row (i 1 2 3 4 5 6 7) sums to i + 28.
  const std::string rowsTotal = std::to_string(rows * (rows - 1) / 2 + 28 * rows);
  const std::string recursive = "(defun build (n) (if (= n 0) nil (cons n (build (1- n)))))";
  return {
      {"MillionElementConsLoop",
       "(setq l nil i 0) (repeat " + BudgetSized(1'000'000) + " (setq l (cons i l)) (setq i (1+ i))) (length l)",
       BudgetSized(1'000'000)},
      {"ReverseOf200000",
       "(setq l nil i 0) (repeat " + BudgetSized(200'000) + " (setq l (cons i l)) (setq i (1+ i)))"
       " (setq r (reverse l)) (list (length r) (car r))",
       "(" + BudgetSized(200'000) + " 0)"},
      {"RowsOfEightMapped",
       "(setq rows nil i 0) (repeat " + std::to_string(rows) +
           " (setq rows (cons (list i 1 2 3 4 5 6 7) rows)) (setq i (1+ i)))"
           " (apply '+ (mapcar '(lambda (r) (apply '+ r)) rows))",
       rowsTotal},
      {"CandidatesReversed", CandidatesOfTheAnswer() + " (length (reverse found))", BudgetSized(57'508)},
      {"CandidatesAppended", CandidatesOfTheAnswer() + " (length (append found nil))", BudgetSized(57'508)},
      {"CandidatesMapped", CandidatesOfTheAnswer() + " (length (mapcar '(lambda (c) c) found))", BudgetSized(57'508)},
      {"CandidatesWalked", CandidatesOfTheAnswer() + " (setq n 0) (foreach c (reverse found) (setq n (+ n (last c)))) n",
       SumOfCounts(57'508 / kBudgetScale)},
      {"DeepRecursionReturningLists", recursive + " " + recursive + " (length (build 2000))", "2000"},
      {"StrcatGrowth", "(setq s \"\") (repeat " + BudgetSized(262'144) + " (setq s (strcat s \"x\"))) (strlen s)",
       BudgetSized(262'144)},
      // Twenty references to a 10 MB text and a copy of it in each of ten
      // lists: 110 MB of texts.
      {"LongTextsKept",
       "(setq p \"\") (repeat 1000 (setq p (strcat p \"0123456789\")))"
       " (setq s \"\") (repeat " +
           BudgetSized(1000) + " (setq s (strcat s p)))"
           " (setq l nil) (repeat 20 (setq l (cons s l)))"
           " (setq m nil) (repeat 10 (setq m (cons (strcat s \"\") m)))"
           " (list (length l) (length m) (strlen (car m)))",
       "(20 10 " + std::to_string(10'000 * (1000 / kBudgetScale)) + ")"},
  };
}

class HonestWorkTest : public ::testing::TestWithParam<HonestRule> {};

TEST_P(HonestWorkTest, AnswersWithinTheDefaultBudget) {
  BudgetedCore core(TLvMemoryBudget::kDefaultMegabytes / kBudgetScale);
  EXPECT_EQ(core.Eval(GetParam().text), GetParam().answer);
  EXPECT_TRUE(core.Errors().empty()) << core.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Budget, HonestWorkTest, ::testing::ValuesIn(HonestRules()),
                         [](const ::testing::TestParamInfo<HonestRule>& info) { return std::string(info.param.name); });

// Copies of the answer cost about the answer's own memory: its candidates
// share 57 lists, and each copy makes each of them once, where copying them
// candidate by candidate took twenty times the budget.
constexpr std::size_t kSharedAnswerBudget = 48 / kBudgetScale;

std::vector<HonestRule> CopiesOfTheAnswer() {
  const std::string candidates = BudgetSized(57'508);
  return {
      {"Reversed", CandidatesOfTheAnswer() + " (length (reverse found))", candidates},
      {"Appended", CandidatesOfTheAnswer() + " (length (append found nil))", candidates},
      {"MappedByIdentity", CandidatesOfTheAnswer() + " (length (mapcar '(lambda (c) c) found))", candidates},
      {"MappedByAnInterpretedFunction",
       CandidatesOfTheAnswer() + " (defun same (c) (eval nil) c) (length (mapcar 'same found))", candidates},
      {"Walked", CandidatesOfTheAnswer() + " (setq n 0) (foreach c (reverse found) (setq n (+ n (last c)))) n",
       SumOfCounts(57'508 / kBudgetScale)},
      {"ReversedAndKept",
       CandidatesOfTheAnswer() + " (setq r (reverse found) a (append r nil)) (list (length r) (equal (reverse a) found))",
       "(" + candidates + " T)"},
  };
}

class SharedAnswerCopyTest : public ::testing::TestWithParam<HonestRule> {};

TEST_P(SharedAnswerCopyTest, CostsAboutTheAnswersOwnMemory) {
  BudgetedCore core(kSharedAnswerBudget);
  EXPECT_EQ(core.Eval(GetParam().text), GetParam().answer);
  EXPECT_TRUE(core.Errors().empty()) << core.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Budget, SharedAnswerCopyTest, ::testing::ValuesIn(CopiesOfTheAnswer()),
                         [](const ::testing::TestParamInfo<HonestRule>& info) { return std::string(info.param.name); });

struct BudgetRunaway {
  const char* name;
  std::string text;
  bool textTooLong;  // ends at the longest text rather than at the budget
};

void PrintTo(const BudgetRunaway& c, std::ostream* out) { *out << c.name; }

#define ZO_RECURSIVE(definition) definition " " definition

constexpr std::size_t kRunawayBudget = kBudgetScale > 1 ? 32 : 64;

const std::string kMegabyteOfText = "(setq a \"x\") (repeat 20 (setq a (strcat a a)))";

std::vector<BudgetRunaway> BudgetRunaways() {
  return {
      {"ConsForEver", "(setq l nil) (repeat 100000000 (setq l (cons 1 l)))", false},
      {"CopiesOfAMegabyteText", kMegabyteOfText + " (setq l nil) (repeat 100000 (setq l (cons a l)))", false},
      {"MegabyteTextsKept", kMegabyteOfText + " (setq l nil) (repeat 300 (setq l (cons (strcat a \"\") l)))", false},
      {"OneStrcatOfManyPieces", kMegabyteOfText + " (strcat a a a a a a a a a a a a a a a a a)", true},
      {"ListsHeldByCallsNotReturned",
       "(setq big nil) (repeat 1000 (setq big (cons 1 big)))"
       " " ZO_RECURSIVE("(defun d (n) (if (> n 0) (append (d (1- n)) big) (list 0)))") " (d 5000)",
       false},
      {"TextDoubledPastTheLongest", "(setq s \"ab\") (repeat 40 (setq s (strcat s s)))", true},
      {"TextsDoubledInAList", "(setq l (list \"ab\")) (repeat 40 (setq l (cons (strcat (car l) (car l)) l)))", false},
      {"StrcatOfAFormInAFunction",
       "(defun f (/ s p) (setq p \"\") (repeat 1000 (setq p (strcat p \"y\")))"
       " (setq s \"\") (repeat 100000000 (setq s (strcat s p (itoa 1))))) (f)",
       true},
  };
}

class RunawayTest : public ::testing::TestWithParam<BudgetRunaway> {};

TEST_P(RunawayTest, EndsWithOneErrorAtTheBudget) {
  BudgetedCore core(kRunawayBudget);
  EXPECT_EQ(core.Eval(GetParam().text + " (setq never 1)"), "<void>");
  EXPECT_EQ(core.Errors(), std::vector<std::string>{GetParam().textTooLong ? kLongTextError
                                                                           : PastTheBudget(kRunawayBudget)});
  EXPECT_EQ(core.Eval("never"), "nil");
  EXPECT_EQ(core.Eval("(strcat \"next \" \"text\")"), "\"next text\"");
}

INSTANTIATE_TEST_SUITE_P(Budget, RunawayTest, ::testing::ValuesIn(BudgetRunaways()),
                         [](const ::testing::TestParamInfo<BudgetRunaway>& info) { return std::string(info.param.name); });

// A text past the longest is not made: the variable keeps the text it had,
// and each further doubling is an error of its own.
TEST(MemoryBudgetRuleTest, TextPastTheLongestStaysUnbound) {
  BudgetedCore core(kRunawayBudget);
  EXPECT_EQ(core.Eval("(setq s \"0123456789abcdef\") (repeat 20 (setq s (strcat s s))) (strlen s)"),
            std::to_string(16 << 20));
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_EQ(core.Eval("(setq s (strcat s s))"), "<void>");
    EXPECT_EQ(core.Errors().size(), static_cast<std::size_t>(attempt));
    EXPECT_EQ(core.Eval("(strlen s)"), std::to_string(16 << 20));
  }
  EXPECT_EQ(core.Eval("(setq t2 (strcat s \"x\"))"), "<void>");
  EXPECT_EQ(core.Eval("t2"), "nil");
}

// The error in the user's language, from the host's texts by number.
TEST(MemoryBudgetRuleTest, ErrorIsInTheUsersLanguage) {
  InstallLispTextLookup([](int number) {
    return number == 206101 ? "The rule went past the memory it may use (%1 MB): to give it more, raise the setting %2"
                            : "x" + std::to_string(number);
  });
  std::vector<std::string> errors;
  {
    BudgetedCore core(kRunawayBudget);
    core.Eval("(setq l nil) (repeat 100000000 (setq l (cons 1 l)))");
    core.Eval("(setq s \"ab\") (repeat 40 (setq s (strcat s s)))");
    errors = core.Errors();
  }
  InstallLispTextLookup(nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "The rule went past the memory it may use (" + std::to_string(kRunawayBudget) +
                            " MB): to give it more, raise the setting ZO_LISP_MEMORY_MB",
                        kLongTextError}));
}

// A seeded random rule: a list of n copies of a text of `size` bytes, under
// a budget of `megabytes`. Held well within the budget it answers; several
// times past it, it ends with the budget's error.
TEST(MemoryBudgetRuleTest, RandomListsOfTextsAnswerWithinTheBudgetAndEndPastIt) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 24 / kBudgetScale + 8; ++round) {
    const std::size_t megabytes = 8 + random() % (32 / kBudgetScale);
    const long size = 64 + static_cast<long>(random() % 4000);
    const bool within = round % 2 == 0;
    // Each element holds its own copy: about size bytes of text and a few cells.
    const long perElement = size + 200;
    const long bytes = static_cast<long>(megabytes * kBudgetMegabyte) * (within ? 1 : 6) / (within ? 4 : 1);
    const long count = bytes / perElement;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(count) + " texts of " +
                 std::to_string(size) + " bytes under " + std::to_string(megabytes) + " MB");
    BudgetedCore core(megabytes);
    const std::string text = "(setq p \"\") (repeat " + std::to_string(size) +
                             " (setq p (strcat p \"y\"))) (setq l nil) (repeat " + std::to_string(count) +
                             " (setq l (cons (strcat p \"\") l))) (length l)";
    if (within) {
      EXPECT_EQ(core.Eval(text), std::to_string(count));
      EXPECT_TRUE(core.Errors().empty());
    } else {
      EXPECT_EQ(core.Eval(text), "<void>");
      EXPECT_EQ(core.Errors(), std::vector<std::string>{PastTheBudget(megabytes)});
    }
  }
}

}  // namespace
}  // namespace zo::test
