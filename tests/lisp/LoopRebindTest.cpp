// A loop's statement that rebinds a variable to a small list may write the
// new list over the old one's cells. Nothing that still holds the old list
// may see it change: another variable sharing its parts, a call around the
// loop or the statement that evaluated the variable first.

#include <ostream>
#include <string>

#include "LispTestFixture.h"

namespace zo::test {
namespace {

struct RebindCase {
  const char* name;
  const char* program;
  const char* expected;  // the printed value of the program's last form
};

void PrintTo(const RebindCase& c, std::ostream* out) { *out << c.name; }

class LoopRebindTest : public LispTest, public ::testing::WithParamInterface<RebindCase> {};

TEST_P(LoopRebindTest, KeepsWhatOthersHold) { EXPECT_EQ(Eval(GetParam().program), GetParam().expected); }

const RebindCase kCases[] = {
    {"LastPassValue", "(setq i 0) (repeat 4 (setq x (list i (itoa i))) (setq i (1+ i))) x", "(3 \"3\")"},
    {"WhileLastPassValue", "(setq i 0) (while (< i 4) (setq x (list i (list i 2.5) \"s\")) (setq i (1+ i))) x",
     "(3 (3 2.5) \"s\")"},
    {"OtherShapeEachPass", "(setq i 0) (repeat 5 (setq x (if (= 0 (rem i 2)) (list i) (list i i))) (setq i (1+ i))) x",
     "(4)"},
    {"GlobalSharingParts",
     "(setq i 0) (repeat 3 (setq x (list i (list i i))) (setq y (cdr x)) (setq i (1+ i))) (list x y)",
     "((2 (2 2)) ((2 2)))"},
    {"GlobalSharingPartsOfPassBefore",
     "(setq i 0) (repeat 3 (setq y (cdr x)) (setq x (list i (list i i))) (setq i (1+ i))) (list x y)",
     "((2 (2 2)) ((1 1)))"},
    {"CallAroundTheLoop", "(setq x (list 1 2)) (mapcar '+ x (repeat 2 (setq x (list 3 4))))", "(4 6)"},
    {"CallAroundTheAssignment",
     "(setq i 0) (repeat 2 (setq x (list i i)) (setq i (1+ i)) (mapcar '+ x (setq x (list 9 i))))", "(10 3)"},
    {"LoopInsideTheLoop",
     "(setq i 0) (repeat 2 (setq x (list i i)) (setq r (list x (repeat 2 (setq x (list 7 i))))) (setq i (1+ i))) r",
     "((1 1) (7 1))"},
};

INSTANTIATE_TEST_SUITE_P(Rules, LoopRebindTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo::test
