#pragma once
// What the composition scan extracts from the live configuration of a
// modular luminaire: its line, lamp type, four sides, the corner element's
// length and one branch record per element group. The engine owns one and
// every scan rewrites it; the views, the part list and the sheets read it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zo {

// One side of the composition.
struct CAT_Lati {
  std::uint8_t Present = 0;
  std::string SideName;  // "LATO1".."LATO4" for a side found, else empty
  double Length = -1.0;  // -1 for a side not found
};

// One element group: the group start that opens it, the side it stands on
// (-1 until its GER_ attribute says) and its member attributes in decimal.
struct TBranchRecord {
  std::int32_t AttribNumber = 0;
  std::int32_t Side = -1;
  std::vector<std::string> Members;
};

struct TCompositionScan {
  std::string Line;      // CompositionLine: the value of LINEA
  std::string LampType;  // CompositionLampType: the value of TIPOLAMP
  std::int32_t AngleLength = 0;
  std::array<CAT_Lati, 4> Sides;  // side k is Sides[k - 1]
  std::vector<TBranchRecord> Branches;
};

}  // namespace zo
