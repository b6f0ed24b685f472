#pragma once
// A torus of ring x ring non-planar quadrilaterals, 200 units across and 60
// high, centred on the origin: a large drawing with faces turned every way.

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/CxfRecord.h"

namespace zo::test {

inline std::vector<TCxfRecord> TorusRecords(int ring) {
  const auto point = [ring](int i, int j) {
    const double u = 2 * std::numbers::pi * i / ring, v = 2 * std::numbers::pi * j / ring;
    const double r = 70 + 30 * std::cos(v);
    return TPoint3D{r * std::cos(u), r * std::sin(u), 30 * std::sin(v)};
  };
  TCxfRecord extents(TCxfRecordType::Extents, -1);
  extents.PutPoint(cxf::kPoint1, {-100, -100, -30});
  extents.PutPoint(cxf::kPoint2, {100, 100, 30});
  std::vector<TCxfRecord> records{extents};
  for (int i = 0; i < ring; ++i) {
    for (int j = 0; j < ring; ++j) {
      TCxfRecord face(TCxfRecordType::Face, 0);
      face.PutPoint(cxf::kPoint1, point(i, j));
      face.PutPoint(cxf::kPoint2, point(i + 1, j));
      face.PutPoint(cxf::kPoint3, point(i + 1, j + 1));
      face.PutPoint(cxf::kPoint4, point(i, j + 1));
      records.push_back(face);
    }
  }
  return records;
}

}  // namespace zo::test
