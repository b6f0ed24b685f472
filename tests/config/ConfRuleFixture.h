#pragma once
// A configuration core with the configuration built-ins registered, named
// formulas the test supplies, and the warnings it wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/EnvironmentBlock.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"

namespace zo::test {

struct RuleCase {
  const char* text;
  const char* result;   // printed form of the value
  const char* warning;  // the last warning line without its prefix; "" for none
};

// A number result, or none for nil.
struct NumberCase {
  const char* text;
  std::optional<double> value;
};

class ConfRuleTest : public ::testing::Test {
 protected:
  ConfRuleTest() {
    EnvBlock().DecimalSeparator = ".";
    EnvBlock().ThousandSeparator = ",";
    core.SetWarningProcedure([this](const std::string& line) { warnings.push_back(line); });
    RegisterConfBuiltins(&core);
    SetConfFormulaReader([this](std::string_view name) -> std::optional<std::string> {
      const auto found = formulas.find(std::string(name));
      if (found == formulas.end()) return std::nullopt;
      return found->second;
    });
  }
  ~ConfRuleTest() override { SetConfFormulaReader(nullptr); }

  std::string Eval(std::string_view text) { return TLvCell::PrintString(core.EvalText(text, false)); }
  std::string LastWarning() const { return warnings.empty() ? std::string() : warnings.back(); }

  void ExpectAll(std::initializer_list<RuleCase> cases) {
    for (const RuleCase& c : cases) {
      Forget();
      EXPECT_EQ(Eval(c.text), c.result) << c.text;
      const std::string expected = *c.warning == '\0' ? "" : std::string("LispWarning(): ") + c.warning;
      EXPECT_EQ(LastWarning(), expected) << c.text;
    }
  }

  // Numbers within a relative 1e-14 (absolute near zero); infinities exactly.
  void ExpectNumbers(std::initializer_list<NumberCase> cases) {
    for (const NumberCase& c : cases) {
      Forget();
      const TLvCell* value = core.EvalText(c.text, false);
      if (!c.value) {
        EXPECT_TRUE(IsNil(value)) << c.text << " gave " << TLvCell::PrintString(value);
        continue;
      }
      ASSERT_TRUE(value != nullptr && (value->IsType(TLvTag::Real) || value->IsType(TLvTag::Int)))
          << c.text << " gave " << TLvCell::PrintString(value);
      const double got = TLvCell::AsFloat(value);
      if (std::isinf(*c.value)) {
        EXPECT_EQ(got, *c.value) << c.text;
      } else {
        EXPECT_NEAR(got, *c.value, std::max(1e-15, std::fabs(*c.value) * 1e-14)) << c.text;
      }
      EXPECT_EQ(LastWarning(), "") << c.text;
    }
  }

  // The core writes a warning only when it differs from the one before.
  void Forget() {
    core.Warning("-");
    warnings.clear();
  }

  TLvLispCore core;
  std::vector<std::string> warnings;
  std::map<std::string, std::string> formulas;
};

}  // namespace zo::test
