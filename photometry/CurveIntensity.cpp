#include "photometry/CurveIntensity.h"

#include <algorithm>
#include <cmath>

#include "app/geometry/Angles.h"
#include "photometry/IntensityCheck.h"
#include "photometry/IrregularGrid.h"
#include "photometry/ValueAtGamma.h"

namespace zo {
namespace {

// The two sections to blend and the C coordinates they stand at.
struct TPlanePair {
  int First = 1;
  int Second = 1;
  double FirstC = 0;
  double SecondC = 0;
  double C = 0;  // the folded C, in the coordinate of FirstC and SecondC
};

TPlanePair EvenPlanePair(const TCurveHeader& h, double c) {
  TPlanePair pair;
  pair.C = c;
  pair.First = static_cast<int>(h.PlaneCount * c / 360) + 1;
  pair.Second = pair.First + 1;
  pair.FirstC = (pair.First - 1) * h.PlaneSpacing;
  pair.SecondC = (pair.Second - 1) * h.PlaneSpacing;
  return pair;
}

// Kinds 0, 2 and 4 read C from plane 1 at C0.
TPlanePair PairFromC0(const TCurveHeader& h, double c, bool halfStored) {
  TPlanePair pair = EvenPlanePair(h, c);
  const int n = h.SectionCount;
  if (pair.First > n || pair.First < 1) pair.First = 1;
  if (halfStored && pair.Second > h.StoredPlaneCount) pair.Second = 1;
  // Without symmetry the sector after the last plane closes the circle: it
  // blends back into plane 1, which stands at C360 as well as at C0.
  if (!halfStored && pair.First == n && pair.Second == n + 1) {
    pair.Second = 1;
    pair.SecondC = 360;
  }
  pair.Second = std::clamp(pair.Second, 1, n);
  if (pair.First == 1 && pair.Second == 1) {
    pair.FirstC = c;
    pair.SecondC = c + 1;
  }
  return pair;
}

// Kind 3 stores the half from C270 through C0 to C90, its first section being
// plane 3·(N div 4) + 1 of the full circle, and I(C) = I(180 − C). C is folded
// into that half and measured from the first stored plane.
TPlanePair PairAboutC90(const TCurveHeader& h, double c) {
  if (c > 90 && c < 270) c = 180 - c;
  const double firstStoredC = 3 * (h.PlaneCount / 4) * h.PlaneSpacing;
  double fromFirst = c - firstStoredC;
  WrapAngleIntoRange(fromFirst, 0, 360);
  TPlanePair pair = EvenPlanePair(h, fromFirst);
  const int last = std::min(h.SectionCount, std::max(h.StoredPlaneCount, 1));
  pair.First = std::clamp(pair.First, 1, last);
  pair.Second = std::clamp(pair.Second, 1, last);
  if (pair.First == pair.Second) {
    pair.FirstC = fromFirst;
    pair.SecondC = fromFirst + 1;
  }
  return pair;
}

std::optional<TPlanePair> PlanePairForSymmetry(const TCurveHeader& h, double c) {
  switch (h.SymmetryKind) {
    case 0:
      return PairFromC0(h, c, false);
    case 1:
      return TPlanePair{1, 1, c, c + 1, c};
    case 2:
      if (c > 180) c = 360 - c;
      return PairFromC0(h, c, true);
    case 3:
      return PairAboutC90(h, c);
    case 4:
      if (c > 180) c = 360 - c;
      if (c > 90) c = 180 - c;
      return PairFromC0(h, c, true);
    default:
      return std::nullopt;
  }
}

// Past a section's last stored value its block holds stray bytes: they are
// not read. A negative stored value is no light.
double SectionValueAt(const TCurveSection& section, double step, double gamma) {
  return ValueAtGamma(std::min<int>(section.ValueCount, TCurveData::kEntryCount), step, gamma,
                      [&](int k) { return LitIntensity(section.Data.Value(k)); });
}

bool CountsAreConsistent(const TCurveHeader& h) {
  return h.SectionCount >= 1 && h.SectionCount <= kMaxCurveSections &&
         h.SectionCount <= static_cast<int>(h.Sections.size()) && h.PlaneCount >= 0 &&
         h.PlaneCount <= kMaxCurveSections;
}

}  // namespace

std::optional<double> TryCurveIntensity(const TCurveHeader& h, double c, double gamma, double orientation) {
  if (!std::isfinite(c) || !std::isfinite(gamma)) return 0.0;
  NormalizeAngleVar(orientation);
  c -= orientation;
  WrapAngleIntoRange(c, 0, 360);

  if (h.GammaStep < 1e-8 || h.GridFlags != 0) return IrregularGridIntensity(h, gamma, c);
  if (!CountsAreConsistent(h)) return std::nullopt;
  if (h.SectionCount > 1 && h.StoredPlaneCount > 1 && std::fabs(h.PlaneSpacing) < 1e-8) return std::nullopt;

  const std::optional<TPlanePair> planes = PlanePairForSymmetry(h, c);
  if (!planes) return 0.0;

  const double first = SectionValueAt(*h.Section(planes->First), h.GammaStep, gamma);
  const double second = SectionValueAt(*h.Section(planes->Second), h.GammaStep, gamma);
  const double tx = std::fabs(planes->SecondC - planes->FirstC) < 1e-5
                        ? 0.0
                        : (planes->C - planes->FirstC) / (planes->SecondC - planes->FirstC);
  const double result = first + (second - first) * tx;
  return std::isfinite(result) ? result : 0.0;
}

double CurveIntensity(const TCurveHeader& header, double c, double gamma, double orientation) {
  return TryCurveIntensity(header, c, gamma, orientation).value_or(-1.0);
}

double IrregularGridIntensity(const TCurveHeader& h, double gamma, double c) {
  const int n = h.SectionCount;
  const TCurveSection* first = h.Section(1);
  if (first == nullptr || n < 1 || n > kMaxCurveSections || n > static_cast<int>(h.Sections.size())) return 0;
  const int m = first->ValueCount;
  if (m < 1 || m > TCurveData::kEntryCount) return 0;

  return InterpolateIrregularGrid(
      n, m, gamma, c, [&](int i) { return h.Section(i)->PlaneAngle; },
      [&](int j) { return first->Data.Angle(j - 1); },
      [&](int i, int j) { return h.Section(i)->Data.Value(j - 1); });
}

}  // namespace zo
