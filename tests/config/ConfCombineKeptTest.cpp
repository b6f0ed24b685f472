// A rule that keeps the answer of LV_Combine1, whose 2,532 candidates share
// a few dozen lists, keeps about as many cells as the answer has: in a
// global, in a function's local, returned from a function, passed to one,
// assigned again and walked with assignments in a loop. A copy that made
// each candidate's cells anew would keep eight times as many.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "config/ConfBuiltins.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"

namespace zo::test {
namespace {

constexpr std::string_view kLargeAnswer =
    "(LV_Combine1 8400 8 0 0 '(560 1120) '(\"s56\" \"s112\") '(1400 1120 560) '(\"m140\" \"m112\" \"m56\") 1)";

// A core with the configuration built-ins and (levelcells), the live cells
// of the globals' level and of the levels of the functions running.
class TKeepingCore {
 public:
  TKeepingCore() {
    RegisterConfBuiltins(&core_);
    TLvCellMemoryManager& cmm = core_.CMM();
    cmm.ExternalPool().SetLocked(false);
    core_.RegisterFunction("levelcells", "", [&cmm](TLvCell*) {
      TLvCell* count = cmm.NewTempCell(TLvTag::Int);
      int cells = 0;
      for (int level = 0; level < cmm.HeapLevelCount(); ++level) cells += cmm.HeapLevel(level).LiveCount();
      count->SetInt(cells);
      return count;
    });
    cmm.ExternalPool().SetLocked(true);
  }
  ~TKeepingCore() { ForgetConfBuiltinCore(&core_); }
  TKeepingCore(const TKeepingCore&) = delete;
  TKeepingCore& operator=(const TKeepingCore&) = delete;

  // The value of each text in turn, one evaluation each; the last one's.
  const TLvCell* Eval(std::initializer_list<std::string> texts) {
    const TLvCell* value = nullptr;
    for (const std::string& text : texts) value = core_.EvalText(text, false);
    return value;
  }

 private:
  TLvLispCore core_;
};

std::string WithLargeAnswer(std::string_view text) {
  std::string result(text);
  for (std::size_t at = result.find("%A"); at != std::string::npos; at = result.find("%A"))
    result.replace(at, 2, kLargeAnswer);
  return result;
}

// The cells of a value whose lists are each made once, their numbers and
// strings once per list that holds them: what a variable keeps of it, since
// a variable's level shares lists, never atoms, which assignments change in
// place.
std::size_t CellsWithListsShared(const TLvCell* value) {
  std::unordered_set<const TLvCell*> lists;
  std::size_t cells = 0;
  std::vector<const TLvCell*> work{value};
  while (!work.empty()) {
    const TLvCell* cell = work.back();
    work.pop_back();
    if (cell == nullptr) continue;
    const bool linked = cell->IsType(TLvTag::List) || cell->IsType(TLvTag::ListChain) || cell->IsType(TLvTag::Pair);
    if (linked && !lists.insert(cell).second) continue;
    ++cells;
    work.push_back(TLvCell::Car(cell));
    work.push_back(TLvCell::Cdr(cell));
  }
  return cells;
}

// The cells of a copy that makes every part anew.
std::size_t CellsEachTimeReached(const TLvCell* value) {
  if (value == nullptr) return 0;
  return 1 + CellsEachTimeReached(TLvCell::Car(value)) + CellsEachTimeReached(TLvCell::Cdr(value));
}

struct TKeepCase {
  const char* what;
  // Evaluated in turn; the last text answers the count of (levelcells).
  std::initializer_list<const char*> texts;
};

const TKeepCase kKeepCases[] = {
    {"kept in a global", {"(setq found %A)", "(levelcells)"}},
    {"kept in a global three times", {"(setq found %A)", "(setq found %A)", "(setq found %A)", "(levelcells)"}},
    {"assigned three times in one text", {"(progn (setq found %A) (setq found %A) (setq found %A) (gc))",
                                          "(levelcells)"}},
    {"kept in a function's local", {"(defun keep (/ found) (setq found %A) (levelcells))", "(keep)"}},
    {"returned from a function", {"(defun answer () %A)", "(setq found (answer))", "(levelcells)"}},
    {"returned from a function's local",
     {"(defun answer (/ kept) (setq kept %A) kept)", "(setq found (answer))", "(levelcells)"}},
    {"passed to a function", {"(setq found %A)", "(defun walk (a) (length a) (levelcells))", "(walk found)"}},
    {"passed on as it is returned",
     {"(defun answer () %A)", "(defun walk (a) (length a) (levelcells))", "(walk (answer))"}},
    {"walked by a loop that assigns four globals",
     {"(setq found %A)", "(foreach c found (setq a c) (setq b (car c)) (setq d (cadr c)) (setq e (nth 4 c)))",
      "(levelcells)"}},
};

TEST(ConfCombineKeptTest, AKeptAnswerTakesAboutTheCellsItHas) {
  TKeepingCore reference;
  const TLvCell* answer = reference.Eval({std::string(kLargeAnswer)});
  ASSERT_EQ(ListLength(answer), 2532);
  const std::size_t kept = CellsWithListsShared(answer);
  // Each candidate made anew would take eight times as many.
  ASSERT_LT(kept * 8, CellsEachTimeReached(answer));
  // The answer, a few variables and the candidate a loop holds.
  const std::size_t most = kept + 200;
  for (const TKeepCase& keep : kKeepCases) {
    SCOPED_TRACE(keep.what);
    TKeepingCore core;
    const TLvCell* cells = nullptr;
    for (const char* text : keep.texts) cells = core.Eval({WithLargeAnswer(text)});
    ASSERT_TRUE(cells != nullptr && cells->IsType(TLvTag::Int));
    EXPECT_LE(static_cast<std::size_t>(TLvCell::AsInteger(cells)), most);
  }
}

}  // namespace
}  // namespace zo::test
