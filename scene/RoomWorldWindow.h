#pragma once
// The world window of a calculation world of the current room, in the
// world's own plane: worlds 0..6 from the room's three dimensions, worlds 7
// and above from the user surfaces of the room's calculation area.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/geometry/Point3D.h"

namespace zo {

struct TRoomDimensions {
  double First = 0;
  double Second = 0;
  double Third = 0;
};

// The calculation area of the current room.
struct TRoomCalcArea {
  bool HasSurfaces = false;
  std::int32_t Split = 0;  // surfaces below it form the first group
  std::int32_t Count = 0;
  bool SwapFirstGroup = false;
};

struct TRoomSurface {
  TPoint3D P1, P2, P3;
};

// Where the room records come from (the configuration engine's current room
// and the photometric calculation area); each answers nullopt when missing.
struct TRoomSource {
  std::function<std::optional<TRoomDimensions>()> Dimensions;
  std::function<std::optional<TRoomCalcArea>()> Area;
  std::function<std::optional<TRoomSurface>(std::int32_t)> Surface;
};

struct TWorldRect {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The window of `world`; nullopt when the room cannot be read or the world
// names no user surface of it (that is logged), so that the caller keeps
// its window.
std::optional<TWorldRect> VI_RitrovaMondoPareti(std::int32_t world, const TRoomSource& room);

}  // namespace zo
