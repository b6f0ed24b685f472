#pragma once
// A luminaire placed with its axis inclined, seen in the frame of its
// placement: its own distribution read in the directions the placed (C,
// gamma) face, and the placed direction of each of its own.

#include <functional>
#include <optional>
#include <utility>

#include "photometry/PhotometricPlanes.h"

namespace zo {

// A direction in degrees: C about the axis, gamma from the axis.
struct TCGammaDegrees {
  double C = 0;
  double Gamma = 0;
};

// Reads the untilted luminaire at C and gamma (degrees, gamma within
// 0..180) as its own path reads it; false when it cannot.
using TDirectionReader = std::function<bool(double c, double gamma, double& value)>;

class TTiltedLuminaire {
 public:
  // The luminaire's axis inclined by `inclination` in the vertical plane at
  // `azimuth` (degrees from +X towards +Y), its C0 half-plane turned towards
  // that azimuth. nullopt when the frame cannot be built.
  static std::optional<TTiltedLuminaire> Make(double azimuth, double inclination, TDirectionReader untilted);

  // The luminaire's value in the placed direction (c, gamma); false when
  // the untilted reader fails. On the luminaire's own axis it reads the
  // plane that the placed plane c comes to the axis in.
  [[nodiscard]] bool Read(double c, double gamma, double& value) const;

  // The placed direction, C within [0, 360), in which the luminaire's own
  // direction (c, gamma) shows.
  TCGammaDegrees Placed(double c, double gamma) const;

 private:
  // The luminaire's own direction, radians, that the placed (c, gamma) faces.
  TCGamma Own(double c, double gamma) const;

  TTiltedLuminaire(double azimuth, double inclination, const TPhotometricFrame& frame, TDirectionReader untilted)
      : azimuth_(azimuth), inclination_(inclination), frame_(frame), untilted_(std::move(untilted)) {}

  double azimuth_;
  double inclination_;
  TPhotometricFrame frame_;
  TDirectionReader untilted_;
};

}  // namespace zo
