/*
 * Builds a binary tree of bounding boxes over the faces once, then answers each pick by walking it
 * from the root and skipping subtrees whose box lies outside the clip volume. Build permutes a
 * list of ordinals, not the faces, so that each leaf is a contiguous run of that list. Boxes and
 * single faces go through the same plane test, which may keep a face that misses the volume.
 */
#include "scene/FacePickTree.h"

#include <algorithm>
#include <cmath>

namespace zo {
namespace {

constexpr std::int32_t kLeafFaces = 4;
// Relative room left by the plane test: far above single-precision rounding.
constexpr double kRoom = 1e-5;

using TClip = std::array<double, 4>;

TPoint3D Centre(const TPickFace& face) {
  TPoint3D c;
  for (const TPoint3D& p : face.Corners) c = {c.x + p.x / 4, c.y + p.y / 4, c.z + p.z / 4};
  return c;
}

double CoordinateOn(const TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The point in clip coordinates (x, y, z, w) of the column-major matrix.
TClip ToClip(const TViewMatrix& m, const TPoint3D& p) {
  TClip c{};
  for (std::size_t r = 0; r < 4; ++r) c[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
  return c;
}

// True when every point lies clearly outside one of the planes -w <= x,
// x <= w, -w <= y, y <= w, -w <= z, z <= w of the clip volume.
template <typename TPoints>
bool AllOutsideOnePlane(const TViewMatrix& m, const TPoints& points) {
  // One flag for each plane, cleared by the first point that isn't clearly outside it. A flag
  // still set at the end means a single plane has all the points on its outer side, and so the
  // whole box or face they span.
  std::array<bool, 6> outside{true, true, true, true, true, true};
  for (const TPoint3D& p : points) {
    const TClip c = ToClip(m, p);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The room grows with the coordinates. With w = 10 and x = -10.0001 the sum is -0.0001 and
      // the room about 0.0002, so the point still counts as inside.
      const double room = kRoom * (std::abs(c[3]) + std::abs(c[axis]));
      if (c[3] + c[axis] >= -room) outside[2 * axis] = false;
      if (c[3] - c[axis] >= -room) outside[2 * axis + 1] = false;
    }
  }
  return std::ranges::any_of(outside, [](bool side) { return side; });
}

std::array<TPoint3D, 8> BoxCorners(const TPoint3D& low, const TPoint3D& high) {
  std::array<TPoint3D, 8> corners{};
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the side on each axis: k = 5 gives high x, low y, high z.
    corners[static_cast<std::size_t>(k)] = {k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z};
  }
  return corners;
}

}  // namespace

TFacePickTree::TFacePickTree(std::vector<TPickFace> faces) : faces_(std::move(faces)) {
  order_.resize(faces_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::int32_t>(i);
  if (!faces_.empty()) {
    nodes_.reserve(2 * faces_.size() / kLeafFaces + 1);
    Build(0, static_cast<std::int32_t>(faces_.size()));
  }
}

std::int32_t TFacePickTree::Build(std::int32_t first, std::int32_t count) {
  // The node is addressed by index throughout, because the recursive calls append to nodes_ and
  // may move its storage, which would leave a reference dangling.
  const auto index = static_cast<std::int32_t>(nodes_.size());
  nodes_.emplace_back();
  // The bounds start inverted, so the first point replaces both ends.
  TPoint3D low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
  TPoint3D centreLow = low, centreHigh = high;
  for (std::int32_t i = first; i < first + count; ++i) {
    const TPickFace& face = faces_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
    for (const TPoint3D& p : face.Corners) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const TPoint3D c = Centre(face);
    centreLow = {std::min(centreLow.x, c.x), std::min(centreLow.y, c.y), std::min(centreLow.z, c.z)};
    centreHigh = {std::max(centreHigh.x, c.x), std::max(centreHigh.y, c.y), std::max(centreHigh.z, c.z)};
  }
  nodes_[static_cast<std::size_t>(index)].Low = low;
  nodes_[static_cast<std::size_t>(index)].High = high;
  if (count <= kLeafFaces) {
    nodes_[static_cast<std::size_t>(index)].First = first;
    nodes_[static_cast<std::size_t>(index)].Count = count;
    return index;
  }
  // Split at the median centre along the widest spread of centres.
  const double spread[] = {centreHigh.x - centreLow.x, centreHigh.y - centreLow.y, centreHigh.z - centreLow.z};
  const int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);
  // Halving by count, not by position, leaves both sides non-empty even when all centres coincide,
  // so the recursion ends: 5 faces split into 2 and 3.
  const std::int32_t half = count / 2;
  const auto begin = order_.begin() + first;
  std::nth_element(begin, begin + half, begin + count, [this, axis](std::int32_t a, std::int32_t b) {
    return CoordinateOn(Centre(faces_[static_cast<std::size_t>(a)]), axis) <
           CoordinateOn(Centre(faces_[static_cast<std::size_t>(b)]), axis);
  });
  // The first half must be built right after its parent is appended: its root then lands at index
  // + 1, where Candidates looks for it. Just the second child's place needs storing.
  Build(first, half);
  const std::int32_t second = Build(first + half, count - half);
  nodes_[static_cast<std::size_t>(index)].First = second;
  return index;
}

std::vector<std::int32_t> TFacePickTree::Candidates(const TViewMatrix& clip) const {
  std::vector<std::int32_t> found;
  if (nodes_.empty()) return found;
  const auto outside = [&clip](const auto& points) { return AllOutsideOnePlane(clip, points); };
  std::vector<std::int32_t> pending{0};
  while (!pending.empty()) {
    const TNode& node = nodes_[static_cast<std::size_t>(pending.back())];
    const std::int32_t at = pending.back();
    pending.pop_back();
    if (outside(BoxCorners(node.Low, node.High))) continue;
    // A count of 0 marks an inner node; leaves hold at least one face, since an empty face list
    // builds no nodes.
    if (node.Count == 0) {
      pending.push_back(node.First);
      pending.push_back(at + 1);
      continue;
    }
    for (std::int32_t i = node.First; i < node.First + node.Count; ++i) {
      const std::int32_t ordinal = order_[static_cast<std::size_t>(i)];
      if (!outside(faces_[static_cast<std::size_t>(ordinal)].Corners)) found.push_back(ordinal);
    }
  }
  // The walk meets faces in leaf order; sorting restores pick order.
  std::ranges::sort(found);
  return found;
}

}  // namespace zo
