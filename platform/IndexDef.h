#pragma once
// An index definition of a data set: its name, its fields (";"-separated) and
// its options.

#include <string>

namespace zo {

enum TIndexOption : unsigned {
  ixPrimary = 1,
  ixUnique = 2,
  ixDescending = 4,
  ixCaseInsensitive = 8,
};

struct TIndexDef {
  std::string name;
  std::string fields;
  unsigned options = 0;

  bool Has(TIndexOption option) const { return (options & option) != 0; }
};

}  // namespace zo
