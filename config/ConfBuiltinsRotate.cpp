// LV_Rotate: a chained placement. Each call turns the running direction by
// up to three axis rotations about a common centre and advances by the step
// taken in the turned direction; the result is the new position. A call
// with reset 1 starts a new walk at the origin.

#include <array>
#include <cmath>

#include "app/geometry/DxfMatrix.h"
#include "app/geometry/Matrix4.h"
#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "config/LdsInserts.h"
#include "lisp/LvListBuilder.h"

namespace zo::conf_builtins {
namespace {

using namespace conf_args;

// Both stay zero until the first reset and keep their values between calls.
TMatrix4 gRotationAccumulator{};
TMatrix4 gPlacementMatrix{};

// The first three elements of a list, each evaluated and read as a number;
// missing ones are 0 and further ones are not read.
TPoint3D ThreeValues(TLvCell* list) {
  std::array<double, 3> v{0.0, 0.0, 0.0};
  TLvCell* link = list;
  for (int i = 0; i < 3 && link != nullptr; ++i, link = TLvCell::Cdr(link))
    v[i] = TLvCell::AsFloat(TLvCell::Eval(TLvCell::Car(link)));
  return TPoint3D{v[0], v[1], v[2]};
}

double Component(const TPoint3D& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

TMatrix4 Product(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 c;
  MatrixMultiply(a, b, c);
  return c;
}

}  // namespace

TLvCell* Rotate(TLvCell* arguments) {
  constexpr std::string_view kName = "Lv_Rotate";
  CheckArgCountIn(kName, arguments, {5});
  for (int i = 0; i < 4; ++i) Check(kName, arguments, i, kListLike);
  Check(kName, arguments, 4, kInt);
  TPoint3D step = ThreeValues(Value(arguments, 0));
  const TPoint3D centre = ThreeValues(Value(arguments, 1));
  const TPoint3D angles = ThreeValues(Value(arguments, 2));
  const TPoint3D axes = ThreeValues(Value(arguments, 3));
  if (Integer(arguments, 4) == 1) {
    gRotationAccumulator = IdentityMatrix4;
    gPlacementMatrix = IdentityMatrix4;
  }

  TMatrix4 rotation = IdentityMatrix4;
  for (int i = 0; i < 3; ++i) {
    const double angle = Component(angles, i);
    const double axis = std::trunc(Component(axes, i));
    if (angle == 0.0 || !(axis == 0.0 || axis == 1.0 || axis == 2.0)) continue;
    TLdsRotation entry;
    entry.Angle = angle;
    entry.Axis = static_cast<std::uint8_t>(axis);
    entry.Point = centre;
    TMatrix4 turn;
    BuildAxisRotation(entry, IdentityMatrix4, turn, true, 1.0);
    rotation = Product(rotation, turn);
  }

  gRotationAccumulator = Product(gRotationAccumulator, rotation);
  TransformPoint(TPoint3D(step), gRotationAccumulator, step);

  TPoint3D origin;
  TransformPoint(TPoint3D{0.0, 0.0, 0.0}, gPlacementMatrix, origin);
  TMatrix4 toOrigin, back, advance;
  DxfInverseTranslationMatrix(origin, toOrigin);
  DxfTranslationMatrix(origin, back);
  DxfTranslationMatrix(step, advance);
  gPlacementMatrix = Product(gPlacementMatrix, Product(Product(Product(toOrigin, rotation), back), advance));

  TPoint3D position;
  TransformPoint(TPoint3D{0.0, 0.0, 0.0}, gPlacementMatrix, position);
  TLvListBuilder list(Cmm());
  for (const double c : {position.x, position.y, position.z}) list.AppendCell(NewReal(c));
  return list.List();
}

}  // namespace zo::conf_builtins
