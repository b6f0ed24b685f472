// What the main window adds to a scene on top of its drawings: nodes, placed
// elements with their hooks and faces, the five markers, and the selection.

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/geometry/Plane.h"
#include "scene/OJO.h"

namespace zo {
namespace {

// Keeps the scene's nodes, placed elements, hooks and markers, and the selection that steps over
// them. Nodes and elements store a pointer to their drawing, so asking for its number means
// searching the drawing list. Placing an element derives its unit axes, spacing or count and
// registers its hook. Faces read later by the drawing loader claim the open elements lying on
// them, so an element has to be placed before the drawing whose face should take it. Visibility is
// held in two separate flags, one driven by hooks and one by the id filter.
TPoint3D Minus(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TPoint3D Times(double k, const TPoint3D& v) { return {k * v.x, k * v.y, k * v.z}; }
TPoint3D Plus(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Normalised, or the fallback when shorter than 1e-6.
TPoint3D UnitOr(TPoint3D v, const TPoint3D& fallback) {
  return NormalizeComponents(v.x, v.y, v.z) ? v : fallback;
}

double DistanceOf(const TPoint3D& a, const TPoint3D& b) { return Distance3D(a.x, a.y, a.z, b.x, b.y, b.z); }

}  // namespace

void TOJO::AddNode(std::int32_t index, std::uint8_t flag, const TPoint3D& position, std::int32_t kind,
                   std::int32_t drawingIndex, std::int32_t callerValue, const void* owner) {
  // An index of -1 appends; another index that EnsureNodeSlot accepts has its node overwritten in
  // place.
  if (index == -1) index = NodeCount();
  if (!EnsureNodeSlot(index)) return;
  tj_node& node = *NodeAt(index);
  node.Position = position;
  node.Flag = flag;
  node.Kind = kind;
  node.CallerValue = callerValue;
  node.Owner = owner;
  SetNodeDrawing(index, drawingIndex);
}

bool TOJO::ToggleNodeFlag(std::int32_t i, std::uint8_t& flag) {
  tj_node* node = NodeAt(i);
  if (!node) return false;
  // Flips the lowest bit and leaves the other seven alone, so 6 becomes 7 and then 6 again. The
  // caller gets the whole byte back.
  node->Flag ^= 1;
  flag = node->Flag;
  return true;
}

bool TOJO::GetNodePosition(std::int32_t i, TPoint3D& position) const {
  const tj_node* node = IsReady() ? NodeAt(i) : nullptr;
  if (!node) return false;
  position = node->Position;
  return true;
}

void TOJO::SetNodeDrawing(std::int32_t i, std::int32_t drawingIndex) {
  // The node keeps the drawing's address, not its index; NodeDrawing turns it back into an index
  // through IndexOfDrawing, which yields -1 for a null pointer.
  if (tj_node* node = NodeAt(i)) node->Drawing = DrawingAt(drawingIndex);
}

std::int32_t TOJO::NodeDrawing(std::int32_t i) const {
  const tj_node* node = NodeAt(i);
  return node ? IndexOfDrawing(node->Drawing) : -1;
}

std::int32_t TOJO::IndexOfDrawing(const tj_drawing* drawing) const {
  if (!drawing) return -1;
  for (std::int32_t i = 0; i < DrawingCount(); ++i) {
    if (DrawingAt(i) == drawing) return i;
  }
  return -1;
}

void TOJO::AddPlacedElement(std::int32_t index, const TPlacedElementRequest& request) {
  if (index == -1) index = PlacedElementCount();
  if (!EnsurePlacedElementSlot(index)) return;
  tj_placed& element = *PlacedElementAt(index);
  TransformPoint(request.First, request.PointMatrix, element.First);
  TransformPoint(request.Second, request.PointMatrix, element.Second);
  TPoint3D axis1, axis2;
  // The axes are transformed as points and normalised afterwards, so a translation in AxisMatrix
  // would tilt them.
  TransformPoint(request.Axis1, request.AxisMatrix, axis1);
  TransformPoint(request.Axis2, request.AxisMatrix, axis2);
  element.Type = request.Type;
  element.Id = request.Id;
  element.Hidden = false;
  element.Shown = true;
  TPoint3D direction{0, 0, 1};
  const TPoint3D& a = element.First;
  const TPoint3D& b = element.Second;
  DirectionCosines(a.x, a.y, a.z, b.x, b.y, b.z, direction.x, direction.y, direction.z);
  element.Direction = direction;
  element.Axis1 = UnitOr(axis1, {0, 0, 1});
  element.Axis2 = UnitOr(axis2, {0, 1, 0});
  element.Spacing = request.Spacing;
  element.Count = request.Count;
  element.Length = DistanceOf(a, b);
  // Built from the stored axes, so it also fits when UnitOr had to put in a fallback.
  CrossProductUnit(element.Axis1, element.Axis2, element.Axis3);
  element.Face = request.Face;
  element.CallerValue1 = request.CallerValue1;
  element.CallerValue2 = request.CallerValue2;
  element.CallerFlag = request.CallerFlag;
  element.CallerRecord = request.CallerRecord;
  element.Drawing = DrawingAt(request.DrawingIndex);
  element.Hook = request.Hook;

  // A known count without a spacing spreads the elements from end to end: length 10 and count 5
  // give 10 / 4 = 2.5. The test for more than one keeps the divisor above zero.
  if (element.Count > 1 && std::abs(element.Spacing) < 1e-5) {
    element.Spacing = element.Length / (element.Count - 1);
  } else if (element.Spacing > 1e-5 && element.Count <= 0) {
    // The count includes both ends: length 10 and spacing 3 give trunc(3.33) + 1 = 4. The added
    // 1e-5 keeps a length that rounding left just under a multiple of the spacing from losing its
    // last position.
    const double count = std::trunc((element.Length + 1e-5) / element.Spacing) + 1;
    // Compared while still a double, because converting a value outside the int32 range is
    // undefined.
    element.Count = count < INT32_MAX ? static_cast<std::int32_t>(count) : INT32_MAX;
  }
  // Hooks are numbered from 1. A later element with the same hook replaces the earlier one in the
  // map, and numbers out of range are not registered.
  if (element.Hook >= 1 && element.Hook <= kSceneHookCount) {
    hookMap_[static_cast<std::size_t>(element.Hook - 1)] = index;
  }
  if (element.Type == 40) {
    // For type 40 the transformed second point carries two step distances in x and y. They replace
    // the spacing worked out above, and SearchIntoBox needs both, so they are set before the call.
    element.Spacing = element.Second.x;
    element.SecondDistance = element.Second.y;
    SearchIntoBox(element);
  }
}

// Moves First to the reachable position nearest a far target, walking in whole steps of the two
// distances and staying inside the scene box. First stays as it was when no candidate is nearer.
// Second, Length and Direction are not recomputed.
void TOJO::SearchIntoBox(tj_placed& element) const {
  const double s = element.Spacing;
  const double v = element.SecondDistance;
  const TPoint3D& a1 = element.Axis1;
  const TPoint3D& a2 = element.Axis2;
  // A point a thousand steps back along both axes, so that being nearer to it means being further
  // in that direction.
  const TPoint3D target = Times(-1000, Plus(Times(s, a2), Times(v, a1)));
  TPoint3D best = element.First;
  double bestDistance = DistanceOf(best, target);
  const std::function<void(const TPoint3D&, int)> walk = [&](const TPoint3D& p, int depth) {
    // Six levels with three moves apiece bound the walk to 3 + 9 + ... + 729 = 1092 candidates.
    if (depth == 6) return;
    for (const TPoint3D& candidate : {Minus(p, Times(s, a2)), Minus(p, Times(v, a1)), Plus(p, Times(v, a1))}) {
      // A candidate outside the box is dropped together with the positions reachable through it.
      if (!InsideSceneBox(candidate)) continue;
      if (const double distance = DistanceOf(candidate, target); distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
      // The walk goes on even when the candidate was no improvement, since a later step may be
      // one.
      walk(candidate, depth + 1);
    }
  };
  walk(element.First, 0);
  element.First = best;
}

// Tests against the scene extents with a tolerance of 0.0001, so a point exactly on a limit counts
// as inside. The lower z limit is 0 and not the extents' minimum.
bool TOJO::InsideSceneBox(const TPoint3D& p) const {
  const TSceneExtents& e = extents_;
  return e.Min.x < p.x + 0.0001 && e.Min.y < p.y + 0.0001 && 0 < p.z + 0.0001 && p.x - 0.0001 < e.Max.x &&
         p.y - 0.0001 < e.Max.y && p.z - 0.0001 < e.Max.z;
}

tj_placed* TOJO::GetPlacedElement(std::int32_t i) const { return IsReady() ? PlacedElementAt(i) : nullptr; }

bool TOJO::GetPlacedElementGeometry(std::int32_t i, TPoint3D& first, TPoint3D& second, TPoint3D& axis1,
                                    TPoint3D& axis2, std::int32_t& face) const {
  const tj_placed* element = GetPlacedElement(i);
  if (!element) return false;
  first = element->First;
  second = element->Second;
  axis1 = element->Axis1;
  axis2 = element->Axis2;
  // The caller's face is left untouched when the element lies on none, although the call still
  // returns true.
  if (element->Face > 0) face = element->Face;
  return true;
}

std::int32_t TOJO::GetElementId(std::int32_t i) const {
  const tj_placed* element = GetPlacedElement(i);
  return element ? element->Id : -1;
}

void TOJO::SetPlacedElementDrawing(std::int32_t i, std::int32_t drawingIndex) {
  if (tj_placed* element = PlacedElementAt(i)) element->Drawing = DrawingAt(drawingIndex);
}

std::int32_t TOJO::PlacedElementDrawing(std::int32_t i) const {
  const tj_placed* element = PlacedElementAt(i);
  return element ? IndexOfDrawing(element->Drawing) : -1;
}

void TOJO::SetElementHidden(std::int32_t i, bool hidden) {
  tj_placed* element = PlacedElementAt(i);
  if (!element) return;
  // Elements of type 20 cannot be hidden here; asking for it leaves them visible.
  element->Hidden = element->Type != 20 && hidden;
}

std::int32_t TOJO::HookElement(std::int32_t hook) const {
  if (hook < 1 || hook > kSceneHookCount) return -1;
  return hookMap_[static_cast<std::size_t>(hook - 1)];
}

void TOJO::SetHookHidden(std::int32_t hook, bool hidden) {
  const std::int32_t element = HookElement(hook);
  if (element >= 0) SetElementHidden(element, hidden);
}

void TOJO::SetVisibilityFilter(std::span<const std::int32_t> ids) {
  // Keeps at most kVisibilityFilterSize ids. The elements' Shown flags change when
  // ApplyHookVisibility next runs.
  visibilityFilter_.assign(ids.begin(), ids.begin() + std::min<std::ptrdiff_t>(std::ssize(ids), kVisibilityFilterSize));
}

// Rebuilds both flags from scratch: the reset has to come first, or hooks hidden by an earlier
// call would stay hidden. It also discards what SetElementHidden set directly.
void TOJO::ApplyHookVisibility() {
  for (const auto& element : placed_) {
    if (!element) continue;
    element->Hidden = false;
    element->Shown = true;
  }
  for (const auto& drawing : drawings_) {
    if (!drawing || !drawing->Owner) continue;
    if (const auto hooks = drawing->Owner->HiddenHooks()) {
      SetHookHidden(hooks->first, true);
      SetHookHidden(hooks->second, true);
    }
  }
  // An empty filter means no filtering, so the reset above leaves the elements shown.
  if (visibilityFilter_.empty()) return;
  for (const auto& element : placed_) {
    if (element) element->Shown = std::ranges::find(visibilityFilter_, element->Id) != visibilityFilter_.end();
  }
}

void TOJO::AttachElementsToFace(std::int32_t face, tj_drawing& drawing, std::span<const TPoint3D, 4> corners) {
  const auto open = [](const std::unique_ptr<tj_placed>& element) {
    // A face number below zero means not yet tested, and 0 means tested without a match. An
    // element without a drawing stays open from face to face until one takes it.
    return element && (element->Face < 0 || !element->Drawing);
  };
  // Runs for each face loaded, so the plane is not computed when no element is waiting.
  if (std::ranges::none_of(placed_, open)) return;
  // The plane in double precision: a single-precision one misses points
  // that lie on faces a few metres from the origin.
  double a = 0, b = 0, c = 0, d = 0;
  if (!PolygonPlane(corners, a, b, c, d)) return;
  const TPoint3D& q1 = corners[0];
  const TPoint3D& q2 = corners[1];
  const TPoint3D& q3 = corners[2];
  const TPoint3D& q4 = corners[3];
  for (const auto& element : placed_) {
    if (!open(element)) continue;
    element->Face = 0;
    const TPoint3D& p = element->First;
    const TPoint3D& n = element->Axis1;
    const bool onPlane = std::abs(a * p.x + b * p.y + c * p.z + d) <= 1e-5;
    // The element's first axis may point along the face normal or against it, so both signs are
    // accepted.
    const bool alongNormal = (std::abs(n.x - a) <= 1e-5 && std::abs(n.y - b) <= 1e-5 && std::abs(n.z - c) <= 1e-5) ||
                             (std::abs(n.x + a) <= 1e-5 && std::abs(n.y + b) <= 1e-5 && std::abs(n.z + c) <= 1e-5);
    if (onPlane && alongNormal &&
        PointInQuad(p.x, p.y, p.z, q1.x, q1.y, q1.z, q2.x, q2.y, q2.z, q3.x, q3.y, q3.z, q4.x, q4.y, q4.z)) {
      element->Face = face;
      if (!element->Drawing) element->Drawing = &drawing;
    }
  }
}

// Puts four markers on the lower corners of the extents and the fifth at the middle of the base.
// Positions changed through SetMarkerCoord are lost here.
void TOJO::ResetMarkers() {
  const TSceneExtents& e = extents_;
  markers_[0] = {{e.Min.x, e.Max.y, e.Min.z}, {-1, 0, 0}, {0, -1, 0}};
  markers_[1] = {{e.Max.x, e.Max.y, e.Min.z}, {1, 0, 0}, {0, 1, 0}};
  markers_[2] = {{e.Max.x, e.Min.y, e.Min.z}, {1, 0, 0}, {0, 1, 0}};
  markers_[3] = {{e.Min.x, e.Min.y, e.Min.z}, {-1, 0, 0}, {0, -1, 0}};
  markers_[4] = {{(e.Min.x + e.Max.x) / 2, (e.Min.y + e.Max.y) / 2, e.Min.z}, {-1, 0, 0}, {0, -1, 0}};
}

bool TOJO::GetMarker(std::int32_t m, tj_marker& marker) const {
  if (!IsReady() || m < 1 || m > kSceneMarkerCount) return false;
  marker = markers_[static_cast<std::size_t>(m - 1)];
  return true;
}

void TOJO::SetMarkerCoord(std::int32_t m, std::int32_t axis, double value) {
  if (m < 1 || m > kSceneMarkerCount) return;
  TPoint3D& p = markers_[static_cast<std::size_t>(m - 1)].Position;
  if (axis == 0) p.x = value;
  if (axis == 1) p.y = value;
  if (axis == 2) p.z = value;
}

bool TOJO::HighlightDrawingsByTag(std::int32_t tag, bool highlighted) {
  bool changed = false;
  for (const auto& drawing : drawings_) {
    if (!drawing || drawing->Tag != tag || drawing->Highlighted == highlighted) continue;
    drawing->Highlighted = highlighted;
    // Reached just for drawings whose highlight really changes, so repeating a call marks nothing
    // and returns false.
    drawing->ChangeState = 2;
    changed = true;
  }
  return changed;
}

void TOJO::SelectPlacedElement(std::int32_t i) {
  const tj_placed* element = GetPlacedElement(i);
  if (!element) return;
  selectedElement_ = i;
  selectedFace_ = element->Face;
  selectedMarker_ = 0;
}

void TOJO::SelectMarker(std::int32_t m) {
  if (!IsReady() || m < 1 || m > kSceneMarkerCount) return;
  selectedMarker_ = m;
  selectedElement_ = -1;
  selectedFace_ = 0;
}

// Steps through the elements, then a pause with nothing selected, then markers 1 to 5, and back to
// the resting state where both values are -1. With two elements the sequence is element 0, element
// 1, pause, marker 1 to marker 5, rest.
void TOJO::SelectNext() {
  const std::int32_t n = PlacedElementCount();
  if (n > 0 && selectedElement_ == -1 && selectedMarker_ == -1) {
    selectedElement_ = 0;
  } else if (n > 0 && selectedElement_ >= 0) {
    ++selectedElement_;
    if (selectedElement_ >= n) {
      selectedElement_ = -1;
      // Marker 0 with no element is the pause; unlike -1 it keeps the next call from starting
      // again at element 0.
      selectedMarker_ = 0;
    }
  } else if (selectedMarker_ >= -1 && selectedMarker_ <= 4) {
    // Both -1 and 0 lead to marker 1, so a scene without elements goes straight to the markers.
    selectedMarker_ = std::max(selectedMarker_, 0) + 1;
    selectedElement_ = -1;
  } else if (selectedMarker_ == 5) {
    selectedElement_ = -1;
    selectedMarker_ = -1;
  }
}

}  // namespace zo
