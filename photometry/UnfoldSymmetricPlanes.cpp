#include "photometry/UnfoldSymmetricPlanes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "photometry/ReadCurveRecords.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Angles closer than this are one plane.
constexpr double kSamePlane = 1e-6;

double OnCircle(double c) {
  c = std::fmod(c, 360.0);
  if (c < 0) c += 360.0;
  return 360.0 - c < kSamePlane ? 0.0 : c;
}

// Whether the symmetry keeps the plane at c: C0 to C180 for kind 2, C270
// through C0 to C90 for kind 3, C0 to C90 for kind 4.
bool Kept(int kind, double c) {
  switch (kind) {
    case 2: return c <= 180 + kSamePlane;
    case 3: return c <= 90 + kSamePlane || c >= 270 - kSamePlane;
    default: return c <= 90 + kSamePlane;
  }
}

// The plane and its mirror images.
std::vector<double> Images(int kind, double c) {
  switch (kind) {
    case 2: return {c, 360 - c};
    case 3: return {c, 180 - c};
    default: return {c, 180 - c, 180 + c, 360 - c};
  }
}

struct TPlane {
  double Angle;
  int Section;  // 1-based number of the stored section it reads
};

}  // namespace

std::optional<TCurveRecordFault> UnfoldSymmetricPlanes(TCurveHeader& curve, bool kindFromLetter) {
  const int kind = curve.SymmetryKind;
  if (curve.GridFlags == 0 || curve.SectionCount < 2 || kind < 2 || kind > 4) return std::nullopt;
  const auto end = curve.Sections.begin() + curve.SectionCount;
  if (kindFromLetter && std::any_of(curve.Sections.begin(), end,
                                    [&](const TCurveSection& s) { return !Kept(kind, s.PlaneAngle); })) {
    std::stable_sort(curve.Sections.begin(), end,
                     [](const TCurveSection& a, const TCurveSection& b) { return a.PlaneAngle < b.PlaneAngle; });
    curve.SymmetryKind = 0;
    return std::nullopt;
  }
  std::vector<TPlane> planes;
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const double stored = curve.Section(i)->PlaneAngle;
    if (!Kept(kind, stored))
      return TCurveRecordFault{kCurveBadPlaneSpacing, "section " + std::to_string(i) + " of " +
                                                          std::to_string(curve.SectionCount) + ": C angle " +
                                                          FormatGeneral(stored) + "° lies outside the part of the "
                                                          "circle symmetry " + std::to_string(kind) + " keeps"};
    for (const double image : Images(kind, stored)) planes.push_back({OnCircle(image), i});
  }
  // A stored plane comes before its images, so a plane on an axis keeps its own section.
  std::ranges::stable_sort(planes, {}, &TPlane::Angle);
  std::vector<TPlane> unique;
  for (const TPlane& plane : planes)
    if (unique.empty() || plane.Angle - unique.back().Angle > kSamePlane) unique.push_back(plane);
  if (unique.size() > static_cast<std::size_t>(kMaxCurveSections))
    return TCurveRecordFault{kCurveBadSections, std::to_string(unique.size()) +
                                                    " planes over the circle for symmetry " + std::to_string(kind) +
                                                    ", more than " + std::to_string(kMaxCurveSections)};
  std::vector<TCurveSection> sections;
  for (const TPlane& plane : unique) {
    TCurveSection& section = sections.emplace_back(*curve.Section(plane.Section));
    section.PlaneAngle = plane.Angle;
  }
  curve.Sections = std::move(sections);
  curve.SectionCount = curve.PlaneCount = curve.StoredPlaneCount = static_cast<std::int32_t>(unique.size());
  curve.SymmetryKind = 0;
  return std::nullopt;
}

}  // namespace zo
