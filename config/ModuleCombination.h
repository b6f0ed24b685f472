#pragma once
// The search of LV_Combine and LV_Combine1: the sequences of modules (one of
// the first list, then modules of the second, then repetitions of the
// longest) whose total comes close to a distance, in the order found.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zo::conf_builtins {

struct TModule {
  double length = 0;
  std::string code;
  std::string text;  // the length as the candidates write it
  std::string index;  // the entry number
};

struct TCombineRec {
  std::string lengths;
  std::string codes;
  double sum = 0;
  std::int32_t count = 0;
  double diff = 0;
  double absDiff = 0;
};

// The candidates of a line and the shortest module of both lists.
struct TModuleCombinations {
  std::vector<TCombineRec> candidates;
  double minLen = 0;
};

// How far one search may go. A line of three sizes over a dozen positions
// keeps under 60,000 candidates; a second list of many nearly equal modules
// over forty positions would make more than a rule can hold in memory.
struct TCombineLimits {
  long steps = 100'000'000;
  std::size_t candidates = 100'000;
};

// A search that went past its limits: its answer would be incomplete.
class ECombineLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The candidates for a target from modules a (the first position) and b;
// `first` is the form of LV_Combine1. Raises ECombineLimit past the limits.
TModuleCombinations CombineModules(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b,
                                   bool first, const TCombineLimits& limits = {});

// The pieces of a sequence text between its "-".
std::vector<std::string> SplitSequence(const std::string& text);
// A piece that is a whole decimal number, else false.
bool ParseSequenceNumber(const std::string& text, double& value);

}  // namespace zo::conf_builtins
