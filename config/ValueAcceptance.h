#pragma once
// The one rule by which an attribute takes a value, whoever gives it: the
// attribute panel, the value list, the drivers and the configuration
// document. A value is taken when it is well-formed for the attribute (one
// of its values for a list, a whole number within the limits for a measure,
// any text for a text) and the configuration as it stands allows it (the
// attribute applies, the catalogue admits it, its value conditions and
// rules allow it). Giving an attribute its current value changes nothing
// and is always taken.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

enum class TValueRefusal : std::uint8_t {
  None,
  NoAttribute,        // the number names no attribute of the descriptor
  NotText,            // malformed UTF-8, a lone surrogate half or a control character but tab and line breaks
  Separator,          // holds "[" (or "%" in a module list): the saved configuration could not hold it
  Blanks,             // blanks, tabs or line breaks around the value
  TooLong,            // more than the 255 characters an attribute keeps
  Reserved,           // "N_A", the engine's own word for an attribute that does not apply
  NotOneOfItsValues,  // a list value the list lacks, a word for none included
  NotANumber,         // a measure that is no whole number
  BelowMinimum,
  AboveMaximum,
  NotAvailable,    // the attribute does not apply to the configuration
  NotInCatalogue,  // a body value the catalogue does not offer
  NotAllowed       // a value condition or a rule of the descriptor forbids it now
};

struct TValueVerdict {
  TValueRefusal Refusal = TValueRefusal::None;
  // The attribute a value condition ties a NotAllowed value to; 0 for a rule.
  int ConditionAttrib = 0;

  bool Taken() const { return Refusal == TValueRefusal::None; }
  explicit operator bool() const { return Taken(); }
  friend bool operator==(const TValueVerdict&, const TValueVerdict&) = default;
};

// Whether the text is well-formed for attribute a, whatever the other
// attributes hold: text, separators, blanks, length, the reserved word, list
// membership, the measure's number form and limits.
[[nodiscard]] TValueVerdict CheckValueForm(const TLdsTables& tables, int a, std::string_view text);

// The one form an attribute keeps a value in: a measure that is a whole
// number as the rules and the catalogue write it ("+3080", "03080" and
// "3080" are all 3080, "-0" is 0), so that one configuration has one text;
// any other text as it is.
[[nodiscard]] std::string StoredValueForm(const TLdsTables& tables, int a, std::string_view text);

// Whether attribute a takes the text now: its current value, or a text of
// the right form that the configuration as it stands allows. Rules of a
// rule-based descriptor may run, without a word to the user; a default they
// set is put back: the question changes no value. A measure is judged in its
// stored form.
[[nodiscard]] TValueVerdict CheckValueTaken(TConfigEngine& engine, int a, std::string_view text);

// The same rule for a value the attribute already holds (a document's value
// once every value is in place): its current value gets no exception.
[[nodiscard]] TValueVerdict CheckHeldValue(TConfigEngine& engine, int a, std::string_view text);

// Why the value is refused, in a few words ("is above the maximum 4480");
// empty for a value taken.
std::string ValueRefusalText(const TConfigEngine& engine, int a, const TValueVerdict& verdict);

// The attribute's name, the value and why it is refused: "LUNGHEZZA 99999:
// is above the maximum 4480".
std::string DescribeRefusedValue(const TConfigEngine& engine, int a, std::string_view text,
                                 const TValueVerdict& verdict);

}  // namespace zo
