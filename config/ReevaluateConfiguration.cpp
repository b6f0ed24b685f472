#include "config/ReevaluateConfiguration.h"

#include <algorithm>
#include <string>

#include "config/CatalogueChecks.h"
#include "config/ColorFromCode.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"

namespace zo {
namespace {

constexpr int kMaxPasses = 5;
constexpr int kMaxScans = 50;
// The unit setting of the rules; nothing in the program changes it.
constexpr std::int32_t kUnitOfMeasure = 0;

bool IsRuleBased(const TLdsTables& tables) { return tables.Header.RuleBased != 0; }

int LastAttrib(const TLdsTables& tables) { return std::min(tables.Counts.NextAttrib - 1, kLdsMaxAttribs); }

bool IsMissing(std::string_view value) { return value.empty() || value == "N_A"; }

bool IsFreeValueKind(std::uint8_t kind) { return kind == kAttribMisura || kind == kAttribTesto; }

// The availability of attribute n and the value it should hold; true when
// its value was replaced, which calls for a new scan.
bool ResolveOne(TConfigEngine& engine, int n) {
  TLdsTables& tables = engine.Tables();
  TValueFlags& flags = tables.AttribState(n).AllowedFlags;
  FillValueFlags(true, flags);
  TLdsAttrib& attrib = tables.Attrib(n);
  if (!IsAttribAvailable(engine, n)) {
    if (!IsMissing(attrib.CurrentValue)) {
      AssignAttribValue(engine, n, "N_A");
      // Set after the assignment, which marks any changed measure or text as replaced.
      attrib.CheckResult = kCheckMadeUnavailable;
    }
    FillValueFlags(false, flags);
    return false;
  }
  const std::string value = attrib.CurrentValue;
  if (IsRuleBased(tables)) AssignAttribValue(engine, n, value);
  if (IsFreeValueKind(attrib.Kind)) {
    // A measure or a text has no values to choose from: one that fails is
    // marked replaced and starts a new scan; where the engine may replace
    // it (always without rules, else only a missing value) it takes the
    // attribute's default, never the value of another attribute.
    if (LogAttribValueCheck(engine, n, value)) return false;
    attrib.CheckResult = kCheckReplaced;
    if (!IsRuleBased(tables) || IsMissing(value)) AssignAttribValue(engine, n, attrib.Default);
    return true;
  }
  bool changed = IsMissing(value);
  std::string first;
  bool found = false;
  for (int j = 1; j <= attrib.ValueCount; ++j) {
    std::string text;
    std::uint8_t flag = 0;
    if (!GetAttribValue(tables, n, j, text, flag)) continue;
    if (!LogAttribValueCheck(engine, n, text)) {
      flags[static_cast<std::size_t>(j - 1)] = false;
      if (text == value) changed = true;
    } else if (!found) {
      first = std::move(text);
      found = true;
    }
  }
  if (!changed || !found) return false;
  attrib.CheckResult = kCheckReplaced;
  AssignAttribValue(engine, n, first);
  return true;
}

// Tells the rule hooks when a re-evaluation that they were told of ends.
class TReevaluationScope {
 public:
  TReevaluationScope(TConfigEngine& engine, bool ruleBased) : engine_(engine), ruleBased_(ruleBased) {}
  ~TReevaluationScope() {
    if (ruleBased_) engine_.Hooks().FinishReevaluation(engine_);
  }
  TReevaluationScope(const TReevaluationScope&) = delete;
  TReevaluationScope& operator=(const TReevaluationScope&) = delete;

 private:
  TConfigEngine& engine_;
  bool ruleBased_;
};

}  // namespace

void AssignAttribValue(TConfigEngine& engine, int a, std::string_view value) {
  if (a > 0) StoreAttribValue(engine, a, value);
}

void ResolveAttribAvailability(TConfigEngine& engine) {
  const TLdsTables& tables = engine.Tables();
  int start = 1;
  for (int scans = 1;; ++scans) {
    if (!IsRuleBased(tables)) start = 1;
    int restartAt = 0;
    for (int n = start; n <= LastAttrib(tables) && restartAt == 0; ++n) {
      if (ResolveOne(engine, n) && scans < kMaxScans) restartAt = std::max(n - 1, 1);
    }
    if (restartAt == 0) return;
    start = restartAt;
  }
}

void ReevaluateConfiguration(TConfigEngine& engine) {
  if (!engine.HasTables()) return;
  TLdsTables& tables = engine.Tables();
  TLdsRuleHooks& hooks = engine.Hooks();
  const bool ruleBased = IsRuleBased(tables);
  if (ruleBased) hooks.StartReevaluation(engine, kUnitOfMeasure);
  const TReevaluationScope scope(engine, ruleBased);
  engine.ConfErrorFlag = false;
  for (int a = 1; a <= LastAttrib(tables); ++a) tables.Attrib(a).CheckResult = kCheckUnchanged;
  for (int pass = 1;; ++pass) {
    ResolveAttribAvailability(engine);
    for (int a = 1; a <= LastAttrib(tables); ++a) {
      TLdsAttrib& attrib = tables.Attrib(a);
      const std::string value = attrib.CurrentValue;
      attrib.ColorValue = ColorFromValueText(value);
      // Written back unchanged, so that the rule variables carry every value.
      AssignAttribValue(engine, a, value);
      if (IsAttribAvailable(engine, a)) {
        if (!CheckAttribValue(engine, a)) engine.ConfErrorFlag = true;
        // Available again after being "N_A": the attribute starts from its default.
        if (value == "N_A") AssignAttribValue(engine, a, attrib.Default);
      } else {
        AssignAttribValue(engine, a, "N_A");
      }
    }
    if (ruleBased && hooks.RulesReportConfError(engine)) engine.ConfErrorFlag = true;
    if (!hooks.TakeAnotherPassRequest(engine) || pass >= kMaxPasses) return;
  }
}

}  // namespace zo
