/*
 * Picks a world's rectangle either from the room's dimensions or by measuring the edges of a user
 * surface. The dimensions are read first and are needed even for user surfaces; if they are
 * missing, the result is nullopt without a log line.
 */
#include "scene/RoomWorldWindow.h"

#include <cstdio>
#include <string>

#include "app/EngineLog.h"

namespace zo {

std::optional<TWorldRect> VI_RitrovaMondoPareti(std::int32_t world, const TRoomSource& room) {
  const std::optional<TRoomDimensions> dimensions = room.Dimensions ? room.Dimensions() : std::nullopt;
  if (!dimensions) return std::nullopt;
  const TRoomDimensions& d = *dimensions;
  switch (world) {
    case 1: return TWorldRect{0, 0, d.First, d.Third};
    // X runs from First down to 0, the reverse of world 1; world 4 reverses world 3 likewise.
    case 2: return TWorldRect{d.First, 0, 0, d.Third};
    case 3: return TWorldRect{0, 0, d.Second, d.Third};
    case 4: return TWorldRect{d.Second, 0, 0, d.Third};
    default: break;
  }
  if (world < 7) return TWorldRect{0, 0, d.First, d.Second};
  // User surfaces count from 0, so world 9 is surface 2.
  const std::int32_t s = world - 7;
  const std::optional<TRoomCalcArea> area = room.Area ? room.Area() : std::nullopt;
  const std::optional<TRoomSurface> surface =
      area && area->HasSurfaces && s < area->Count && room.Surface ? room.Surface(s) : std::nullopt;
  if (!surface) {
    char line[64];
    std::snprintf(line, sizeof line, "VI_RitrovaMondoPareti: mondo errato %5d", world);
    ProgramLog().WriteLines({line});
    return std::nullopt;
  }
  const TPoint3D& p1 = surface->P1;
  const double across = Distance3D(p1.x, p1.y, p1.z, surface->P2.x, surface->P2.y, surface->P2.z);
  const double up = Distance3D(surface->P3.x, surface->P3.y, surface->P3.z, p1.x, p1.y, p1.z);
  // The first group runs right to left unless SwapFirstGroup is set. With Split 4 and no swap,
  // world 8 (surface 1) gives X from across to 0, and world 11 (surface 4) from 0 to across.
  if (s < area->Split && !area->SwapFirstGroup) return TWorldRect{across, 0, 0, up};
  return TWorldRect{0, 0, across, up};
}

}  // namespace zo
