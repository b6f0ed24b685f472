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
    const std::string& attribute = given->first;
    const bool givenAgain = std::any_of(std::next(given), values.end(),
                                        [&](const auto& later) { return later.first == attribute; });
    const int a = FindAttrib(engine.Tables(), attribute);
    const std::string& current = engine.Tables().Attrib(a).CurrentValue;
    if (!givenAgain && current != StoredValueForm(engine.Tables(), a, given->second))
      return attribute + " " + given->second + ": replaced by the rules with " + current;
  }
  return {};
}

}  // namespace zo
