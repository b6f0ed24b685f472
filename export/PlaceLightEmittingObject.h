#pragma once
// Positions and turns the light-emitting objects of a light source right
// after the object tree made them: the photometric tuple's turn, the turn
// from the default downward direction to the source's direction, the
// insert's own turns, and the source's position in metres relative to its
// data item.

#include <memory>

#include "export/DialuxBuildState.h"
#include "export/UldComponent.h"

namespace zo {

// Places the object just made, registered in the list at the level for the
// descriptor source; an object placed before is never turned twice, as each
// is placed once. `shared` tells that the object hangs from an item that
// another insert made: the position is then carried into that insert's
// frame, as it always is for a descriptor with rules. Nothing happens for a
// source below 1 or an object registered otherwise; failed calls are in the
// export log.
void PlaceLightEmittingObject(TDialuxBuildState& state, int level, int insert, int descriptorSource,
                              const std::shared_ptr<IUldLightEmittingObject>& light, bool shared);

// The direction a light-emitting object is turned to from its default
// downward one, as the turn added for the source's direction; false for a
// direction along no axis and for the downward one.
bool DirectionTurn(const TPoint3D& direction, TUldVector& turn);

}  // namespace zo
