/*
 * Manages the section storage of a curve and derives the grid facts that readers depend on.
 * Allocation and resizing bound the section count; once the sections are filled,
 * CheckCurveSections condenses their value counts and gamma steps into the header. The two plane
 * functions are plain arithmetic and touch no curve.
 */
#include "photometry/CurveHeader.h"

#include <cmath>
#include <utility>

#include "platform/NumberFormat.h"

namespace zo {

TCurveSection* TCurveHeader::Section(int number) {
  if (number < 1 || number > static_cast<int>(Sections.size())) return nullptr;
  return &Sections[static_cast<std::size_t>(number - 1)];
}

const TCurveSection* TCurveHeader::Section(int number) const {
  return const_cast<TCurveHeader*>(this)->Section(number);
}

std::optional<TCurveHeader> AllocCurve(int sectionCount) {
  if (sectionCount < 1 || sectionCount > kMaxCurveSections) return std::nullopt;
  TCurveHeader header;
  header.SectionCount = sectionCount;
  header.Sections.resize(static_cast<std::size_t>(sectionCount));
  return header;
}

void ClearCurveRecords(bool clearHeader, bool clearSections, TCurveHeader& header) {
  if (clearHeader) {
    // Assigning a fresh header would drop the sections, so they are moved aside and put back.
    std::vector<TCurveSection> sections = std::move(header.Sections);
    header = TCurveHeader{};
    header.Sections = std::move(sections);
  }
  if (clearSections) {
    for (TCurveSection& section : header.Sections) section = TCurveSection{};
  }
}

bool ResizeCurveSections(int sectionCount, TCurveHeader& header) {
  if (sectionCount < 0 || sectionCount > kMaxCurveSections) return false;
  // Clearing before the resize zeroes the slots that survive; added ones start zeroed.
  // SectionCount is left for the caller to set.
  ClearCurveRecords(false, true, header);
  header.Sections.resize(static_cast<std::size_t>(sectionCount));
  return true;
}

bool CheckCurveSections(TCurveHeader& header) {
  const int count = header.SectionCount;
  if (count > kMaxCurveSections || count > static_cast<int>(header.Sections.size())) return false;

  int maxValueCount = 0;
  for (int i = 1; i <= count; ++i) {
    const int valueCount = header.Section(i)->ValueCount;
    if (valueCount > TCurveData::kEntryCount) return false;
    if (valueCount > maxValueCount) maxValueCount = valueCount;
  }
  header.MaxValueCount = maxValueCount;

  // -1 until a section is seen; 0 once two sections disagree (and then final).
  double step = -1;
  // Steps 5, 5, 2.5 give 5, 5, then 0, after which the first test skips the rest. A first section
  // with step 0 settles it at 0 too.
  for (int i = 1; i <= count; ++i) {
    const double sectionStep = header.Section(i)->GammaStep;
    if (std::fabs(step) < 1e-8) continue;
    if (step < 0) {
      step = sectionStep;
    } else if (std::fabs(step - sectionStep) >= 1e-8) {
      step = 0;
    }
  }
  header.GammaStep = step;
  // A step still at -1 means no section was visited. MaxValueCount and GammaStep are already
  // overwritten when this returns false.
  if (std::fabs(step + 1) < 1e-8 || maxValueCount < 1) return false;

  if (count > 1 && header.StoredPlaneCount > 1 && std::fabs(header.PlaneSpacing) < 1e-8)
    header.GridFlags |= kUnevenPlanes;
  // Bits are only added, so flags from an earlier check persist unless the caller clears
  // GridFlags.
  if (std::fabs(step) < 1e-8) header.GridFlags |= kNoCommonGammaStep;
  return true;
}

// Both mirror planes are stored, hence the + 1: 24 planes keep 13 for kinds 2 and 3, and 7 for
// kind 4.
int PlanesForSymmetry(int planeCount, int symmetryKind) {
  switch (symmetryKind) {
    case 0:
      return planeCount;
    case 2:
    case 3:
      return planeCount / 2 + 1;
    case 4:
      return planeCount / 4 + 1;
    default:
      return 1;
  }
}

int PlanesFromStep(int planeCount, double spacing) {
  if (std::fabs(spacing) < 1e-8) return planeCount;
  const double planes = 360.0 / spacing;
  // Written as a negation so that a NaN spacing also yields 0, as a negative one does.
  if (!(planes >= 4 && planes <= 180)) return 0;
  return static_cast<int>(RoundHalfEven(planes));
}

}  // namespace zo
