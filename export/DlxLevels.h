#pragma once
// The levels of the DIALux object tree of one export: per level the data
// item that heads it, its position as last set on that item, and the
// numbers of the descriptor angles made adjustable on it. The export
// context owns the table; the position wrappers keep the positions.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "export/UldComponent.h"

namespace zo {

inline constexpr int kDlxLevelCount = 10;

struct dlx_livello {
  std::shared_ptr<IUldDataItem> Item;
  std::uint8_t Flag = 0;
  std::int32_t Value = 0;
  double X = 0;
  double Y = 0;
  double Z = 0;
  std::vector<std::string> Angles;
};

// Levels 1..10; std::out_of_range for any other number.
class TDlxLevels {
 public:
  dlx_livello& At(int level);
  const dlx_livello& At(int level) const;

  // Every level that the item heads takes the position.
  void SetItemPosition(const IUldDataItem* item, const TUldVector& position);
  // Releases the items and empties every level.
  void Clear();

 private:
  std::array<dlx_livello, kDlxLevelCount> levels_;
};

// Translation by the summed positions of the items of levels 1 .. level-1,
// times 1,000 (metres to the drawings' millimetres).
void LevelOffsetTransform(const TDlxLevels& levels, int level, TMatrix4& transform);

// Whether one of the levels 1 .. level-1 lists the angle's number.
bool IsAngleInLevels(const TDlxLevels& levels, int angle, int level);

}  // namespace zo
