/*
 * Runs the formulas bound to the elements of a rule-based descriptor and carries their results
 * into its tables. RunCompositionInit runs the starting formulas and then marks the elements that
 * have a rule. A later event finds its rule with FindRule, sets reserved variables such as ATTRIB$
 * or INSERTN$, evaluates the formula and reads its value or the variables it left. The events
 * share those variables, so they are set just before a run and read before the next one. Between
 * StartReevaluation and FinishReevaluation the rules looked up are kept in rules_.
 */
#include "config/ConfRuleHooks.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "config/LdsTables.h"
#include "lisp/LvCell.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

bool RuleBased(const TLdsTables& tables) { return tables.Header.RuleBased != 0; }

// The position of the text among the items, letter case ignored; -1 when absent.
int IndexOfNoCase(const std::vector<std::string>& items, std::string_view text) {
  for (std::size_t k = 0; k < items.size(); ++k)
    if (EqualsIgnoringCase(items[k], text)) return static_cast<int>(k);
  return -1;
}

constexpr const char* kAttribOnlyIf = "ON_ATTRIB_ONLYIF";
constexpr const char* kAttribConstraints = "ON_ATTRIB_CONSTRAINTS";
constexpr const char* kInsertDraw = "ON_INSERT_DRAW";
constexpr const char* kInsertOnlyIf = "ON_INSERT_ONLYIF";
constexpr const char* kSourceCalc = "ON_SOURCE_CALC";
constexpr const char* kFotomTuple = "ON_FOTOM_TUPLE";

}  // namespace

// Takes two lookups: the descriptor's own row for the event and element gives the formula's name,
// then the common "*" row of that name gives its text.
std::optional<TConfRuleHooks::TRule> TConfRuleHooks::ReadRule(const TLdsTables& tables, std::string_view event,
                                                               std::string_view element) {
  TRule rule;
  if (!conf_.ReadConfSet(tables.Header.Name, event, element, rule.Name)) return std::nullopt;
  // The name is the key of the next lookup, which line ends left on it would spoil.
  StripCrLf(rule.Name);
  if (!conf_.ReadConfSet("*", "LV_FORMULA", rule.Name, rule.Text)) return std::nullopt;
  return rule;
}

// Outside a re-evaluation the sets are read afresh at each call; inside one the first answer is
// kept. The caller's rule changes only when a formula is found.
bool TConfRuleHooks::FindRule(const TLdsTables& tables, std::string_view event, std::string_view element,
                              TRule& rule) {
  std::optional<TRule> found;
  if (reevaluations_ == 0) {
    found = ReadRule(tables, event, element);
  } else {
    // The line feeds keep the parts apart: without them "AB" with "C" and "A" with "BC" would
    // share a key.
    std::string key = tables.Header.Name;
    key.append(1, '\n').append(event).append(1, '\n').append(element);
    auto [at, added] = rules_.try_emplace(std::move(key));
    if (added) at->second = ReadRule(tables, event, element);
    // A copy, because found is moved out below and the kept rule must stay whole for the next
    // call. An element without a rule is kept as an empty entry, so its absence is not looked up
    // again either.
    found = at->second;
  }
  if (!found) return false;
  rule = std::move(*found);
  return true;
}

TLvCell* TConfRuleHooks::Run(const TRule& rule) { return conf_.EvalRule(rule.Name, rule.Text); }

void TConfRuleHooks::StoreAttribChange(TConfigEngine& engine, int attrib, std::string_view oldValue,
                                       std::string_view newValue) {
  const TLdsTables& tables = engine.Tables();
  // An unchanged value returns early, so the OLD_ variable keeps the value before the last real
  // change. When W goes from 10 to 20, OLD_W becomes 10 and W becomes 20.
  if (!RuleBased(tables) || oldValue == newValue) return;
  const std::string& name = tables.Attrib(attrib).Name;
  conf_.SetRuleVariable(kRuleString, "OLD_" + name, oldValue);
  conf_.SetRuleVariable(kRuleString, name, newValue);
}

void TConfRuleHooks::RunCompositionInit(TConfigEngine& engine) {
  const TLdsTables& tables = engine.Tables();
  if (!RuleBased(tables)) return;
  std::string list;
  if (conf_.ReadConfSet(tables.Header.Name, "LV_FORMULA_INIT_COMPO", "", list)) {
    std::vector<std::string> names;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
      // The lines are split at the line feed only, so a carriage return would stay at the end of
      // the formula's name.
      std::erase(line, '\r');
      names.push_back(line);
    }
    conf_.RunFormulaList(false, names);
  }
  // Binding is done with or without a list of starting formulas, and after they have run.
  BindRuleHooks(engine);
}

void TConfRuleHooks::StartReevaluation(TConfigEngine&, std::int32_t unitOfMeasure) {
  // Clears the error an earlier evaluation may have left, so that RulesReportConfError tells of
  // this one.
  conf_.SetLispVariable(kRuleNil, "CONF_ERROR$", "");
  conf_.SetLispVariable(kRuleInteger, "UNITA_MISURA$", std::to_string(unitOfMeasure));
  // Counted last: a start that fails is never finished.
  ++reevaluations_;
}

void TConfRuleHooks::FinishReevaluation(TConfigEngine&) {
  // Re-evaluations can nest, and only the end of the outermost drops the kept rules. Each
  // successful start therefore needs exactly one finish, or the rules would stay kept or be
  // dropped too early.
  if (--reevaluations_ == 0) rules_.clear();
}

bool TConfRuleHooks::RulesReportConfError(TConfigEngine&) { return conf_.ReadConfErrorFlag(); }

bool TConfRuleHooks::TakeAnotherPassRequest(TConfigEngine&) {
  if (!conf_.ReadGenLoopFlag()) return false;
  // The request is cleared as it is taken, so one request gives one more pass; a rule has to ask
  // again for another.
  conf_.SetLispVariable(kRuleNil, "GEN_LOOP_ENGINE$", "");
  return true;
}

// Flags are only raised here: an element without a rule keeps the flag it already had.
void TConfRuleHooks::BindRuleHooks(TConfigEngine& engine) {
  TLdsTables& tables = engine.Tables();
  if (!RuleBased(tables)) return;
  conf_.SetLispVariable(kRuleString, "COMPOSITION$", tables.Header.Name);
  TRule rule;
  // Entries count from 1 and the Next counter is one past the last used, so a counter of 4 visits
  // 1, 2 and 3. The minimum stops a counter that is too large at the end of the table.
  for (int a = 1; a < std::min(tables.Counts.NextAttrib, kLdsMaxAttribs + 1); ++a) {
    TLdsAttrib& attrib = tables.Attrib(a);
    if (attrib.Name.empty()) continue;
    conf_.SetRuleVariable(kRuleString, attrib.Name, attrib.CurrentValue);
    if (FindRule(tables, kAttribOnlyIf, attrib.Name, rule)) attrib.HookBound = 1;
    if (FindRule(tables, kAttribConstraints, attrib.Name, rule)) {
      attrib.HasConstraints = 1;
      attrib.HookBound = 1;
    }
  }
  for (int i = 1; i < std::min(tables.Counts.NextInsert, kLdsMaxInserts + 1); ++i) {
    TLdsInsert& insert = tables.Insert(i);
    // One flag stands for both events, so the second is looked up only when the first has no rule.
    // The hooks look up their own event again before running.
    if (FindRule(tables, kInsertDraw, insert.Name, rule) || FindRule(tables, kInsertOnlyIf, insert.Name, rule))
      insert.HookBound = 1;
  }
  for (int s = 1; s < std::min(tables.Counts.NextSource, kLdsMaxSources + 1); ++s) {
    TLdsSource& source = tables.Source(s);
    if (FindRule(tables, kSourceCalc, source.Symbol, rule)) source.HookBound = 1;
  }
  for (int f = 1; f < std::min(tables.Counts.NextFotom, kLdsMaxFotoms + 1); ++f) {
    TLdsFotom& fotom = tables.Fotom(f);
    if (FindRule(tables, kFotomTuple, fotom.Name, rule)) fotom.HookBound = 1;
  }
}

// Returns true when the availability was decided, by an enclosing group or by the rule, and only
// then sets available. The group walk comes before the rule-based test, so it also holds for
// descriptors without rules.
bool TConfRuleHooks::RunAttribOnlyIfRule(TConfigEngine& engine, int attrib, std::string_view value,
                                         bool& available) {
  const TLdsTables& tables = engine.Tables();
  // An enclosing group that is not available decides; the walk is bounded
  // so that a parent chain that loops cannot hold it.
  int parent = tables.Attrib(attrib).ParentAttrib;
  for (int steps = 0; parent > 0 && parent <= kLdsMaxAttribs && steps < kLdsMaxAttribs; ++steps) {
    if (tables.Attrib(parent).Available == 0) {
      available = false;
      return true;
    }
    parent = tables.Attrib(parent).ParentAttrib;
  }
  const TLdsAttrib& a = tables.Attrib(attrib);
  TRule rule;
  if (!RuleBased(tables) || a.HookBound != 1 || !FindRule(tables, kAttribOnlyIf, a.Name, rule)) return false;
  conf_.SetLispVariable(kRuleString, "ATTRIB$", a.Name);
  conf_.SetLispVariable(kRuleString, "VALUE$", value);
  // Any value other than nil makes the attribute available.
  available = !IsNil(Run(rule));
  return true;
}

// Returns false with code -1 when there is no rule. Otherwise code is 0 when the value is accepted
// and 3 when it is not.
bool TConfRuleHooks::RunAttribConstraintsHook(TConfigEngine& engine, int attrib, std::string_view value,
                                              std::int32_t& code) {
  code = -1;
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& a = tables.Attrib(attrib);
  TRule rule;
  if (!RuleBased(tables) || !FindRule(tables, kAttribConstraints, a.Name, rule)) return false;
  // These variables are the rule's answer and are shared by all attributes; without the reset,
  // ApplyConstraints could read what the rule of another attribute left.
  for (const char* name : {"ON$", "OFF$", "DESCRIPTION$", "DEFAULT$", "MIN$", "MAX$"})
    conf_.SetLispVariable(kRuleNil, name, "nil");
  conf_.SetLispVariable(kRuleString, "ATTRIB$", a.Name);
  conf_.SetLispVariable(kRuleString, "VALUE$", value);
  if (IsNil(Run(rule))) {
    // For these two kinds a rule that answers nil sets no limit, so the value passes without a
    // warning.
    if (a.Kind == kAttribMisura || a.Kind == kAttribTesto) {
      code = 0;
    } else {
      code = 3;
      conf_.Lisp().Warning("Bad call: " + a.Name + "/" + std::string(value) + "/" + rule.Name);
    }
    return true;
  }
  code = ApplyConstraints(engine, attrib, value, rule);
  return true;
}

void TConfRuleHooks::RunQuietly(const std::function<void()>& ask) {
  // The dialogs come back however the rules end.
  class TSilentDialogs {
   public:
    // The dialogs are saved in the initialiser list, before the body takes them away. A nested
    // call saves the null of the outer one and puts that back.
    explicit TSilentDialogs(TLvLispCore& lisp) : lisp_(lisp), dialogs_(lisp.Dialogs()) { lisp_.SetDialogs(nullptr); }
    ~TSilentDialogs() { lisp_.SetDialogs(dialogs_); }
    TSilentDialogs(const TSilentDialogs&) = delete;
    TSilentDialogs& operator=(const TSilentDialogs&) = delete;

   private:
    TLvLispCore& lisp_;
    TLvDialogs* dialogs_;
  };
  const TSilentDialogs silent(conf_.Lisp());
  ask();
}

// Starts from code 3 and lets the rule's variables turn it to 0; nothing below turns it back to 3.
std::int32_t TConfRuleHooks::ApplyConstraints(TConfigEngine& engine, int attrib, std::string_view value,
                                              const TRule& rule) {
  TLdsTables& tables = engine.Tables();
  const std::uint8_t kind = tables.Attrib(attrib).Kind;
  const std::string name = tables.Attrib(attrib).Name;
  std::int32_t code = 3;
  bool isTrue = false;
  std::string text;
  double number = 0;
  // All reads share isTrue, text and number, so each result must be used before the next call.
  // setDefault relies on text still holding DEFAULT$.
  const auto holds = [&](const char* variable) { return conf_.ReadRuleVariable(variable, isTrue, text, number); };

  // A default the attribute does not take is told as the rule's other failures are.
  const auto setDefault = [&] {
    if (CheckValueForm(tables, attrib, text)) {
      StoreAttribValue(engine, attrib, text);
    } else {
      conf_.Lisp().Warning("Value refused: " + name + "/" + text + "/" + rule.Name);
    }
  };
  if ((kind == kAttribListino || kind == kAttribStruttura) && holds("DEFAULT$")) setDefault();
  std::vector<std::string> on, off, descriptions, defaults;
  if (conf_.ReadRuleList("ON$", on)) {
    const int n = IndexOfNoCase(on, value);
    if (n >= 0) {
      code = 0;
      // Display texts come only from positions the list has.
      if (conf_.ReadRuleList("DESCRIPTION$", descriptions) && static_cast<int>(descriptions.size()) > n) {
        if (descriptions.size() == 1) {
          // A single text belongs to the value being tested, wherever its record is in the
          // attribute's list.
          const std::int32_t j = FindAttribValue(tables, attrib, value);
          // A value FindAttribValue gives has its record: the text always has a place.
          if (j > 0) static_cast<void>(SetValueDisplayText(tables, attrib, j, descriptions[0]));
        } else {
          // Several texts go to the value records in order and the last one serves the rest: two
          // texts over four values give positions 0, 1, 1, 1.
          const int count = tables.Attrib(attrib).ValueCount;
          // Values past the end of the value table have no record for a text.
          for (int j = 1; j <= count; ++j)
            if (!SetValueDisplayText(tables, attrib, j,
                                     descriptions[std::min<std::size_t>(j - 1, descriptions.size() - 1)]))
              break;
        }
      }
    }
  }
  // A list that lacks the value accepts it, even if ON$ did not. A listed value leaves the code as
  // ON$ set it.
  if (conf_.ReadRuleList("OFF$", off) && IndexOfNoCase(off, value) < 0) code = 0;
  switch (kind) {
    case kAttribMisura:
      // For this kind any one of the three variables is enough to accept. A limit the rule does
      // not set keeps its value in the table.
      if (holds("DEFAULT$")) {
        code = 0;
        setDefault();
      }
      if (holds("MIN$")) {
        code = 0;
        tables.Attrib(attrib).MinValue = number;
      }
      if (holds("MAX$")) {
        code = 0;
        tables.Attrib(attrib).MaxValue = number;
      }
      if (code == 3) conf_.Lisp().Warning("Unsuccess call: " + name + "/" + std::string(value) + "/" + rule.Name);
      break;
    case kAttribTesto:
      code = 0;
      if (holds("DEFAULT$")) setDefault();
      break;
    case kAttribGroupStart:
    case kAttribGroupEnd:
      code = 0;
      break;
    default:
      // Here DEFAULT$ is read as a list, and a value in it is accepted whatever ON$ and OFF$ said.
      if (conf_.ReadRuleList("DEFAULT$", defaults) && IndexOfNoCase(defaults, value) >= 0) code = 0;
  }
  return code;
}

bool TConfRuleHooks::RunInsertOnlyIfHook(TConfigEngine& engine, int insert) {
  const TLdsTables& tables = engine.Tables();
  TRule rule;
  if (!RuleBased(tables) || !FindRule(tables, kInsertOnlyIf, tables.Insert(insert).Name, rule)) return false;
  conf_.SetLispVariable(kRuleInteger, "INSERTN$", std::to_string(insert));
  conf_.SetLispVariable(kRuleString, "INSERT$", tables.Insert(insert).Name);
  // The formula's value is dropped: true says that a rule ran, not what it answered.
  Run(rule);
  return true;
}

bool TConfRuleHooks::RunInsertDrawHook(TConfigEngine& engine, int insert) {
  TLdsTables& tables = engine.Tables();
  TRule rule;
  if (!RuleBased(tables) || !FindRule(tables, kInsertDraw, tables.Insert(insert).Name, rule)) return false;
  conf_.SetLispVariable(kRuleInteger, "INSERTN$", std::to_string(insert));
  conf_.SetLispVariable(kRuleString, "INSERT$", tables.Insert(insert).Name);
  TLvCell* value = Run(rule);
  // Leaves before ApplyInsertDrawKeys, which first clears code, lamp and colour and sets the
  // quantity to 1; a nil answer thus keeps the insert as it was.
  if (IsNil(value)) return false;
  ApplyInsertDrawKeys(tables, insert, value);
  return true;
}

void TConfRuleHooks::HandOverSource(const TLdsTables& tables, int source) {
  const TLdsSource& s = tables.Source(source);
  conf_.SetLispVariable(kRuleString, "SOURCE$", s.Symbol);
  conf_.SetLispVariable(kRuleInteger, "INSERTN$", std::to_string(s.InsertIndex));
  // An index outside the insert table gives empty CODE$ and LAMP$ instead of a read past the
  // table, while INSERTN$ still carries the index.
  const bool known = s.InsertIndex >= 1 && s.InsertIndex <= kLdsMaxInserts;
  conf_.SetLispVariable(kRuleString, "CODE$", known ? tables.Insert(s.InsertIndex).Code : std::string());
  conf_.SetLispVariable(kRuleString, "LAMP$", known ? tables.Insert(s.InsertIndex).Lamp : std::string());
}

bool TConfRuleHooks::RunSourceCalcHook(TConfigEngine& engine, int source) {
  TLdsTables& tables = engine.Tables();
  if (!RuleBased(tables)) return false;
  TRule rule;
  // A source with no binding counts as done and gives true. A binding whose formula is missing, or
  // a formula that answers nil, gives false.
  if (!conf_.ReadConfSet(tables.Header.Name, kSourceCalc, tables.Source(source).Symbol, rule.Name)) return true;
  if (!FindRule(tables, kSourceCalc, tables.Source(source).Symbol, rule)) return false;
  conf_.SetLispVariable(kRuleInteger, "SOURCEN$", std::to_string(source));
  HandOverSource(tables, source);
  TLvCell* value = Run(rule);
  if (IsNil(value)) return false;
  return ApplySourceValue(tables, source, value);
}

// (insert x y z [dx [dy [dz [photometry]]]]), each element evaluated; the
// reading stops at the first element that fails.
bool TConfRuleHooks::ApplySourceValue(TLdsTables& tables, int source, TLvCell* value) {
  TLdsSource& s = tables.Source(source);
  std::string insertName = "nil";
  // T accepts the source as it stands: directions, photometry and connection are not touched.
  if (value->IsType(TLvTag::T)) return true;
  if (value->IsType(TLvTag::List)) {
    std::vector<TLvCell*> elements;
    for (TLvCell* link = value; link != nullptr; link = TLvCell::Cdr(link)) elements.push_back(TLvCell::Car(link));
    // Starts from the present values, so a short list keeps the rest: after (A 1 2 3 0) the
    // position is 1, 2, 3 and only the first direction component becomes 0.
    double numbers[6] = {s.Position.x, s.Position.y, s.Position.z,
                         s.FluxDirection.x, s.FluxDirection.y, s.FluxDirection.z};
    try {
      for (std::size_t k = 0; k < elements.size() && k < 8; ++k) {
        TLvCell* element = TLvCell::Eval(elements[k]);
        if (k == 0) {
          insertName = TLvCell::AsText(element);
        } else if (k <= 6) {
          numbers[k - 1] = TLvCell::AsFloat(element);
          // The position is stored only once all three numbers are read, so a failure at y or z
          // keeps the old one whole. The direction is stored after each component.
          if (k == 3) s.Position = {numbers[0], numbers[1], numbers[2]};
          if (k >= 4) s.FluxDirection = {numbers[3], numbers[4], numbers[5]};
        } else {
          s.FotomName = CutLdsText(TLvCell::AsText(element), 20);
        }
      }
    } catch (...) {
      // the fields not read keep their values
    }
  }
  // Done even when the list gave no direction or its reading failed, so both directions agree.
  s.SecondDirection = {static_cast<float>(s.FluxDirection.x), static_cast<float>(s.FluxDirection.y),
                       static_cast<float>(s.FluxDirection.z)};
  const int fotom = FindFotom(tables, s.FotomName);
  // FindFotom gives 0 for a name it does not know; the source then keeps its FotomIndex and is not
  // connected.
  if (fotom == 0) {
    conf_.Lisp().Warning(CutLdsText("Error in source " + s.FotomName, 36));
    return false;
  }
  s.FotomIndex = fotom;
  if (ConnectSourceToInsert(tables, source, insertName)) return true;
  conf_.Lisp().Warning("Error connecting source to insert" + insertName);
  return false;
}

bool TConfRuleHooks::RunFotomTupleHook(TConfigEngine& engine, int fotom, int source, std::int32_t& tupleNumber,
                                       TLdsTuple& tuple) {
  TLdsTables& tables = engine.Tables();
  TRule rule;
  if (!RuleBased(tables) || !FindRule(tables, kFotomTuple, tables.Fotom(fotom).Name, rule)) return false;
  conf_.SetLispVariable(kRuleString, "FOTOM$", tables.Fotom(fotom).Name);
  HandOverSource(tables, source);
  TLvCell* value = Run(rule);
  if (IsNil(value)) return false;
  std::int32_t number = -1;
  std::string fileName = tuple.FileName;
  // The first factor starts at 1 whatever the tuple held, while the other two start from the
  // tuple.
  double factors[3] = {1.0, tuple.Factor2, tuple.Factor3};
  try {
    int k = 0;
    // The elements are number, file name and up to three factors. The limit of five keeps k - 2
    // within the array; (7 A 0.5) sets number 7, file A and the first factor only.
    for (TLvCell* link = value->IsType(TLvTag::List) ? value : nullptr; link != nullptr && k < 5;
         link = TLvCell::Cdr(link), ++k) {
      TLvCell* element = TLvCell::Eval(TLvCell::Car(link));
      if (k == 0) {
        number = TLvCell::AsInteger(element);
      } else if (k == 1) {
        fileName = TLvCell::AsText(element);
      } else {
        factors[k - 2] = TLvCell::AsFloat(element);
      }
    }
  } catch (...) {
    // the rest keep their defaults
  }
  // The results are written before the number is checked, so the caller's number and tuple change
  // even when false is returned. An unread number stays -1 and is refused below.
  tupleNumber = number;
  tuple.FileName = CutLdsText(fileName, 12);
  tuple.Factor1 = factors[0];
  tuple.Factor2 = factors[1];
  tuple.Factor3 = factors[2];
  if (number >= 1 && number <= 500) {
    tables.Source(source).TupleNumber = number;
    return true;
  }
  conf_.Lisp().Warning("Error in num tuple " + std::to_string(number));
  return false;
}

}  // namespace zo
