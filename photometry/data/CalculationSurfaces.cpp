/*
 * Turns surface numbers into fixed names or translated labels and steps from one number to the
 * next. The names and the stepping depend only on the area passed in, while SurfaceLabel takes the
 * room's kind and area from the project store at each call.
 */
#include "photometry/data/CalculationSurfaces.h"

#include <array>

#include "app/modules/Texts.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr int kFirstUserSurface = 7;

bool FirstTextSet(std::uint8_t kind) { return kind == 1 || kind == 2; }
bool SecondTextSet(std::uint8_t kind) { return kind == 3 || kind == 4; }

std::string UserSurfaceLabel(int surface, std::uint8_t kind, const TSurfaceArea& area, const TSurfaceWall& wall) {
  const int k = surface - kFirstUserSurface;
  if (k >= area.UserSurfaceCount()) return {};
  const bool firstGroup = k < area.FirstGroupCount();
  if (wall.Flag != 0) {
    if (wall.Prefix.empty()) return TextById(2112) + " " + wall.Name;
    // The prefix with its space is cut to 41 before the name is added, so a long prefix cannot
    // crowd the name out of the 121 kept.
    return Utf8Substr(Utf8Substr(wall.Prefix + " ", 0, 41) + wall.Name, 0, 121);
  }
  if (wall.Number > 0) return wall.Name;
  // Walls of the first group share one text whatever the room kind; only later walls depend on it.
  const int text = firstGroup ? 4187 : FirstTextSet(kind) ? 2923 : 6923;
  return TextById(text) + " " + wall.Name;
}

}  // namespace

bool AreaHasSurfaceList(const TSurfaceArea* area) { return area && area->HasUserSurfaces(); }

std::int32_t AreaSurfaceSplit(const TSurfaceArea* area) { return area ? area->FirstGroupCount() : 0; }

std::int32_t AreaSurfaceCount(const TSurfaceArea* area) { return area ? area->UserSurfaceCount() : 0; }

std::string SurfaceName(int surface, const TSurfaceArea* area) {
  static const std::array<const char*, 8> kNames = {" ",   "PIANOLAV", "NORD",     "SUD",
                                                    "EST", "OVEST",    "PAVIMENT", "SOFFITTO"};
  // The numbers start at -1, hence the shift by one: surface 0 reads entry 1.
  if (surface >= -1 && surface < kFirstUserSurface) return kNames[surface + 1];
  if (surface < kFirstUserSurface || !AreaHasSurfaceList(area)) return {};
  const int k = surface - kFirstUserSurface;
  if (k >= area->UserSurfaceCount()) return {};
  const std::optional<TSurfaceWall> wall = area->Wall(k);
  return wall ? wall->Name : std::string();
}

void SurfaceLabel(int surface, std::string& label) {
  const TProjectSurfaces* project = ProjectSurfaces();
  if (!project) return;
  const int room = project->CurrentRoomIndex();
  const std::optional<std::uint8_t> kind = project->RoomKind(room);
  if (!kind) return;
  // From here on a label that cannot be built comes back empty; the returns above leave the
  // caller's text untouched.
  label.clear();
  if (!FirstTextSet(*kind) && !SecondTextSet(*kind)) return;
  if (surface >= 0 && surface < kFirstUserSurface) {
    // Surface 5 gives text 3306 in a room of kind 1 and 9005 in one of kind 3.
    label = TextById((FirstTextSet(*kind) ? 3301 : 9000) + surface);
    return;
  }
  if (surface < kFirstUserSurface) return;
  const TSurfaceArea* area = project->Area(room);
  if (!AreaHasSurfaceList(area)) return;
  if (const std::optional<TSurfaceWall> wall = area->Wall(surface - kFirstUserSurface))
    label = UserSurfaceLabel(surface, *kind, *area, *wall);
}

bool NextSurface(int& surface, const TSurfaceArea* area) {
  ++surface;
  // With user surfaces the walk runs 0, 5, 6, 7 and on; it ends at the first number without a
  // name, so a wall with an empty name stops it too.
  if (AreaHasSurfaceList(area) && surface == 1) surface = 5;
  return !SurfaceName(surface, area).empty();
}

}  // namespace zo
