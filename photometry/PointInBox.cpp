/*
 * Compares each coordinate with its own pair of limits, so swapped limits contain no point.
 */
#include "photometry/PointInBox.h"

namespace zo {

bool PointInBox(double x, double y, double z, double minX, double minY, double minZ, double maxX, double maxY,
                double maxZ) {
  return minX <= x && x <= maxX && minY <= y && y <= maxY && minZ <= z && z <= maxZ;
}

}  // namespace zo
