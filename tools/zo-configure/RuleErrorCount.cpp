#include "tools/zo-configure/RuleErrorCount.h"

#include <string>

namespace zo::tools {
namespace {

// LV_DebugMsg writes its text through the same event, with no cell, as
// "F=(<context>): " (for a named context) and a blank before the text: rule
// output, not an error.
bool IsDebugMessage(const TLvLispCore& core, const std::string& message, const TLvCell* cell) {
  const std::string& context = core.Context();
  const std::string lead = (context.empty() ? std::string() : "F=(" + context + "): ") + " ";
  return cell == nullptr && message.starts_with(lead);
}

}  // namespace

TRuleErrorCount::TRuleErrorCount(TLvLispCore& core) : core_(core), passedOn_(core.OnError) {
  core_.OnError = [this](const std::string& message, TLvCell* cell) {
    if (!IsDebugMessage(core_, message, cell)) ++count_;
    if (passedOn_) passedOn_(message, cell);
  };
}

TRuleErrorCount::~TRuleErrorCount() { core_.OnError = passedOn_; }

}  // namespace zo::tools
