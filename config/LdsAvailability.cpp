/*
 * Decides whether an attribute is available and whether one of its values is allowed under the
 * current values of others, and can force those others until the value fits. Availability asks the
 * enclosing groups and the rule hook first, then the ONLYIF text, and is stored in the attribute,
 * where later group walks read it. Value conditions sit in one block per attribute:
 * AddValueCondition fills it, and both the check and the forcing step through it with
 * GetValueCondition by moving a position forward. Forcing calls itself for each attribute it
 * changes, re-evaluates through the engine's hook, and ends early once the protected choice is
 * seen to hold.
 */
#include "config/LdsAvailability.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "config/LdsLookups.h"
#include "config/MatchCodeList.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::string_view kAndItem = "\\AND\\";
constexpr std::string_view kOrItem = "\\OR\\";

// NextAttrib is one past the last attribute in use, so a value of 5 accepts 1 to 4. The second
// limit keeps the number inside the table whatever the counter says.
bool IsAvailabilityAttrib(const TLdsTables& tables, int a) { return a > 0 && a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; }

std::string Upper(std::string_view text) {
  std::string result(TrimText(text));
  UpperCaseAscii(result);
  return result;
}

// The text split at every occurrence of the separator.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  // Empty parts are kept: "a%%b" split at "%" gives "a", "" and "b". The parts are views into the
  // caller's text, which must outlive them.
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text = text.substr(at + separator.size());
  }
  parts.push_back(text);
  return parts;
}

// The "%"-separated clauses after the first part, upper-cased and trimmed,
// up to the first empty one.
std::vector<std::string> PercentClauses(std::string_view text) {
  std::vector<std::string> clauses;
  const std::vector<std::string_view> parts = SplitAt(text, "%");
  // Part 0 is the logic word or the plain code list, which callers read themselves. In "OR%A 1%%B
  // 2" the empty clause ends the list, so just "A 1" is returned.
  for (std::size_t k = 1; k < parts.size(); ++k) {
    std::string clause = Upper(parts[k]);
    if (clause.empty()) break;
    clauses.push_back(std::move(clause));
  }
  return clauses;
}

// A clause "NAME codes...": the attribute number (0 when unknown) and the code list.
std::pair<int, std::string> ClauseOf(const TLdsTables& tables, std::string clause) {
  std::string name;
  TakeWord(name, clause, false);
  return {FindAttrib(tables, name), std::string(TrimText(clause))};
}

// Twenty characters is also the cut given to values in CheckValueConstraints and Apply, so both
// sides are handled at the same length.
std::string CurrentCut(const TLdsTables& tables, int n) { return CutLdsText(tables.Attrib(n).CurrentValue, 20); }

// The "\AND\" clauses of a condition text: each names an attribute and its
// code list; an attribute that does not exist is skipped.
bool AndClausesHold(const TLdsTables& tables, std::string_view text) {
  if (!MatchCodeList(kAndItem, text)) return true;
  const std::vector<std::string_view> parts = SplitAt(text, kAndItem);
  // Starts at 1 because the part before the first "\AND\" holds codes for the condition's own
  // attribute, which the caller has already matched.
  for (std::size_t k = 1; k < parts.size(); ++k) {
    std::string clause(TrimText(parts[k]));
    std::string name;
    TakeWord(name, clause, false);
    const int m = FindAttrib(tables, name);
    if (m > 0 && !MatchCodeList(tables.Attrib(m).CurrentValue, TrimText(clause))) return false;
  }
  return true;
}

// Whether the value of attribute n that the caller judges by is in the code
// list; an attribute without such a value matches nothing.
bool ValueMatches(const TAttribValueOf& valueOf, int n, std::string_view codes) {
  const std::optional<std::string> value = valueOf(n);
  return value && MatchCodeList(*value, codes);
}

// The word before the first "%" picks the logic; any word but OR and AND makes the attribute
// unavailable. OR ends at the first match and AND at the first mismatch, so reaching the end means
// false for OR and true for AND. Clauses naming an unknown attribute are skipped: if no clause is
// left to test, AND answers true and OR false.
bool ByOnlyIfClauses(const TLdsTables& tables, const TLdsAttrib& attrib, const TAttribValueOf& valueOf) {
  const std::string_view text = attrib.OnlyIfValues;
  const std::string logic = Upper(text.substr(0, text.find('%')));
  if (logic != "OR" && logic != "AND") return false;
  const bool any = logic == "OR";
  for (const std::string& clause : PercentClauses(text)) {
    const auto [n, codes] = ClauseOf(tables, clause);
    if (n == 0) continue;
    const bool match = ValueMatches(valueOf, n, codes);
    if (any && match) return true;
    if (!any && !match) return false;
  }
  return !any;
}

bool ByOnlyIf(const TLdsTables& tables, const TLdsAttrib& attrib, const TAttribValueOf& valueOf) {
  const int n = attrib.OnlyIfAttrib;
  // Checked before the table is indexed below. The name must agree as well, so a number that now
  // belongs to a different attribute fails the condition.
  if (!IsAvailabilityAttrib(tables, n)) return false;
  return tables.Attrib(n).Name == attrib.OnlyIfName && ValueMatches(valueOf, n, attrib.OnlyIfValues);
}

// Forcing of values: the attributes and values being forced on the way down,
// so that a cycle of conditions ends.
class TConstraintForcer {
 public:
  // q is kept as a view, so the caller's string must last as long as this object.
  TConstraintForcer(TConfigEngine& engine, std::string_view q, int b) : engine_(engine), q_(q), b_(b) {}

  std::int32_t Apply(int a, std::string_view value, std::int32_t& valueNumber, std::int32_t& condAttrib);

 private:
  // Forces attribute n to the value wanted by `codes` unless its current
  // value `current` already matches; the result as ApplyValueConstraints.
  std::int32_t Force(int n, std::string_view current, std::string_view codes);
  // Tries the conditions stored for value number j of attribute a, and leaves in condAttrib the
  // attribute tried last.
  std::int32_t WalkEntries(int a, std::int32_t j, std::int32_t& condAttrib);

  TConfigEngine& engine_;
  // The choice to protect: q_ is the value that attribute b_ must still hold after a
  // re-evaluation.
  std::string_view q_;
  int b_;
  // Holds just the active chain: Force pushes a pair before it recurses and pops it afterwards, so
  // another branch may try the same pair again.
  std::vector<std::pair<int, std::string>> path_;
  // Unlike path_, this is never reduced, so it limits the work of the whole run and not its depth.
  int forced_ = 0;
};

// Alternatives can branch at every level; past this many forced values the
// conditions are taken as unable to settle.
constexpr int kMaxForcedValues = 10000;

std::int32_t TConstraintForcer::Force(int n, std::string_view current, std::string_view codes) {
  if (MatchCodeList(current, codes)) return kConstraintApplied;
  const std::string wanted = WantedValue(codes);
  const std::pair<int, std::string> step{n, wanted};
  // The pair has to repeat, not just the attribute. If forcing 3 to "A" leads to 5 and then back
  // to 3 with "A", the chain ends; a return to 3 with "B" goes on. The counter comes last in the
  // test, so steps refused for a cycle or for depth are not counted.
  if (std::find(path_.begin(), path_.end(), step) != path_.end() ||
      path_.size() >= static_cast<std::size_t>(kLdsMaxAttribs) || ++forced_ > kMaxForcedValues)
    return kConstraintNotApplied;
  // A value that is not of n's form cannot be forced on it; the words for
  // none and for no value are the engine's own and always can.
  const bool ownWord = wanted == "NESSUNO" || wanted == "NESSUNA" || wanted == "N_A";
  if (!ownWord && !CheckValueForm(engine_.Tables(), n, wanted)) return kConstraintNotApplied;
  // Stored before the recursion, because the conditions met further down are judged by current
  // values.
  StoreAttribValue(engine_, n, wanted);
  path_.push_back(step);
  // Throwaway outputs: the caller's value number and condition attribute must not be overwritten
  // by those of a deeper level.
  std::int32_t valueNumber = 0;
  std::int32_t condAttrib = 0;
  const std::int32_t result = Apply(n, wanted, valueNumber, condAttrib);
  path_.pop_back();
  return result;
}

std::int32_t TConstraintForcer::WalkEntries(int a, std::int32_t j, std::int32_t& condAttrib) {
  // A reference to the live tables, so values forced for one entry are seen when the next entry is
  // tested.
  const TLdsTables& tables = engine_.Tables();
  int p = -1;
  std::string text;
  std::int32_t n = 0;
  if (!GetValueCondition(tables, j, a, p, text, n)) return kConstraintApplied;
  // Taken from the first entry and kept for the rest: one "\OR\" there makes the whole walk a
  // choice among alternatives.
  const bool alternatives = MatchCodeList(kOrItem, text);
  std::int32_t r = kConstraintNotApplied;
  do {
    condAttrib = n;
    if (n < 1) return kConstraintApplied;
    const std::string x = CutLdsText(TrimText(text), 250);
    // Read once per entry. Steps on the entry's own attribute are tested against this value even
    // after an earlier step has forced another; "%" clauses read theirs afresh.
    const std::string current = CurrentCut(tables, n);
    // Each step: the attribute to test (and force), its code list, and
    // whether it is a "%" clause naming an attribute of its own.
    struct TStep {
      int Attrib;
      std::string Codes;
      bool Clause;
    };
    std::vector<TStep> steps;
    if (!alternatives) {
      steps.push_back({n, x, false});
    } else if (x.find('%') == std::string::npos) {
      for (std::string_view alternative : SplitAt(x, kOrItem)) steps.push_back({n, std::string(TrimText(alternative)), false});
    } else {
      // In the "%" form the text before the first "%" belongs to n, while each later clause brings
      // an attribute of its own.
      steps.push_back({n, Upper(std::string_view(x).substr(0, x.find('%'))), false});
      for (const std::string& clause : PercentClauses(x)) {
        auto [m, codes] = ClauseOf(tables, clause);
        // A clause naming no attribute has nothing to test or force.
        if (m > 0) steps.push_back({m, std::move(codes), true});
      }
    }
    for (const TStep& step : steps) {
      if (step.Clause) condAttrib = step.Attrib;
      const std::string value = step.Clause ? tables.Attrib(step.Attrib).CurrentValue : current;
      // Just kConstraintChoiceHolds ends the walk. Any other result is replaced by that of the
      // next step, so the value finally returned is the last step's.
      r = Force(step.Attrib, value, step.Codes);
      if (r == kConstraintChoiceHolds) return r;
    }
    // Moves past the entry just found; without it GetValueCondition would return the same one
    // again.
    ++p;
  } while (p <= kLdsMaxCondEntries && GetValueCondition(tables, j, a, p, text, n));
  return r;
}

// Brings attribute a to the value as far as its conditions permit. A listed value has its
// conditions walked; an unlisted one is accepted for the Misura and Testo kinds or when the lookup
// answers kValueNotAvailable, and otherwise stays not applied. Force calls this again for the
// attributes it changes, so one request can run through several levels.
std::int32_t TConstraintForcer::Apply(int a, std::string_view value, std::int32_t& valueNumber,
                                      std::int32_t& condAttrib) {
  const std::string cut = CutLdsText(value, 20);
  const TLdsAttrib& attrib = engine_.Tables().Attrib(a);
  std::int32_t r = kConstraintNotApplied;
  if (attrib.HasConstraints == 1) {
    const std::int32_t j = FindAttribValue(engine_.Tables(), a, cut);
    valueNumber = j;
    if (j > 0) {
      r = WalkEntries(a, j, condAttrib);
      if (r == kConstraintChoiceHolds) return r;
    } else if (attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto || j == kValueNotAvailable) {
      r = kConstraintApplied;
    }
  } else {
    r = kConstraintApplied;
  }
  // The value is stored and re-evaluated just when its conditions were met and a hook is set; with
  // no hook the result is returned without storing.
  if (r == kConstraintApplied && engine_.ReevaluateHook) {
    StoreAttribValue(engine_, a, cut);
    engine_.ReevaluateHook();
    const TLdsTables& tables = engine_.Tables();
    // Re-evaluation may have changed b or its list of values, so q must both still be listed and
    // be current. The test runs at each level, and a success deep down is passed straight up.
    if (FindAttribValue(tables, b_, q_) > 0 && tables.Attrib(b_).CurrentValue == q_) r = kConstraintChoiceHolds;
  }
  return r;
}

}  // namespace

std::string WantedValue(std::string_view text) {
  // These words are found anywhere in the text and in this order of preference: "N_A NESSUNA"
  // gives "NESSUNA".
  if (text.empty() || text.find("NESSUNO") != std::string_view::npos) return "NESSUNO";
  if (text.find("NESSUNA") != std::string_view::npos) return "NESSUNA";
  if (text.find("N_A") != std::string_view::npos) return "N_A";
  // The first code asked for, at most four characters: a shorter code must
  // not take the blank after it.
  std::string codes(text);
  std::string first;
  TakeWord(first, codes, false);
  return Utf8Substr(first, 0, 4);
}

bool RunAttribOnlyIfHook(TConfigEngine& engine, int a, std::string_view value, bool& available) {
  const TLdsTables& tables = engine.Tables();
  int parent = tables.Attrib(a).ParentAttrib;
  // A parent of 0 or below ends the walk, and the upper limit keeps the index inside the table.
  for (int steps = 0; parent > 0 && parent <= kLdsMaxAttribs && steps < kLdsMaxAttribs; ++steps) {
    const TLdsAttrib& group = tables.Attrib(parent);
    // Reads the stored flag and does not work it out again, so a group must be evaluated before
    // its members.
    if (group.Available == 0) {
      available = false;
      return true;
    }
    parent = group.ParentAttrib;
  }
  // Returning false means undecided, which sends the caller on to the ONLYIF conditions.
  if (tables.Header.RuleBased != 1 || tables.Attrib(a).HookBound != 1) return false;
  return engine.Hooks().RunAttribOnlyIfRule(engine, a, value, available);
}

bool IsAttribAvailable(TConfigEngine& engine, int a) {
  const TLdsTables& tables = engine.Tables();
  return IsAttribAvailableBy(engine, a, [&tables](int n) -> std::optional<std::string> {
    return tables.Attrib(n).CurrentValue;
  });
}

bool IsAttribAvailableBy(TConfigEngine& engine, int a, const TAttribValueOf& valueOf) {
  TLdsTables& tables = engine.Tables();
  if (!IsAvailabilityAttrib(tables, a)) return false;
  TLdsAttrib& attrib = tables.Attrib(a);
  bool available = true;
  // A decision by group or rule is final and the ONLYIF text is then not looked at. With neither a
  // decision nor a condition the attribute stays available.
  if (!RunAttribOnlyIfHook(engine, a, attrib.CurrentValue, available) && attrib.HasOnlyIf == 1) {
    available = attrib.OnlyIfValues.find('%') != std::string::npos ? ByOnlyIfClauses(tables, attrib, valueOf)
                                                                    : ByOnlyIf(tables, attrib, valueOf);
  }
  attrib.Available = available ? 1 : 0;
  return available;
}

bool AddValueCondition(TLdsTables& tables, std::int32_t v, int a, std::int32_t condAttrib, std::string_view values) {
  const TLdsValueCond entry{v, condAttrib, CutLdsText(values, 250)};
  const int used = std::min(tables.Counts.CondBlocksUsed, kLdsMaxCondBlocks);
  for (int k = 1; k <= used; ++k) {
    TLdsValueCondBlock& block = tables.CondBlock(k);
    if (block.Attrib != a) continue;
    for (int e = 1; e <= kLdsMaxCondEntries; ++e) {
      TLdsValueCond& slot = block.Entries[static_cast<std::size_t>(e - 1)];
      // A slot is free while its CondAttrib is below 1, so condAttrib must be at least 1 for the
      // new entry to count as taken.
      if (slot.CondAttrib >= 1) continue;
      slot = entry;
      block.EntryCount = e;
      return true;
    }
    // A full block is not continued in a second one, since an attribute refers to a single block.
    return false;
  }
  if (tables.Counts.CondBlocksUsed >= kLdsMaxCondBlocks) return false;
  const int number = ++tables.Counts.CondBlocksUsed;
  TLdsValueCondBlock& block = tables.CondBlock(number);
  // Clears what the record held before; the -1 marks the slots as free for the search above.
  block.Entries.fill(TLdsValueCond{0, -1, {}});
  block.Attrib = a;
  block.Entries[0] = entry;
  block.EntryCount = 1;
  // The link GetValueCondition starts from; it also checks that the block names the attribute in
  // return.
  tables.Attrib(a).CondBlock = number;
  return true;
}

bool GetValueCondition(const TLdsTables& tables, std::int32_t v, int a, int& p, std::string& values,
                       std::int32_t& condAttrib) {
  const int number = tables.Attrib(a).CondBlock;
  if (number < 1 || number > tables.Counts.CondBlocksUsed || number > kLdsMaxCondBlocks) return false;
  const TLdsValueCondBlock& block = tables.CondBlock(number);
  if (block.Attrib != a) return false;
  if (p == 0) throw ELdsRangeError("value condition position 0");
  const int last = std::min(block.EntryCount, kLdsMaxCondEntries);
  // On failure p and the outputs stay untouched. If the entries belong to values 2, 5 and 2,
  // asking for 2 from -1 gives position 1, asking again from 2 gives 3, and from 4 nothing.
  for (int e = p < 0 ? 1 : p; e <= last; ++e) {
    const TLdsValueCond& entry = block.Entries[static_cast<std::size_t>(e - 1)];
    if (entry.Value != v) continue;
    values = entry.Values;
    condAttrib = entry.CondAttrib;
    p = e;
    return true;
  }
  return false;
}

std::int32_t CheckValueConstraints(TConfigEngine& engine, int a, std::string_view value, std::int32_t& valueNumber,
                                   std::int32_t& condAttrib) {
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(a);
  if (attrib.HasConstraints == 0) return kValueAllowed;
  const std::string cut = CutLdsText(value, 20);
  const std::int32_t j = FindAttribValue(tables, a, cut);
  valueNumber = j;
  const bool freeKind = attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto;
  std::int32_t code = -1;
  if (j > 0 || freeKind) {
    // A verdict from the hook replaces the stored conditions. Free kinds stop after it, because
    // their value need not have a number to look conditions up by.
    if (engine.Hooks().RunAttribConstraintsHook(engine, a, cut, code)) return code;
    if (freeKind) return kValueAllowed;
  } else if (j == kValueNotAvailable) {
    return kValueAllowed;
  } else {
    LogProc(Utf8Substr("Controllo. Valore non trovato (" + cut + ")", 0, 52));
    return kValueUnknown;
  }
  int p = -1;
  std::string text;
  std::int32_t n = 0;
  if (!GetValueCondition(tables, j, a, p, text, n)) return kValueAllowed;
  const bool alternatives = MatchCodeList(kOrItem, text);
  do {
    // Leaves the caller with the attribute of the entry that decided, which tells it what stood in
    // the way.
    condAttrib = n;
    if (n < 1) return kValueAllowed;
    if (MatchCodeList(CurrentCut(tables, n), text)) {
      // A failed "\AND\" clause forbids the value at once, even when further alternatives follow.
      if (!AndClausesHold(tables, text)) return kValueForbidden;
      if (alternatives) return kValueAllowed;
    } else if (!alternatives) {
      return kValueForbidden;
    }
    ++p;
  } while (p <= kLdsMaxCondEntries && GetValueCondition(tables, j, a, p, text, n));
  // Alternatives that reach this point found no match, while plain conditions reach it by having
  // all held.
  return alternatives ? kValueForbidden : kValueAllowed;
}

std::int32_t ApplyValueConstraints(TConfigEngine& engine, int a, std::string_view value, std::int32_t& valueNumber,
                                   std::string_view q, int b, std::int32_t& condAttrib) {
  // A new forcer per call, so the chain and the counter start empty.
  return TConstraintForcer(engine, q, b).Apply(a, value, valueNumber, condAttrib);
}

}  // namespace zo
