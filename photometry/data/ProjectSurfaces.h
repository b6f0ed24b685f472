#pragma once
// What the calculation-surface routines read of the configuration engine's
// project store: the current room's kind and the calculation area of a room
// with its walls. The store sits above the photometric layer, so it installs
// its implementation here at start-up; without one there is no room and no
// area.

#include <cstdint>
#include <optional>
#include <string>

namespace zo {

// The fields of a wall record that a surface label is made of.
struct TSurfaceWall {
  std::string Name;         // the record's first field
  std::uint8_t Flag = 0;    // set: the label is the prefix (or text 2112) and the name
  std::string Prefix;
  std::int32_t Number = 0;  // 0 or less: the label is a group text and the name
};

// A calculation area: its user surfaces are the walls of its wall list, the
// first FirstGroupCount of them in the first group.
class TSurfaceArea {
 public:
  virtual ~TSurfaceArea() = default;
  virtual bool HasUserSurfaces() const = 0;
  virtual std::int32_t FirstGroupCount() const = 0;
  virtual std::int32_t UserSurfaceCount() const = 0;
  // Wall `index` (from 0) of the wall list; nullopt when there is none.
  virtual std::optional<TSurfaceWall> Wall(int index) const = 0;
};

class TProjectSurfaces {
 public:
  virtual ~TProjectSurfaces() = default;
  // The program-wide index of the current room (and of its calculation area).
  virtual int CurrentRoomIndex() const = 0;
  // The first byte of the room record of that index; nullopt without one.
  virtual std::optional<std::uint8_t> RoomKind(int roomIndex) const = 0;
  // The entry of the list of calculation areas at that index; null without one.
  virtual const TSurfaceArea* Area(int roomIndex) const = 0;
};

// Installs the project store's implementation (null removes it); the store
// keeps it alive while it is installed.
void InstallProjectSurfaces(const TProjectSurfaces* project);
const TProjectSurfaces* ProjectSurfaces();

}  // namespace zo
