/*
 * Rewrites the values of an irregular curve in place, one filter after another, and refreshes the
 * extremes last. The symmetry and gamma limit stages go through EachEntry, which gathers the new
 * values while the curve still holds the old ones, and Store, which then writes them back.
 * Smoothing instead writes each section as it goes. Values change but gamma angles, plane angles
 * and value counts do not, so every stage works on the same grid.
 */
#include "photometry/FilterStoredSections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "photometry/CurveIntensity.h"
#include "photometry/SmoothIntensityTable.h"
#include "photometry/SymmetrizeIntensityTable.h"

namespace zo {
namespace {

// New values of every section, entry by entry, set once all are computed: a
// symmetry letter reads the curve as the filter before it left it.
using TSectionValues = std::vector<std::vector<double>>;

// fmod keeps the sign of its dividend, so a negative remainder needs a full turn added: -30
// becomes 330, while 540 becomes 180.
double OnCircle(double c) {
  const double wrapped = std::fmod(c, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

double StoredAt(const TCurveHeader& curve, double c, double gamma) {
  return IrregularGridIntensity(curve, gamma, OnCircle(c));
}

// Element [i - 1][j] of the result belongs to section i, counted from 1, and its entry j, counted
// from 0. Store relies on this layout and on the value counts staying the same in between.
template <typename ValueAt>
TSectionValues EachEntry(const TCurveHeader& curve, ValueAt valueAt) {
  TSectionValues values;
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const TCurveSection& section = *curve.Section(i);
    std::vector<double>& plane = values.emplace_back();
    for (int j = 0; j < section.ValueCount; ++j) plane.push_back(valueAt(section, j));
  }
  return values;
}

void Store(const TSectionValues& values, TCurveHeader& curve) {
  for (int i = 1; i <= curve.SectionCount; ++i) {
    TCurveSection& section = *curve.Section(i);
    const std::vector<double>& plane = values[static_cast<std::size_t>(i - 1)];
    for (int j = 0; j < section.ValueCount; ++j) section.Data.SetValue(j, plane[static_cast<std::size_t>(j)]);
  }
}

// The first entry replaces both old extremes, so none survives from before the filters. The strict
// comparisons keep the first of several equal values, and a section without values keeps the
// extremes it had.
void SetExtremes(TCurveHeader& curve) {
  for (int i = 1; i <= curve.SectionCount; ++i) {
    TCurveSection& section = *curve.Section(i);
    for (int j = 0; j < section.ValueCount; ++j) {
      const double value = section.Data.Value(j);
      if (j == 0 || value < section.MinValue) section.MinValue = value, section.MinPosition = j;
      if (j == 0 || value > section.MaxValue) section.MaxValue = value, section.MaxPosition = j;
    }
  }
}

// Each section and its opposite plane on whole degrees, smoothed as the
// table smooths them, read back at the section's gamma angles. As in the
// table, the sections are smoothed in order, so one may continue into an
// opposite plane already smoothed.
void Smooth(TCurveHeader& curve, int width) {
  // One table serves all sections: both planes are refilled over every whole degree before each
  // smoothing.
  auto pair = std::make_unique<TIntensityTable>();
  pair->PlaneCount = 2;
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const double c = curve.Section(i)->PlaneAngle;
    for (int g = 0; g < kTableGammaCount; ++g) {
      pair->Intensities[0][static_cast<std::size_t>(g)] = StoredAt(curve, c, g);
      pair->Intensities[1][static_cast<std::size_t>(g)] = StoredAt(curve, c + 180, g);
    }
    SmoothIntensityTable(width, *pair);
    const TIntensityPlane& smoothed = pair->Intensities[0];
    TCurveSection& section = *curve.Section(i);
    for (int j = 0; j < section.ValueCount; ++j) {
      const double gamma = std::clamp(section.Data.Angle(j), 0.0, 180.0);
      // Capping the lower degree at 179 keeps low + 1 inside the 181 entries: gamma 180 gives low
      // 179 and share 1, which reads entry 180. Gamma 62.5 gives low 62 and share 0.5, halfway
      // between entries 62 and 63.
      const auto low = static_cast<std::size_t>(std::min(std::floor(gamma), 179.0));
      const double share = gamma - static_cast<double>(low);
      section.Data.SetValue(j, smoothed[low] + share * (smoothed[low + 1] - smoothed[low]));
    }
  }
}

// The mean over the circle at one gamma angle, each plane weighed by half
// its two gaps, as the flux of the curve weighs it.
double RotationalMean(const TCurveHeader& curve, double gamma) {
  const int n = curve.SectionCount;
  if (n == 1) return StoredAt(curve, curve.Section(1)->PlaneAngle, gamma);
  double mean = 0;
  for (int i = 1; i <= n; ++i) {
    // The neighbours of the first and last planes lie across 0°, hence the shift by 360. The gaps
    // are each counted twice, so dividing by 720 makes the weights add up to 1: planes at 0, 90
    // and 180 weigh 270/720, 180/720 and 270/720.
    const double next = i < n ? curve.Section(i + 1)->PlaneAngle : curve.Section(1)->PlaneAngle + 360;
    const double previous = i > 1 ? curve.Section(i - 1)->PlaneAngle : curve.Section(n)->PlaneAngle - 360;
    mean += (next - previous) / 720 * StoredAt(curve, curve.Section(i)->PlaneAngle, gamma);
  }
  return mean;
}

TSectionValues Symmetrised(const TCurveHeader& curve, char letter) {
  std::map<double, double> rotational;
  return EachEntry(curve, [&](const TCurveSection& section, int j) {
    const double c = section.PlaneAngle;
    const double gamma = section.Data.Angle(j);
    const auto at = [&](double angle) { return StoredAt(curve, angle, gamma); };
    switch (letter) {
      case 'H': {
        // The mean depends on gamma alone, so it is worked out once per gamma angle and shared by
        // the sections that store the same angle.
        const auto [it, added] = rotational.try_emplace(gamma, 0.0);
        if (added) it->second = RotationalMean(curve, gamma);
        return it->second;
      }
      // Averages each plane with its mirror image about C0-C180: 30 with 330. The next case
      // mirrors about C90-C270, 30 with 150.
      case 'I': return (at(c) + at(-c)) / 2;
      case 'L': return (at(c) + at(180 - c)) / 2;
      // Both mirrors together make four planes equal: for c = 30 they are 30, 330, 150 and 210.
      case 'M': return (at(c) + at(-c) + at(180 - c) + at(c - 180)) / 4;
      default: return at(CopiedPlaneAngle(letter, c));
    }
  });
}

TSectionValues Limited(const TCurveHeader& curve, double limit) {
  return EachEntry(curve, [&](const TCurveSection& section, int j) {
    const double gamma = section.Data.Angle(j);
    // The sign of the limit picks the side that goes dark, the limit itself included: 60 clears
    // gamma 60 and above, -60 clears gamma 0 to 60.
    const bool cleared = limit > 0 ? gamma >= limit : gamma <= std::fabs(limit);
    return cleared ? 0.0 : section.Data.Value(j);
  });
}

}  // namespace

void FilterStoredSections(const TCurveFilterFields& filters, TCurveHeader& curve) {
  if (curve.GridFlags == 0 || curve.SectionCount < 1 || curve.SectionCount > static_cast<int>(curve.Sections.size()))
    return;
  if (filters.Filter > 1) Smooth(curve, filters.Filter);
  // Symmetrised finishes reading the curve before Store changes it; writing entry by entry would
  // let a mirrored plane read values already averaged.
  if (IsSymmetryLetter(filters.SymmetryLetter)) Store(Symmetrised(curve, filters.SymmetryLetter[0]), curve);
  if (filters.GammaLimit != 0) Store(Limited(curve, filters.GammaLimit), curve);
  // Each stage may move the largest and smallest values, so the extremes are taken once from the
  // final ones.
  SetExtremes(curve);
}

}  // namespace zo
