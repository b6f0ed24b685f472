#include "photometry/ProcessCurveData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/geometry/Angles.h"
#include "photometry/ClearGammaRange.h"
#include "photometry/CurveFromTable.h"
#include "photometry/IntensityAt.h"
#include "photometry/ResampleCurveToGrid.h"
#include "photometry/SmoothIntensityTable.h"
#include "photometry/SymmetrizeIntensityTable.h"
#include "photometry/TableFromCurve.h"
#include "photometry/ValueAtGamma.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr double kLargestSortedAngle = 359.9;

// One run of ProcessCurveData: the first plane's value count and gamma step
// decide between the regular and the irregular road.
class TCurveProcessor {
 public:
  TCurveProcessor(const std::optional<TCurveFilterFields>& filters, TIntensityTable& table,
                  TCurveHeader& curve, double factor)
      : filters_(filters), table_(table), curve_(curve), factor_(factor) {}

  void TableToCurve();
  // True when the curve was irregular and has been rebuilt on the regular grid.
  bool CurveToTable();
  void CurveToTableTurned(double rotation);

 private:
  bool Regular() const { return std::fabs(firstStep_) > 1e-8; }
  void ApplyCurveFilters(bool copyIn, bool filterAlways);
  void ResampleTablePlanesToDegrees();
  void CopyTableIntoCurve(bool symmetrised);
  bool RegularizeIrregularCurve();
  void RebuildCurveOnGrid();
  void SortSectionsByAngle(double rotation);

  const std::optional<TCurveFilterFields>& filters_;
  TIntensityTable& table_;
  TCurveHeader& curve_;
  double factor_;
  int firstValueCount_ = 0;
  double firstStep_ = 0;
};

// filterAlways: smoothing, symmetrisation and the gamma limit all run; else
// an irregular table is only smoothed. copyIn: a regular curve's values go
// into the table first and the filtered values back into the curve.
void TCurveProcessor::ApplyCurveFilters(bool copyIn, bool filterAlways) {
  // The classification and the tilt read the table, filtered or not.
  if (Regular() && copyIn) TableFromCurve(curve_, table_);
  if (!filters_) return;
  const TCurveFilterFields& f = *filters_;
  const bool needed = f.Filter > 1 || IsSymmetryLetter(f.SymmetryLetter) || std::fabs(f.GammaLimit) > 0;

  if (f.Filter > 1) SmoothIntensityTable(f.Filter, table_);
  bool symmetrised = false;
  if (filterAlways || Regular()) {
    symmetrised = SymmetrizeIntensityTable(f.SymmetryLetter, table_);
    ClearGammaRange(table_, f.GammaLimit);
  }

  if (Regular() && copyIn && needed) CopyTableIntoCurve(symmetrised);
}

// The filtered table goes back into the curve on the table's 1° grid: a
// symmetrised table with all its planes over the full circle, otherwise each
// stored section takes the table read at its own angle.
void TCurveProcessor::CopyTableIntoCurve(bool symmetrised) {
  const int count = table_.PlaneCount;
  if (symmetrised) {
    ResizeCurveSections(count, curve_);
    curve_.SectionCount = curve_.PlaneCount = curve_.StoredPlaneCount = count;
    curve_.SymmetryKind = 0;
    curve_.PlaneSpacing = 360.0 / count;
    for (int i = 1; i <= count; ++i)
      curve_.Section(i)->PlaneAngle = table_.PlaneAngles[static_cast<std::size_t>(i - 1)];
  }
  curve_.GammaStep = 1;
  curve_.MaxValueCount = TCurveData::kEntryCount;
  for (int i = 1; i <= curve_.SectionCount; ++i) {
    TCurveSection& section = *curve_.Section(i);
    section.ValueCount = TCurveData::kEntryCount;
    section.GammaStep = 1;
    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    for (int k = 0; k < kTableGammaCount; ++k) {
      const double value =
          symmetrised ? table_.Intensities[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)]
                      : TableIntensityAt(table_, section.PlaneAngle, k);
      section.Data.SetAngle(k, k);
      section.Data.SetValue(k, value);
      if (value < smallest) {
        smallest = value;
        section.MinPosition = k;
      }
      if (value > largest) {
        largest = value;
        section.MaxPosition = k;
      }
    }
    section.MinValue = smallest;
    section.MaxValue = largest;
  }
}

bool TCurveProcessor::RegularizeIrregularCurve() {
  int count = 0;
  if (!ResampleCurveToGrid(curve_, table_.Intensities, count)) return false;
  table_.PlaneCount = count;
  ApplyCurveFilters(false, true);
  table_.PlaneCount = count;

  const auto spacing = static_cast<double>(RoundHalfEven(360.0 / count));
  for (int p = 1; p <= count; ++p) {
    table_.GammaSteps[static_cast<std::size_t>(p - 1)] = 1;
    table_.PlaneAngles[static_cast<std::size_t>(p - 1)] = (p - 1) * spacing;
  }

  for (int p = 1; p <= table_.PlaneCount; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    auto& plane = table_.Intensities[pi];
    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    int smallestAt = -1;
    int largestAt = -1;
    for (int k = 0; k < kTableGammaCount; ++k) {
      double& value = plane[static_cast<std::size_t>(k)];
      value *= factor_;
      if (value < smallest) {
        smallest = value;
        smallestAt = k;
      }
      if (value > largest) {
        largest = value;
        largestAt = k;
      }
    }
    if (smallestAt >= 0 && largestAt >= 0) {
      table_.MinValues[pi] = smallest;
      table_.MaxValues[pi] = largest;
      table_.MinPositions[pi] = smallestAt;
      table_.MaxPositions[pi] = largestAt;
    }
  }
  return true;
}

void TCurveProcessor::RebuildCurveOnGrid() {
  table_.GridFlags = 0;
  CurveFromTable(table_, curve_);
}

// A table loaded section by section holds value k of each plane at gamma
// index k whatever the plane's step; every reader takes index k for gamma k.
// Planes of another step are brought onto whole degrees before the filters.
void TCurveProcessor::ResampleTablePlanesToDegrees() {
  for (int p = 1; p <= table_.PlaneCount; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    const double step = table_.GammaSteps[pi];
    if (!(step > 0) || std::fabs(step - 1) < 1e-8) continue;
    const TIntensityPlane stored = table_.Intensities[pi];
    const int count = std::min<int>(table_.ValueCounts[pi], kTableGammaCount);
    TIntensityPlane& plane = table_.Intensities[pi];
    for (int g = 0; g < kTableGammaCount; ++g) {
      plane[static_cast<std::size_t>(g)] =
          ValueAtGamma(count, step, g, [&](int k) { return stored[static_cast<std::size_t>(k)]; });
    }
    const auto [smallest, largest] = std::minmax_element(plane.begin(), plane.end());
    table_.MinPositions[pi] = static_cast<double>(smallest - plane.begin());
    table_.MaxPositions[pi] = static_cast<double>(largest - plane.begin());
    table_.ValueCounts[pi] = static_cast<std::uint8_t>(
        std::min<double>(std::floor((count - 1) * step + 1e-9) + 1, kTableGammaCount));
    table_.GammaSteps[pi] = 1;
  }
}

void TCurveProcessor::TableToCurve() {
  firstValueCount_ = table_.ValueCounts[0];
  // Planes at uneven angles are read by their angles, whatever their steps.
  firstStep_ = table_.GridFlags == 0 ? table_.GammaSteps[0] : 0;
  const int n = table_.PlaneCount;
  if (firstValueCount_ <= 0 || n <= 0 || n > kMaxTablePlanes || n > static_cast<int>(curve_.Sections.size()))
    return;
  if (Regular()) ResampleTablePlanesToDegrees();
  ApplyCurveFilters(false, false);
  if (Regular()) return;

  curve_.SectionCount = n;
  curve_.GammaStep = 0;
  curve_.PlaneSpacing = 0;
  curve_.PlaneCount = curve_.StoredPlaneCount = n;
  for (int i = 1; i <= n; ++i) {
    const auto p = static_cast<std::size_t>(i - 1);
    TCurveSection& section = *curve_.Section(i);
    section.ValueCount = table_.ValueCounts[p];
    section.GammaStep = table_.GammaSteps[p];
    section.PlaneAngle = table_.PlaneAngles[p];
  }
  if (RegularizeIrregularCurve()) table_.GridFlags = 0;
}

bool TCurveProcessor::CurveToTable() {
  const int n = curve_.SectionCount;
  if (n <= 0 || n > kMaxCurveSections || n > static_cast<int>(curve_.Sections.size())) return false;
  firstValueCount_ = curve_.Section(1)->ValueCount;
  // Planes at uneven angles are read by their angles, whatever their steps.
  firstStep_ = curve_.GridFlags == 0 ? curve_.Section(1)->GammaStep : 0;
  if (firstValueCount_ <= 0) return false;
  ApplyCurveFilters(true, false);
  if (Regular()) return false;

  table_.PhotometryType = curve_.PhotometryType;
  table_.GridFlags = curve_.GridFlags;
  table_.SymmetryCode = SymmetryCodeFromKind(curve_.SymmetryKind);
  table_.PlaneCount = n;
  table_.CatalogueFlux = curve_.CatalogueFlux;
  curve_.PlaneCount = curve_.StoredPlaneCount = n;
  for (int i = 1; i <= n; ++i) {
    const auto p = static_cast<std::size_t>(i - 1);
    const TCurveSection& section = *curve_.Section(i);
    table_.ValueCounts[p] = section.ValueCount;
    table_.GammaSteps[p] = section.GammaStep;
    table_.PlaneAngles[p] = section.PlaneAngle;
  }
  if (!RegularizeIrregularCurve()) return false;
  RebuildCurveOnGrid();
  return true;
}

// Brings each section angle, turned by `rotation`, into [0, 359.9] and
// renumbers the sections in ascending angle order.
void TCurveProcessor::SortSectionsByAngle(double rotation) {
  const auto end =
      curve_.Sections.begin() + std::min<std::ptrdiff_t>(curve_.SectionCount, curve_.Sections.size());
  for (auto it = curve_.Sections.begin(); it != end; ++it) {
    double angle = it->PlaneAngle + rotation;
    WrapAngleIntoRange(angle, 0, kLargestSortedAngle);
    it->PlaneAngle = angle;
  }
  // A non-finite angle sorts last rather than breaking the order.
  const auto key = [](const TCurveSection& s) {
    return std::isfinite(s.PlaneAngle) ? s.PlaneAngle : HUGE_VAL;
  };
  std::stable_sort(curve_.Sections.begin(), end,
                   [&](const TCurveSection& a, const TCurveSection& b) { return key(a) < key(b); });
}

void TCurveProcessor::CurveToTableTurned(double rotation) {
  SortSectionsByAngle(0);
  if (CurveToTable() && rotation != 0) SortSectionsByAngle(rotation);
}

}  // namespace

void ProcessCurveData(const std::optional<TCurveFilterFields>& filters, TIntensityTable& table,
                      TCurveHeader& curve, double factor, TCurveProcessing mode, double rotation) {
  TCurveProcessor processor(filters, table, curve, factor);
  switch (mode) {
    case TCurveProcessing::TableToCurve:
      processor.TableToCurve();
      break;
    case TCurveProcessing::CurveToTable:
    case TCurveProcessing::CurveToTableInclined:
      processor.CurveToTable();
      break;
    case TCurveProcessing::CurveToTableTurned:
      processor.CurveToTableTurned(rotation);
      break;
  }
}

}  // namespace zo
