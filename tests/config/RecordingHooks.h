#pragma once
// Rule hooks for the engine tests: record what the engine hands over and
// answer as the test sets them.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "config/LdsRuleHooks.h"

namespace zo::test {

class RecordingHooks : public TLdsRuleHooks {
 public:
  std::vector<std::tuple<int, std::string, std::string>> Changes;
  std::map<int, bool> OnlyIfRule;           // attribute -> verdict of its ON_ATTRIB_ONLYIF rule
  std::map<int, std::int32_t> Constraints;  // attribute -> code of its ON_ATTRIB_CONSTRAINTS rule
  std::map<int, bool> InsertOnlyIf;         // insert -> its ON_INSERT_ONLYIF rule ran
  std::map<int, bool> InsertDraw;           // insert -> ON_INSERT_DRAW value not nil
  std::map<int, bool> SourceCalc;
  int CompositionInits = 0;

  void StoreAttribChange(TConfigEngine&, int attrib, std::string_view oldValue, std::string_view newValue) override {
    Changes.emplace_back(attrib, std::string(oldValue), std::string(newValue));
  }
  bool RunAttribOnlyIfRule(TConfigEngine&, int attrib, std::string_view, bool& available) override {
    const auto rule = OnlyIfRule.find(attrib);
    if (rule == OnlyIfRule.end()) return false;
    available = rule->second;
    return true;
  }
  bool RunAttribConstraintsHook(TConfigEngine&, int attrib, std::string_view, std::int32_t& code) override {
    const auto rule = Constraints.find(attrib);
    code = rule == Constraints.end() ? -1 : rule->second;
    return rule != Constraints.end();
  }
  bool RunInsertOnlyIfHook(TConfigEngine&, int insert) override { return InsertOnlyIf[insert]; }
  bool RunInsertDrawHook(TConfigEngine&, int insert) override { return InsertDraw[insert]; }
  bool RunSourceCalcHook(TConfigEngine&, int source) override { return SourceCalc[source]; }
  void RunCompositionInit(TConfigEngine&) override { ++CompositionInits; }
};

}  // namespace zo::test
