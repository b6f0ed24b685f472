#include "config/GivenValues.h"

#include <algorithm>
#include <iterator>

#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "config/ValueAcceptance.h"

namespace zo {

std::string ApplyGivenValues(TConfigEngine& engine, const TGivenValues& values) {
  for (const auto& [attribute, value] : values) {
    const int a = FindAttrib(engine.Tables(), attribute);
    if (const TValueVerdict verdict = SetAttribValue(engine, a, value); !verdict)
      return attribute + " " + value + ": " + ValueRefusalText(engine, a, verdict);
    ReevaluateConfiguration(engine);
  }
  // A later value may have the rules replace an earlier one: what is drawn
  // or printed then is not what was asked for.
  for (auto given = values.begin(); given != values.end(); ++given) {
    const auto& [attribute, value] = *given;
    const bool givenAgain = std::any_of(std::next(given), values.end(),
                                        [&](const auto& later) { return later.first == attribute; });
    const std::string& current = engine.Tables().Attrib(FindAttrib(engine.Tables(), attribute)).CurrentValue;
    if (!givenAgain && current != value) return attribute + " " + value + ": replaced by the rules with " + current;
  }
  return {};
}

}  // namespace zo
