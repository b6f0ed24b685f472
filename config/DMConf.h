#pragma once
// TDMConf: the configuration data module. It owns the rule core that runs
// the product rules, with the configuration built-ins registered into it,
// and the two network tables the rules need: the sets table A2_Sets (the
// rules and their bindings to descriptor events) and the code table A2_Gcod.
// It gives the engine the sets rows, named formulas and rule variables.
// Created third in the start-up, after the global data module; one per run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"

namespace zo {

class TDataLayer;
class TLvLispInspector;
class TR8Table;

// The kinds of a rule value.
enum TRuleValueKind : int { kRuleNil = 1, kRuleInteger = 3, kRuleReal = 4, kRuleString = 5 };

class TDMConf {
 public:
  TDMConf();
  ~TDMConf();
  TDMConf(const TDMConf&) = delete;
  TDMConf& operator=(const TDMConf&) = delete;

  // Binds both tables to the network connection with their primary keys,
  // opens them and registers the configuration built-ins. A sets table
  // missing from the catalogue is logged and the rest goes on; any failure
  // is logged and gives false.
  [[nodiscard]] bool OpenTables(TDataLayer& layer);
  // The start-up step: OpenTables, and on failure the message "Database not
  // available" captioned "Database error"; the start-up goes on either way.
  void Create(TDataLayer& layer);

  TLvLispCore& Lisp() { return lisp_; }
  TLvLispInspector& Inspector() { return *inspector_; }
  TR8Table* Sets() const { return sets_.get(); }
  TR8Table* Gcod() const { return gcod_.get(); }

  // The sets row of the five key parts: its setting (without one trailing
  // line feed, then one trailing carriage return), its description and its
  // parameters STS_PAR0001.. into the slots given, stopping at the first
  // missing field. False when the table is closed or the row is missing.
  [[nodiscard]] static bool ReadSetRecord(TR8Table* table, std::string_view owner, std::string_view setType,
                                          std::string_view key1, std::string_view key2, std::string_view key3,
                                          std::vector<std::string>& parameters, std::string& description,
                                          std::string& setting);
  [[nodiscard]] bool ReadConfSet(std::string_view owner, std::string_view setType, std::string_view key1,
                                 std::string& setting);

  // Evaluates a rule text under the context name; an error gives nil.
  TLvCell* EvalRule(std::string_view context, std::string_view text);
  // Runs the LV_FORMULA formulas named by the lines in order, pumping the
  // window messages before each one when asked.
  void RunFormulaList(bool pump, const std::vector<std::string>& names);

  // Sets a global rule variable from a text (see the .cpp); the symbol.
  TLvCell* SetLispVariable(int kind, std::string_view name, std::string_view text);
  // The same with the name upper-cased and the text "nil" read as empty.
  TLvCell* SetRuleVariable(int kind, std::string_view name, std::string_view text);
  // False for an unbound variable, nil and kinds without a reading.
  [[nodiscard]] bool ReadRuleVariable(std::string_view name, bool& isTrue, std::string& text, double& number);
  // The printed elements of a list variable, trimmed; true when there is one.
  [[nodiscard]] bool ReadRuleList(std::string_view name, std::vector<std::string>& list);
  bool ReadConfErrorFlag();
  bool ReadGenLoopFlag();

 private:
  TLvCell* Global(std::string_view name);

  TLvLispCore lisp_;
  std::unique_ptr<TLvLispInspector> inspector_;
  std::unique_ptr<TR8Table> sets_;
  std::unique_ptr<TR8Table> gcod_;
};

// Removes every carriage return and line feed.
void StripCrLf(std::string& text);

}  // namespace zo
