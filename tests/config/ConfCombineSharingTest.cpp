// The candidates of LV_Combine that read alike share their lists, numbers
// and codes. Rules that take the answer apart, assign and change what they
// took, hand it to their functions and collect garbage in between must see
// what they would see if every candidate had cells of its own.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/EnvironmentBlock.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"

namespace zo::test {
namespace {

// 31 candidates of 2 to 4 modules, which read as 19 lines once their
// modules after the first are ordered: 560-1400-560-560, 560-560-1400-560
// and 560-560-560-1400 are one of them.
constexpr std::string_view kAnswer =
    "(LV_Combine 3000 4 0 0 '(560 1120) '(\"s56\" \"s112\") '(1400 1120 560) '(\"m140\" \"m112\" \"m56\") 1)";

// The cells reached from a value, counted once each and as often as reached.
struct TCellCounts {
  std::size_t distinct = 0;
  std::size_t reached = 0;
};

TCellCounts CountCells(const TLvCell* value) {
  std::unordered_set<const TLvCell*> seen;
  TCellCounts counts;
  std::vector<const TLvCell*> work{value};
  while (!work.empty()) {
    const TLvCell* cell = work.back();
    work.pop_back();
    if (cell == nullptr) continue;
    ++counts.reached;
    if (seen.insert(cell).second) ++counts.distinct;
    work.push_back(TLvCell::Car(cell));
    work.push_back(TLvCell::Cdr(cell));
  }
  return counts;
}

// A copy of a value in the temporary pool in which every cell is reached
// once, made link by link: a copy by the interpreter keeps the parts that
// several lists share shared.
TLvCell* UnsharedCopy(TLvCellMemoryManager& cmm, const TLvCell* value) {
  const auto linked = [](const TLvCell* cell) {
    return cell != nullptr && (cell->IsType(TLvTag::List) || cell->IsType(TLvTag::ListChain) ||
                               cell->IsType(TLvTag::Pair));
  };
  if (!linked(value)) {
    TLvCell* copy = cmm.NewTempCell(TLvTag::Nil);
    CopyCell(&cmm, value, copy);
    return copy;
  }
  TLvCell* head = cmm.NewTempCell(value->Tag());
  TLvCell* to = head;
  for (const TLvCell* from = value;;) {
    if (const TLvCell* car = TLvCell::Car(from)) to->SetCar(UnsharedCopy(cmm, car));
    const TLvCell* cdr = TLvCell::Cdr(from);
    if (cdr == nullptr) return head;
    if (!linked(cdr)) {
      to->SetCdr(UnsharedCopy(cmm, cdr));
      return head;
    }
    TLvCell* next = cmm.NewTempCell(cdr->Tag());
    to->SetCdr(next);
    to = next;
    from = cdr;
  }
}

// A core of its own for each rule text, so that neither run leaves
// definitions or values to the other. (unshared x) answers a copy of x in
// which every cell is reached once.
class TRuleRun {
 public:
  TRuleRun() {
    EnvBlock().DecimalSeparator = ".";
    EnvBlock().ThousandSeparator = ",";
    core_.SetWarningProcedure([this](const std::string& line) { warnings_.push_back(line); });
    RegisterConfBuiltins(&core_);
    TLvCellMemoryManager& cmm = core_.CMM();
    cmm.ExternalPool().SetLocked(false);
    core_.RegisterFunction("unshared", "", [&cmm](TLvCell* arguments) {
      return UnsharedCopy(cmm, TLvCell::Eval(TLvCell::Car(arguments)));
    });
    cmm.ExternalPool().SetLocked(true);
  }
  ~TRuleRun() { ForgetConfBuiltinCore(&core_); }
  TRuleRun(const TRuleRun&) = delete;
  TRuleRun& operator=(const TRuleRun&) = delete;

  const TLvCell* Eval(std::string_view text) { return core_.EvalText(text, false); }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  TLvLispCore core_;
  std::vector<std::string> warnings_;
};

// The best pair of a total the line meets exactly, one candidate twice,
// with its listing.
constexpr std::string_view kExactPair =
    "(LV_Combine1 2800 4 1 1 '(560 1120) '(\"s56\" \"s112\") '(1400 1120 560) '(\"m140\" \"m112\" \"m56\") 1)";

// The text with each "%A" replaced by kAnswer and each "%P" by kExactPair,
// as they are or as unshared copies.
std::string WithAnswers(std::string_view text, bool unshared) {
  std::string result;
  for (std::size_t at = 0;;) {
    const std::size_t mark = text.find('%', at);
    result += text.substr(at, mark - at);
    if (mark == std::string_view::npos) return result;
    const std::string_view answer = text[mark + 1] == 'A' ? kAnswer : kExactPair;
    result += unshared ? "(unshared " + std::string(answer) + ")" : std::string(answer);
    at = mark + 2;
  }
}

// The printed value and the warning lines of a rule text.
struct TOutcome {
  std::string value;
  std::vector<std::string> warnings;
};

TOutcome Outcome(std::string_view text) {
  TRuleRun run;
  std::string value = TLvCell::PrintString(run.Eval(text));
  return {std::move(value), run.Warnings()};
}

bool IsListingLine(const std::string& line) {
  for (const std::string_view start : {"LispWarning(): Lista ", "LispWarning(): N\xC2\xB0"})
    if (line.starts_with(start)) return true;
  return false;
}

TEST(ConfCombineSharingTest, TheAnswerSharesItsCellsAndTheUnsharedCopyDoesNot) {
  TRuleRun run;
  const TLvCell* answer = run.Eval(kAnswer);
  std::unordered_set<const TLvCell*> candidates;
  for (const TLvCell* link = answer; link != nullptr; link = TLvCell::Cdr(link)) candidates.insert(TLvCell::Car(link));
  EXPECT_EQ(ListLength(answer), 31);
  EXPECT_EQ(candidates.size(), 19u);
  const TCellCounts shared = CountCells(answer);
  EXPECT_LT(shared.distinct * 2, shared.reached);
  const TCellCounts unshared = CountCells(run.Eval(WithAnswers("%A", true)));
  EXPECT_EQ(unshared.distinct, unshared.reached);
  EXPECT_EQ(unshared.reached, shared.reached);
  EXPECT_TRUE(run.Warnings().empty());
}

struct TAttack {
  const char* what;
  const char* text;  // %A stands for kAnswer, %P for kExactPair
};

// Each text ends by reading the answer, or what it made of it, again.
// Functions whose bodies hold only numbers, strings, lists and loops are
// compiled and read the answer's own cells; the others get copies.
const TAttack kAttacks[] = {
    {"a compiled loop assigns its variable and sums the totals",
     "(defun f (a / s) (setq s 0) (foreach c a (setq s (+ s (nth 4 c))) (setq c 5)) (list s a)) (f %A)"},
    {"a compiled loop takes the codes of each candidate and assigns over them",
     "(defun f (a / r) (foreach c a (setq r (cadr c)) (setq r (cons \"x\" r))) (list r a)) (f %A)"},
    {"a compiled function steps a global that holds an element, in place",
     "(setq g 0) (defun f (c) (setq g (nth 6 c)) (setq g (1+ g)) (setq g (+ g 0.5)) c) (list (mapcar 'f %A) g)"},
    {"a global string taken from an element is assigned anew, in place",
     "(setq s \"\") (defun f (c) (setq s (nth 2 c)) (setq s \"QQ\") (setq s (car (cadr c))) (setq s \"RR\") c)"
     " (list (mapcar 'f %A) s)"},
    {"an interpreted function changes the candidate it was given",
     "(defun f (c) (princ \"\") (setq c (subst \"NEW\" (car (cadr c)) (cadr c))) c)"
     " (progn (setq a %A) (list (mapcar 'f a) a))"},
    {"lambdas read, step and replace elements",
     "(mapcar '(lambda (c) (setq z (car (car c))) (setq z (+ z 7)) (setq y (nth 3 c)) (setq y (strcat y \"!\"))"
     " (list z y c)) %A)"},
    {"string and list built-ins of the host and the core on every field",
     "(mapcar '(lambda (c) (list (LV_StringReplace (nth 3 c) \"s56\" \"Z\") (LV_Uppercase (nth 2 c))"
     " (LV_Substn 0 \"Q\" (cadr c)) (LV_Remove \"m56\" (cadr c)) (strcase (car (cadr c))) (reverse (car c))"
     " (append (car c) (cadr c)) (cons (caddr c) (cadr c)) (member \"m56\" (cadr c)) c)) %A)"},
    {"LV_Append and LV_Cons collect elements into globals that are then changed",
     "(setq codes nil totals nil) (foreach c %A (LV_Append codes (cadr c)) (LV_Cons (nth 4 c) totals))"
     " (setq first (car codes)) (setq first \"W\") (setq codes (cons first codes)) (list codes totals)"},
    {"garbage is collected in every pass over the answer",
     "(list (mapcar '(lambda (c) (gc) (cadr c)) %A) (progn (foreach c %A (gc) (setq l c)) l))"},
    {"two answers and a best pair are alive at once",
     "(list %A %A (LV_Combine1 3000 4 1 0 '(560 1120) '(\"s56\" \"s112\") '(1400 1120 560)"
     " '(\"m140\" \"m112\" \"m56\") 1))"},
    {"the answer is returned from a function and kept in a variable",
     "(defun r () %A) (setq kept (r)) (foreach c kept (setq c nil)) (list (r) kept)"},
    {"one candidate twice in a pair, its total stepped and a code replaced",
     "(defun f (p / x) (setq x (nth 4 (car p))) (setq x (+ x 1)) (list x p))"
     " (list (f %P) (mapcar '(lambda (c) (setq q (cadr c)) (setq q (subst \"X\" \"s56\" q)) (list q c)) %P))"},
    {"a kept answer's candidates are assigned over in a loop that collects garbage",
     "(setq kept %A) (foreach c kept (setq c (cons 1 c)) (gc)) (setq x (car kept))"
     " (setq x (subst \"Z\" \"s56\" x)) (list x kept)"},
    {"a kept answer is copied to another global and assigned again over the first",
     "(setq a %A) (setq b a) (setq a %A) (gc) (setq a (cdr a)) (list a b)"},
    {"LV_Append grows a candidate taken from a kept answer and the answer itself",
     "(setq kept %A) (setq c (car kept)) (LV_Append c \"E\") (LV_Append kept 5) (setq d (cadr kept))"
     " (LV_Append d 7) (list c d kept)"},
    {"a local keeps the answer, the function returns it and mapcar reads it",
     "(defun f (/ k) (setq k %A) (setq k2 k) k) (setq r (f)) (gc) (list (mapcar 'cadr r) k2 r)"},
    {"the same assignment is evaluated again at every pass of a loop",
     "(repeat 3 (setq kept %A) (foreach c kept (setq c 1)) (gc)) kept"},
    {"a kept pair of one candidate, one of its halves grown",
     "(setq p %P) (setq q (car p)) (LV_Append q \"X\") (list q p)"},
    {"a defun form built from a candidate's codes names a function after a shared code",
     "(defun g (a) (list (cons 'defun (cadr (car a))) a)) (cadr (mapcar 'eval (g %A)))"},
};

TEST(ConfCombineSharingTest, RulesSeeTheSharedAnswerAsAnUnsharedOne) {
  for (const TAttack& attack : kAttacks) {
    SCOPED_TRACE(attack.what);
    const TOutcome shared = Outcome(WithAnswers(attack.text, false));
    const TOutcome unshared = Outcome(WithAnswers(attack.text, true));
    EXPECT_EQ(shared.value, unshared.value);
    EXPECT_EQ(shared.warnings, unshared.warnings);
    // The rule ran to its end: a failure would have left a warning or nil.
    EXPECT_NE(shared.value, "nil");
    for (const std::string& line : shared.warnings) EXPECT_TRUE(IsListingLine(line)) << line;
  }
}

}  // namespace
}  // namespace zo::test
