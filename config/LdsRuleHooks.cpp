/*
 * Engine behaviour without product rules: notifications do nothing, and each question about a rule
 * answers that none ran, which leaves the decision to the engine.
 */
#include "config/LdsRuleHooks.h"

namespace zo {

void TLdsRuleHooks::StoreAttribChange(TConfigEngine&, int, std::string_view, std::string_view) {}

// With false returned, `available` stays as the caller set it.
bool TLdsRuleHooks::RunAttribOnlyIfRule(TConfigEngine&, int, std::string_view, bool&) { return false; }

// The question must still be asked here, or the caller would get no answer.
void TLdsRuleHooks::RunQuietly(const std::function<void()>& ask) { ask(); }

bool TLdsRuleHooks::RunAttribConstraintsHook(TConfigEngine&, int, std::string_view, std::int32_t& code) {
  // Overwrites whatever the caller held, so no earlier verdict survives.
  code = -1;
  return false;
}

bool TLdsRuleHooks::RunInsertOnlyIfHook(TConfigEngine&, int) { return false; }

bool TLdsRuleHooks::RunInsertDrawHook(TConfigEngine&, int) { return false; }

bool TLdsRuleHooks::RunSourceCalcHook(TConfigEngine&, int) { return false; }

bool TLdsRuleHooks::RunFotomTupleHook(TConfigEngine&, int, int, std::int32_t&, TLdsTuple&) { return false; }

void TLdsRuleHooks::RunCompositionInit(TConfigEngine&) {}

void TLdsRuleHooks::StartReevaluation(TConfigEngine&, std::int32_t) {}

void TLdsRuleHooks::FinishReevaluation(TConfigEngine&) {}

bool TLdsRuleHooks::RulesReportConfError(TConfigEngine&) { return false; }

bool TLdsRuleHooks::TakeAnotherPassRequest(TConfigEngine&) { return false; }

}  // namespace zo
