#pragma once
// The product rules of a rule-based descriptor, bound to the engine's rule
// hooks: after every load the descriptor's initial formulas run and each
// attribute, insert, source and photometry is bound to the formulas of its
// events; the events then hand the element to its formula through reserved
// rule variables and read the formula's value and further variables back.
// For a descriptor that is not rule-based no formula runs.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/LdsRuleHooks.h"

namespace zo {

class TDMConf;
class TLdsTables;
class TLvCell;

class TConfRuleHooks : public TLdsRuleHooks {
 public:
  explicit TConfRuleHooks(TDMConf& conf) : conf_(conf) {}

  void StoreAttribChange(TConfigEngine& engine, int attrib, std::string_view oldValue,
                         std::string_view newValue) override;
  [[nodiscard]] bool RunAttribOnlyIfRule(TConfigEngine& engine, int attrib, std::string_view value,
                                         bool& available) override;
  [[nodiscard]] bool RunAttribConstraintsHook(TConfigEngine& engine, int attrib, std::string_view value,
                                              std::int32_t& code) override;
  void RunQuietly(const std::function<void()>& ask) override;
  [[nodiscard]] bool RunInsertOnlyIfHook(TConfigEngine& engine, int insert) override;
  [[nodiscard]] bool RunInsertDrawHook(TConfigEngine& engine, int insert) override;
  [[nodiscard]] bool RunSourceCalcHook(TConfigEngine& engine, int source) override;
  [[nodiscard]] bool RunFotomTupleHook(TConfigEngine& engine, int fotom, int source, std::int32_t& tupleNumber,
                                       TLdsTuple& tuple) override;
  void RunCompositionInit(TConfigEngine& engine) override;
  void StartReevaluation(TConfigEngine& engine, std::int32_t unitOfMeasure) override;
  void FinishReevaluation(TConfigEngine& engine) override;
  bool RulesReportConfError(TConfigEngine& engine) override;
  bool TakeAnotherPassRequest(TConfigEngine& engine) override;

  // Sets the attribute variables and the bound flags of every element.
  void BindRuleHooks(TConfigEngine& engine);

 private:
  struct TRule {
    std::string Name;  // the formula's name
    std::string Text;
  };
  // The formula bound to the element for the event: both the binding row
  // and the formula row must exist.
  [[nodiscard]] bool FindRule(const TLdsTables& tables, std::string_view event, std::string_view element, TRule& rule);
  std::optional<TRule> ReadRule(const TLdsTables& tables, std::string_view event, std::string_view element);
  TLvCell* Run(const TRule& rule);
  // The constraints variables after the rule ran with a value.
  std::int32_t ApplyConstraints(TConfigEngine& engine, int attrib, std::string_view value, const TRule& rule);
  [[nodiscard]] bool ApplySourceValue(TLdsTables& tables, int source, TLvCell* value);
  void HandOverSource(const TLdsTables& tables, int source);

  TDMConf& conf_;
  // While a re-evaluation runs its rules stay as they are: each binding is
  // read from the sets table once, found or not, by owner, event and element.
  int reevaluations_ = 0;
  std::unordered_map<std::string, std::optional<TRule>> rules_;
};

// Applies an ON_INSERT_DRAW value, a list of (KEY argument) items, to the insert.
void ApplyInsertDrawKeys(TLdsTables& tables, int insert, TLvCell* value);

}  // namespace zo
