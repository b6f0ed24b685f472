#pragma once
// Table-driven checks of built-ins: each case evaluates a text on the
// fixture's core and compares the printed result, the last warning and,
// where it matters, the kind of the result.

#include "LispTestFixture.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace zo::test {

struct BuiltinCase {
  const char* text;
  const char* result;   // printed form of the value
  const char* warning;  // the message of the last warning, "" for none
};

struct KindCase {
  const char* text;
  TLvTag tag;
  const char* result;  // printed form of the value
};

class BuiltinCaseTest : public LispTest {
 protected:
  void ExpectAll(std::initializer_list<BuiltinCase> cases) {
    for (const BuiltinCase& c : cases) {
      ForgetWarnings();
      EXPECT_EQ(Eval(c.text), c.result) << c.text;
      const std::string expected = *c.warning == '\0' ? "" : std::string("LispWarning(): ") + c.warning;
      EXPECT_EQ(LastWarning(), expected) << c.text;
    }
  }

  void ExpectKinds(std::initializer_list<KindCase> cases) {
    for (const KindCase& c : cases) {
      ForgetWarnings();
      const TLvCell* value = core.EvalText(c.text, false);
      ASSERT_NE(value, nullptr) << c.text;
      EXPECT_EQ(value->Tag(), c.tag) << c.text;
      EXPECT_EQ(TLvCell::PrintString(value), c.result) << c.text;
      EXPECT_EQ(LastWarning(), "") << c.text;
    }
  }

  // The value of a REAL or INT result as a double; none for other results.
  std::optional<double> Number(const char* text) {
    const TLvCell* value = core.EvalText(text, false);
    if (value == nullptr || !(value->IsType(TLvTag::Real) || value->IsType(TLvTag::Int))) return std::nullopt;
    return TLvCell::AsFloat(value);
  }

 private:
  // The core passes a warning on only when it differs from the one before;
  // a different line in between lets a case repeat its predecessor's warning.
  void ForgetWarnings() {
    core.Warning("-");
    warnings.clear();
  }
};

}  // namespace zo::test
