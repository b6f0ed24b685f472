// The errors the rule core reports while zo-configure runs: a command during
// which a rule failed (a text of "eval", a rule of the re-evaluation) fails.
#pragma once

#include <cstdint>

#include "lisp/LvLispCore.h"

namespace zo::tools {

class TRuleErrorCount {
 public:
  // Listens to the core's error event, passing each report on to the
  // handler that was there.
  explicit TRuleErrorCount(TLvLispCore& core);
  ~TRuleErrorCount();
  TRuleErrorCount(const TRuleErrorCount&) = delete;
  TRuleErrorCount& operator=(const TRuleErrorCount&) = delete;

  std::uint64_t Count() const { return count_; }

 private:
  TLvLispCore& core_;
  TLvLCellEvent passedOn_;
  std::uint64_t count_ = 0;
};

}  // namespace zo::tools
