#pragma once
// Where the product rules of a rule-based descriptor enter the engine. The
// engine calls these at fixed points (a value change, the availability and
// value checks, the insert and source tests, the end of every load); the rule
// module overrides them. This base class is the engine without rules: no rule
// is bound, so every test answers that no rule ran.

#include <cstdint>
#include <functional>
#include <string_view>

#include "config/LdsRecords.h"

namespace zo {

class TConfigEngine;

class TLdsRuleHooks {
 public:
  virtual ~TLdsRuleHooks() = default;

  // The value of attribute `attrib` changed from `oldValue` to `newValue`:
  // the rule variables of the attribute follow.
  virtual void StoreAttribChange(TConfigEngine& engine, int attrib, std::string_view oldValue,
                                 std::string_view newValue);

  // The ON_ATTRIB_ONLYIF rule of the attribute, given the value: true when it
  // ran, with its verdict in `available`. The group walk is the engine's.
  [[nodiscard]] virtual bool RunAttribOnlyIfRule(TConfigEngine& engine, int attrib, std::string_view value,
                                                 bool& available);

  // The ON_ATTRIB_CONSTRAINTS rule: true when it ran, `code` then 0 (allowed)
  // or 3 (not allowed); -1 when it did not run.
  [[nodiscard]] virtual bool RunAttribConstraintsHook(TConfigEngine& engine, int attrib, std::string_view value,
                                                      std::int32_t& code);

  // Runs `ask` with the rules' dialogs silent: rules asked whether a value
  // would be taken tell the user nothing (the engine runs them again when
  // the value is set).
  virtual void RunQuietly(const std::function<void()>& ask);

  // The ON_INSERT_ONLYIF and ON_INSERT_DRAW rules of an insert.
  [[nodiscard]] virtual bool RunInsertOnlyIfHook(TConfigEngine& engine, int insert);
  [[nodiscard]] virtual bool RunInsertDrawHook(TConfigEngine& engine, int insert);

  // The ON_SOURCE_CALC rule of a source: whether the source is in place.
  [[nodiscard]] virtual bool RunSourceCalcHook(TConfigEngine& engine, int source);

  // The ON_FOTOM_TUPLE rule of photometry `fotom` for source `source`: true
  // when it chose a tuple (1..500), given out in `tupleNumber`, with the
  // tuple's file and factors written into `tuple`.
  [[nodiscard]] virtual bool RunFotomTupleHook(TConfigEngine& engine, int fotom, int source, std::int32_t& tupleNumber,
                                               TLdsTuple& tuple);

  // After every load: the descriptor's initial formulas and the binding of
  // the rules to its elements.
  virtual void RunCompositionInit(TConfigEngine& engine);

  // Before the passes of a re-evaluation of a rule-based descriptor: no
  // configuration error yet (CONF_ERROR$ nil) and the unit of measure
  // (UNITA_MISURA$).
  virtual void StartReevaluation(TConfigEngine& engine, std::int32_t unitOfMeasure);
  // After the last pass of that re-evaluation, however it ended.
  virtual void FinishReevaluation(TConfigEngine& engine);
  // Whether the rules reported a configuration error (CONF_ERROR$).
  virtual bool RulesReportConfError(TConfigEngine& engine);
  // Whether the rules asked for another pass (GEN_LOOP_ENGINE$); a request
  // found is withdrawn.
  virtual bool TakeAnotherPassRequest(TConfigEngine& engine);
};

}  // namespace zo
