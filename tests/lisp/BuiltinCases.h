#pragma once
// Table-driven checks of built-ins: each case is a rule text, the printed
// form of its value and the message of the last warning it left.

#include "LispTestFixture.h"

#include <initializer_list>
#include <string>

namespace zo::test {

class BuiltinCases : public LispTest {
 protected:
  struct Case {
    std::string text;
    std::string result;   // printed form of the value
    std::string warning;  // the last warning line's message, "" for none
  };

  void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      warnings.clear();
      EXPECT_EQ(Eval(c.text), c.result) << c.text;
      const std::string expected = c.warning.empty() ? "" : "LispWarning(): " + c.warning;
      EXPECT_EQ(LastWarning(), expected) << c.text;
    }
  }
};

}  // namespace zo::test
