// Rules that run out of memory, each in a child process whose address space
// may grow only a little: the evaluation ends with one reported error (never
// with a value made of the failure), the next text runs, and the core is
// destroyed cleanly.

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvMemoryBudget.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_ADDRESS_SPACE_RESERVED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_ADDRESS_SPACE_RESERVED 1
#endif
#endif

namespace zo::test {
namespace {

// What the child reports through its exit status.
enum TOutcome {
  kAsExpected = 0,
  kNotVoid = 10,
  kNotOneError = 11,
  kRanOn = 12,
  kNextTextFailed = 13,
};

std::size_t AddressSpaceInUse() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The wait status of body run in a child whose address space may grow by room bytes.
int RunWithRoom(std::size_t room, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const rlim_t limit = AddressSpaceInUse() + room;
    const rlimit lowered{limit, limit};
    if (setrlimit(RLIMIT_AS, &lowered) != 0) _exit(2);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

struct ExhaustionCase {
  const char* name;
  const char* text;
  const char* error;  // the one error reported
};

// The errors of a rule that ran out of memory, past the memory budget (of
// 64 MB in MemoryBudgetTest) or past the longest text.
constexpr const char* kMemoryRanOut = "Errore di eccezione";
constexpr const char* kPastTheBudget =
    "La regola ha superato la memoria che può usare (64 MB): per darle di più, alzare l'impostazione "
    "ZO_LISP_MEMORY_MB";
constexpr const char* kTextTooLong = "Un testo della regola supera la lunghezza massima di 16 MB";

void PrintTo(const ExhaustionCase& c, std::ostream* out) { *out << c.name; }

int EvaluateUntilExhausted(const std::string& text, const std::string& error) {
  TLvLispCore core;
  std::vector<std::string> errors;
  core.OnError = [&errors](const std::string& message, TLvCell*) { errors.push_back(message); };
  const TLvCell* result = core.EvalText(text + " (setq never 1)", false);
  if (result == nullptr || !result->IsType(TLvTag::Void)) return kNotVoid;
  if (errors != std::vector<std::string>{error}) return kNotOneError;
  if (core.CMM().FindSymbol("NEVER", TagBit(TLvTag::Sym)) != nullptr) return kRanOn;
  if (TLvCell::PrintString(core.EvalText("(setq s nil l nil) (strcat \"next \" \"text\")", false)) != "\"next text\"")
    return kNextTextFailed;
  return kAsExpected;
}

class MemoryExhaustionTest : public ::testing::TestWithParam<ExhaustionCase> {};

TEST_P(MemoryExhaustionTest, EndsWithOneErrorAndFreesCleanly) {
#ifdef ZO_ADDRESS_SPACE_RESERVED
  GTEST_SKIP() << "the sanitizer reserves the address space itself";
#endif
  constexpr std::size_t kRoom = 96 * 1024 * 1024;
  const int status = RunWithRoom(kRoom, [] { return EvaluateUntilExhausted(GetParam().text, GetParam().error); });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), kAsExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MemoryExhaustionTest,
    ::testing::Values(
        ExhaustionCase{"StringDoubling", "(setq s \"0123456789abcdef\") (repeat 60 (setq s (strcat s s)))",
                       kTextTooLong},
        // (cons l l) shares l, so it is append that doubles the cells.
        ExhaustionCase{"ListDoubling", "(setq l '(1 2 3)) (repeat 60 (setq l (append l l)))", kMemoryRanOut},
        // Lists that fill the memory live in a function's level, which the error closes.
        ExhaustionCase{"GrowingList",
                       "(defun grow (l) (repeat 100000 (repeat 1000 (setq l (cons (strcat \"a\" (itoa 1)) l)))))"
                       " (grow nil)",
                       kMemoryRanOut},
        ExhaustionCase{"GrowingListOfLists",
                       "(defun grow (l) (repeat 100000 (repeat 1000 (setq l (cons (list 1 \"text\") l))))) (grow nil)",
                       kMemoryRanOut},
        // strcat prints a list: a printed form that fails is no text.
        ExhaustionCase{"PrintedLists", "(setq l '(\"0123456789\")) (repeat 60 (setq l (list (strcat l l))))",
                       kTextTooLong}),
    [](const ::testing::TestParamInfo<ExhaustionCase>& info) { return std::string(info.param.name); });

// Runaways whose memory grows faster than their depth, in this process and
// without a limit on its memory, also under the sanitizers: each ends within
// the memory a text may take, as when memory runs out.
class MemoryBudgetTest : public ::testing::TestWithParam<ExhaustionCase> {
 protected:
  void SetUp() override { TLvMemoryBudget::SetBytes(std::size_t{64} << 20); }
  void TearDown() override { TLvMemoryBudget::SetBytes(0); }
};

TEST_P(MemoryBudgetTest, EndsARunawayWithOneError) {
  EXPECT_EQ(EvaluateUntilExhausted(GetParam().text, GetParam().error), kAsExpected);
}

// A function defined twice: the first definition makes the name known, so
// the second one's body calls itself.
#define ZO_RECURSIVE(definition) definition " " definition

INSTANTIATE_TEST_SUITE_P(
    Runaways, MemoryBudgetTest,
    ::testing::Values(
        ExhaustionCase{"ListAppendedToOnEachCall", ZO_RECURSIVE("(defun r (l) (r (append l (list 4.5))))") " (r (list 1))", kPastTheBudget},
        ExhaustionCase{"ListOfItselfTwiceOnEachCall", ZO_RECURSIVE("(defun r (l) (r (list l l)))") " (r (list 1))", kPastTheBudget},
        ExhaustionCase{"ListMappedOnEachCall", ZO_RECURSIVE("(defun r (l) (r (mapcar '1+ (cons 1 l))))") " (r nil)", kPastTheBudget},
        ExhaustionCase{"StringDoubledOnEachCall", ZO_RECURSIVE("(defun r (s) (r (strcat s s)))") " (r \"ab\")", kTextTooLong},
        ExhaustionCase{"StringGrownOnEachCall",
                       ZO_RECURSIVE("(defun r (s) (r (strcat s (itoa 1234567))))") " (r \"ab\")", kPastTheBudget},
        ExhaustionCase{"StringDoubledInALoop", "(setq s \"ab\") (repeat 40 (setq s (strcat s s)))", kTextTooLong},
        ExhaustionCase{"ListDoubledInALoop", "(setq l '(1 2 3)) (repeat 60 (setq l (append l l)))", kPastTheBudget}),
    [](const ::testing::TestParamInfo<ExhaustionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo::test
