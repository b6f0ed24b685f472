#include "config/GivenValues.h"

#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "config/ValueAcceptance.h"

namespace zo {

std::string ApplyGivenValues(TConfigEngine& engine, const TGivenValues& values) {
  for (const auto& [attribute, value] : values) {
    const int a = FindAttrib(engine.Tables(), attribute);
    if (const TValueVerdict verdict = SetAttribValue(engine, a, value); !verdict)
      return attribute + " " + value + ": " + ValueRefusalText(engine, a, verdict);
    engine.UserChoices.Chose(attribute, value);
    ReevaluateConfiguration(engine);
    // What is drawn or printed then would not be what was asked for.
    if (const auto replaced = engine.UserChoices.TakeReplaced(engine.Tables()); !replaced.empty())
      return ReplacedChoiceLine(replaced.front());
  }
  return {};
}

}  // namespace zo
