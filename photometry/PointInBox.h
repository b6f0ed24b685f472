#pragma once

namespace zo {

// True when the point lies in the box, its faces included.
bool PointInBox(double x, double y, double z, double minX, double minY, double minZ, double maxX, double maxY,
                double maxZ);

}  // namespace zo
