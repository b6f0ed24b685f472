#pragma once
// The pickable faces of one drawing in a bounding-volume hierarchy. A pick
// asks it for the few faces that can meet the pick volume, so that only
// those go through OpenGL's selection instead of every face of the drawing.

#include <array>
#include <cstdint>
#include <vector>

#include "app/geometry/Point3D.h"
#include "scene/ViewMatrix.h"

namespace zo {

struct TPickFace {
  std::int32_t Number = 0;  // element number in the drawing, from 1
  std::array<TPoint3D, 4> Corners{};
};

class TFacePickTree {
 public:
  // The faces in pick order: a face's position in it is its ordinal.
  explicit TFacePickTree(std::vector<TPickFace> faces);

  std::size_t FaceCount() const { return faces_.size(); }
  const TPickFace& Face(std::size_t ordinal) const { return faces_[ordinal]; }
  // Ordinals, ascending, of the faces not wholly outside one of the six
  // planes of the clip volume of `clip` (projection times model-view). The
  // test leaves a little room, so that it never drops a face OpenGL's
  // single-precision clipping could keep.
  std::vector<std::int32_t> Candidates(const TViewMatrix& clip) const;

 private:
  struct TNode {
    TPoint3D Low, High;
    std::int32_t First = 0;  // leaf: first position in order_; inner: the second child
    std::int32_t Count = 0;  // faces of a leaf, 0 for an inner node
  };

  std::int32_t Build(std::int32_t first, std::int32_t count);

  std::vector<TPickFace> faces_;
  std::vector<std::int32_t> order_;  // ordinals, grouped by leaf
  std::vector<TNode> nodes_;         // the root first; an inner node's first child follows it
};

}  // namespace zo
