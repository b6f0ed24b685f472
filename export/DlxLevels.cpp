/*
 * Keeps the ten levels of the object tree and answers questions about the levels above a given
 * one. Level numbers start at 1 and are checked on access, while the walks over upper levels clamp
 * their range and so cannot throw for a bad number.
 */
#include "export/DlxLevels.h"

#include <algorithm>
#include <stdexcept>

namespace zo {

namespace {

// Levels 1 .. level-1 that exist.
int LevelsAbove(int level) { return std::clamp(level - 1, 0, kDlxLevelCount); }

std::size_t LevelSlot(int level) {
  if (level < 1 || level > kDlxLevelCount) throw std::out_of_range("level " + std::to_string(level) + " outside 1..10");
  return static_cast<std::size_t>(level - 1);
}

}  // namespace

dlx_livello& TDlxLevels::At(int level) { return levels_[LevelSlot(level)]; }

const dlx_livello& TDlxLevels::At(int level) const { return levels_[LevelSlot(level)]; }

void TDlxLevels::SetItemPosition(const IUldDataItem* item, const TUldVector& position) {
  // Levels without an item hold a null pointer, so a null item would otherwise match all of them.
  if (!item) return;
  for (dlx_livello& level : levels_) {
    if (level.Item.get() != item) continue;
    level.X = position[0];
    level.Y = position[1];
    level.Z = position[2];
  }
}

void TDlxLevels::Clear() { levels_ = {}; }

// Positions of 0.5 and 0.25 in z on levels 1 and 2 give level 3 an offset of 750; level 1 gets no
// offset.
void LevelOffsetTransform(const TDlxLevels& levels, int level, TMatrix4& transform) {
  TPoint3D sum;
  for (int k = 1; k <= LevelsAbove(level); ++k) {
    const dlx_livello& above = levels.At(k);
    if (!above.Item) continue;
    sum.x += above.X;
    sum.y += above.Y;
    sum.z += above.Z;
  }
  TranslationMatrix(TPoint3D{sum.x * 1000, sum.y * 1000, sum.z * 1000}, transform);
}

bool IsAngleInLevels(const TDlxLevels& levels, int angle, int level) {
  // The levels store angle numbers as text, so the number is compared in its plain decimal form.
  const std::string number = std::to_string(angle);
  for (int k = 1; k <= LevelsAbove(level); ++k) {
    if (std::ranges::find(levels.At(k).Angles, number) != levels.At(k).Angles.end()) return true;
  }
  return false;
}

}  // namespace zo
