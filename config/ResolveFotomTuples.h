#pragma once
// Which photometric file a descriptor photometry uses now: its only file, the
// first tuple whose codes match the current values of its influencing
// attributes, or, with an ON_FOTOM_TUPLE rule bound, the tuple the rule
// chooses for each light source.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/ConfigEngine.h"

namespace zo {

// One photometry in force: its file, tuple number and factors.
struct TFotomActive {
  std::string File;
  std::int32_t Tuple = -1;
  double Factor1 = 1.0;
  double Factor2 = 0.0;
  double Factor3 = 0.0;

  friend bool operator==(const TFotomActive&, const TFotomActive&) = default;
};

// The run-wide table of photometries in force: entries 0..100.
inline constexpr int kFotomActiveCapacity = 100;
using TFotomActiveTable = std::array<TFotomActive, kFotomActiveCapacity + 1>;

// Fills results[0 .. count - 1] and the photometry's CurrentFile and
// Resolved; every entry of `results` starts from its defaults. count is 0
// for a photometry out of range or not in use, 1 for a file or a tuple
// chosen by the attributes, and the number of tuples the rule chose. Rule
// choices beyond the table's entries are logged and left out.
void ResolveFotomTuples(TConfigEngine& engine, int fotomIndex, int& count, std::span<TFotomActive> results);

}  // namespace zo
