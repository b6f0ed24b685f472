#pragma once
// A loaded photometric curve: the header of the curve row and its sections.
// Symmetry kinds: 0 none, 1 rotational, 2 about C0-C180, 3 about C90-C270,
// 4 about both planes. Angles are degrees.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "photometry/CurveSection.h"

namespace zo {

inline constexpr int kMaxCurveSections = 360;

// GridFlags bits: the C-planes are not evenly spaced, the sections have no
// common gamma step. A curve with any bit set is irregular.
inline constexpr std::uint8_t kUnevenPlanes = 1;
inline constexpr std::uint8_t kNoCommonGammaStep = 2;

struct TCurveHeader {
  std::uint8_t GridFlags = 0;
  std::uint8_t SymmetryKind = 0;
  std::uint8_t PhotometryType = 0;
  std::uint8_t LuminaireType = 0;
  std::int32_t SectionCount = 0;      // sections held, 1..360
  bool KeepUnits = false;             // values left unscaled by catalogue flux / 1000
  std::int32_t StoredPlaneCount = 0;  // C-planes stored for the symmetry
  std::int32_t PlaneCount = 0;        // C-planes over the full circle
  std::string CurveCode;              // at most 80 characters
  double CatalogueFlux = 0;           // lumens
  double DownwardFluxPercent = 0;
  double EfficiencyPercent = 0;
  std::int32_t MaxValueCount = 0;  // largest ValueCount over the sections
  double GammaStep = 0;            // common gamma step, 0 when the sections differ
  double PlaneSpacing = 0;         // 0..180, 0 for unevenly spaced planes
  std::array<double, 10> DirectRatios{};
  // The allocated sections: section number i (1-based) is Sections[i - 1].
  std::vector<TCurveSection> Sections;

  // Section by its 1-based number; nullptr when that slot is not allocated.
  TCurveSection* Section(int number);
  const TCurveSection* Section(int number) const;
};

// A zeroed header with SectionCount = n and n zeroed sections; nullopt when n
// lies outside 1..360.
std::optional<TCurveHeader> AllocCurve(int sectionCount);

// Zeroes the header fields (the sections stay allocated) and/or every section.
void ClearCurveRecords(bool clearHeader, bool clearSections, TCurveHeader& header);

// Zeroes every section, then keeps exactly sections 1..n allocated. False, and
// nothing changes, when n lies outside 0..360.
bool ResizeCurveSections(int sectionCount, TCurveHeader& header);

// Sets MaxValueCount, GammaStep and GridFlags from the sections. False when no
// section holds a value, and for a header whose SectionCount exceeds its
// allocated sections or 360, or a section claiming more than 181 values.
bool CheckCurveSections(TCurveHeader& header);

// C-planes stored for a symmetry out of n planes over the full circle.
int PlanesForSymmetry(int planeCount, int symmetryKind);

// Planes over the full circle for a plane spacing; 0 when the spacing gives
// fewer than 4 or more than 180 planes. A zero spacing keeps n.
int PlanesFromStep(int planeCount, double spacing);

}  // namespace zo
