#pragma once
// A core whose warnings and printed output the test can read.

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zo::test {

class LispTest : public ::testing::Test {
 protected:
  LispTest() {
    core.SetWarningProcedure([this](const std::string& line) { warnings.push_back(line); });
    core.OnPrint = [this](const std::string& text) { printed += text; };
  }

  // The printed form of the text's result ("nil" for none).
  std::string Eval(std::string_view text) { return TLvCell::PrintString(core.EvalText(text, false)); }

  std::string LastWarning() const { return warnings.empty() ? std::string() : warnings.back(); }

  TLvCell* Global(std::string_view name) {
    TLvCell* symbol = core.CMM().FindSymbol(name, TagBit(TLvTag::Sym));
    return symbol != nullptr ? symbol->Value() : nullptr;
  }

  TLvLispCore core;
  std::vector<std::string> warnings;
  std::string printed;
};

}  // namespace zo::test
