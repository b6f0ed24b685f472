#pragma once
// The values the user chose, each as last chosen, so that after a change the
// ones the rules no longer let stand are named where the change was made:
// the window's box, the line of zo-configure, the failure of a driver.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zo {

class TConfigEngine;
class TLdsTables;

struct TReplacedChoice {
  std::string Attribute;  // the attribute's name
  std::string Chosen;     // the value the user gave it
  std::string Current;    // the value the rules gave it instead
  bool operator==(const TReplacedChoice&) const = default;
};

class TUserChoices {
 public:
  // The user gave the attribute this value; an earlier choice of it is forgotten.
  void Chose(std::string_view attribute, std::string_view value);
  // Another product loaded or a configuration opened: no choice stands.
  void Clear() { choices_.clear(); }
  // After a change: the choices the tables no longer hold, in the order they
  // were made. They are forgotten then: the value the rules gave stands and
  // is named once, at the change that made it. An attribute the
  // configuration does not have now ("N_A") keeps its choice unnamed until
  // it has it again.
  [[nodiscard]] std::vector<TReplacedChoice> TakeReplaced(const TLdsTables& tables);

 private:
  std::vector<std::pair<std::string, std::string>> choices_;
};

// The drivers' line: "OTTICA WW: replaced by the rules with OPAL".
std::string ReplacedChoiceLine(const TReplacedChoice& replaced);

// The window's text, a line per choice in the program language: the
// attribute's caption, the value chosen and the value it holds now as the
// panel shows them.
std::string ReplacedChoicesMessage(const TConfigEngine& engine, const std::vector<TReplacedChoice>& replaced);

}  // namespace zo
