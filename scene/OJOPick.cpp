// Picking in OpenGL selection mode: every pickable item is drawn under its
// own name (an entry number of the pick table) through a small pick window,
// and the names OpenGL reports are the hits, in drawing order.

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "app/EngineLog.h"
#include "scene/OJO.h"

namespace zo {
namespace {

void PickVertex(const TPoint3D& p) { glVertex3d(p.x, p.y, p.z); }

void Point(const TPoint3D& p) {
  glPointSize(3);
  glBegin(GL_POINTS);
  PickVertex(p);
  glEnd();
}

TPoint3D PickAlong(const TPoint3D& p, double k, const TPoint3D& v) { return {p.x + k * v.x, p.y + k * v.y, p.z + k * v.z}; }

bool IsPickedFaceType(std::int32_t type) {
  return type == static_cast<std::int32_t>(TCxfRecordType::Face) ||
         type == static_cast<std::int32_t>(TCxfRecordType::FilledFace);
}

// Logs a pending OpenGL error; true when there was one.
bool ReportGlError() {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return false;
  if (const GLubyte* text = gluErrorString(error)) {
    LogProc(std::string("OGL Error ") + reinterpret_cast<const char*>(text));
  }
  return true;
}

// The attached panel's context for the length of a pass, released after it
// whichever way the pass ends.
class TPassContext {
 public:
  explicit TPassContext(TSceneGlPanel& panel) : panel_(panel) {
    // Whatever this panel had current is released first. MakeCurrent may still fail, so PickPass
    // asks Current() before it draws.
    panel_.DoneCurrent();
    current_ = panel_.MakeCurrent();
  }
  ~TPassContext() { panel_.DoneCurrent(); }
  TPassContext(const TPassContext&) = delete;
  TPassContext& operator=(const TPassContext&) = delete;

  bool Current() const { return current_; }

 private:
  // Held by reference, so the panel must outlive the pass.
  TSceneGlPanel& panel_;
  bool current_ = false;
};

}  // namespace

// Enters an item in the pick table and makes its entry number the current OpenGL name for whatever
// is drawn next. Numbers start at 1 and run up to kPickTableSize itself, so the table needs one
// slot more than that. A full table gives false, and the caller must stop drawing, or the next
// shape would be reported under the previous name.
bool TOJO::NextPickName(const tj_pick& pick) {
  if (pickCount_ >= kPickTableSize) return false;
  ++pickCount_;
  glLoadName(static_cast<GLuint>(pickCount_));
  pickTable_[static_cast<std::size_t>(pickCount_)] = pick;
  return true;
}

// The order of these blocks fixes the entry numbers and the order of the hits, which ChoosePickHit
// depends on. When the table fills up, the whole pass ends and later kinds cannot be picked.
void TOJO::DrawPickItems() {
  if (showNodes_.current && (pickMask_ & PickBit(7))) {
    for (std::int32_t i = 0; i < NodeCount(); ++i) {
      const tj_node* node = NodeAt(i);
      if (!node) continue;
      if (!NextPickName({7, nullptr, i, 0})) return;
      Point(node->Position);
    }
  }
  if (showMarkers_.current && (pickMask_ & PickBit(4))) {
    for (std::int32_t m = 1; m <= kSceneMarkerCount; ++m) {
      if (!NextPickName({4, nullptr, m, 0})) return;
      Point(markers_[static_cast<std::size_t>(m - 1)].Position);
    }
  }
  if (hasDrawing_ && (pickMask_ & PickBit(9))) {
    // Boxes are entered from the last drawing to the first, so the earlier drawings come later in
    // the hit list.
    for (std::int32_t i = DrawingCount() - 1; i >= 0; --i) {
      TSceneExtents box;
      if (!GetDrawingExtents(i, box)) continue;
      if (!NextPickName({9, DrawingAt(i), -1, -1})) return;
      DrawBox(box.Min, box.Max);
    }
  }
  if (hasDrawing_ && (pickMask_ & PickBit(13))) {
    for (std::int32_t i = 0; i < DrawingCount(); ++i) {
      const tj_drawing* drawing = DrawingAt(i);
      if (!drawing || drawing->Kind != 3) continue;
      if (!DrawPickFaces(i)) return;
    }
  }
  constexpr std::uint16_t kPlacedKinds = PickBit(1) | PickBit(2) | PickBit(3) | PickBit(5) | PickBit(6);
  if (pickMask_ & kPlacedKinds) DrawPickPlacedElements();
}

// Returns the face tree of a drawing, built on first use and kept by drawing index. The index must
// be valid, since the drawing is used without a check.
const TFacePickTree& TOJO::FaceTree(std::int32_t drawingIndex) {
  const tj_drawing& drawing = *DrawingAt(drawingIndex);
  if (faceTrees_.size() <= static_cast<std::size_t>(drawingIndex)) {
    faceTrees_.resize(static_cast<std::size_t>(drawingIndex) + 1);
  }
  TFaceTreeSlot& slot = faceTrees_[static_cast<std::size_t>(drawingIndex)];
  // The tree is reused only if the drawing, its element storage, the element count and the content
  // serial are all unchanged. The serial matters when content changes while address and count stay
  // the same.
  if (slot.Tree && slot.Drawing == &drawing && slot.Elements == drawing.Elements.data() &&
      slot.ElementCount == drawing.Elements.size() && slot.ContentSerial == contentSerial_) {
    return *slot.Tree;
  }
  std::vector<TPickFace> faces;
  for (std::int32_t number = 1; number <= drawing.ElementCount(); ++number) {
    const tj_element& element = drawing.Elements[static_cast<std::size_t>(number - 1)];
    if (!ElementHasPlane(element) || !IsPickedFaceType(element.Type())) continue;
    TPickFace& face = faces.emplace_back();
    // Faces are filtered, so the element's own number, counted from 1, is kept with each; its
    // place in the tree would not lead back to it.
    face.Number = number;
    std::size_t k = 0;
    for (const std::size_t offset : {cxf::kPoint1, cxf::kPoint2, cxf::kPoint3, cxf::kPoint4}) {
      face.Corners[k++] = element.Record.GetPoint(offset);
    }
  }
  // Replacing the slot frees the old tree, so a reference from an earlier call must not be kept.
  // Growing faceTrees_ does no such harm, because a tree is held by pointer.
  slot = {&drawing, drawing.Elements.data(), drawing.Elements.size(), contentSerial_,
          std::make_unique<TFacePickTree>(std::move(faces))};
  return *slot.Tree;
}

// Every face gets its entry in the pick table, in file order, but only those
// the tree cannot rule out are drawn under their names: the others could not
// be hit, and the hits of the pass are the same.
bool TOJO::DrawPickFaces(std::int32_t drawingIndex) {
  const tj_drawing* drawing = DrawingAt(drawingIndex);
  const TFacePickTree& tree = FaceTree(drawingIndex);
  const auto count = static_cast<std::int32_t>(tree.FaceCount());
  // An ordinal and its name differ by a fixed offset: with 40 entries in use, the face with
  // ordinal 7 gets the name 48.
  const std::int32_t first = pickCount_ + 1;
  const std::int32_t entered = std::min(count, kPickTableSize - pickCount_);
  for (std::int32_t ordinal = 0; ordinal < entered; ++ordinal) {
    pickTable_[static_cast<std::size_t>(first + ordinal)] = {13, drawing, tree.Face(static_cast<std::size_t>(ordinal)).Number, 0};
  }
  pickCount_ += entered;
  for (const std::int32_t ordinal : tree.Candidates(pickClip_)) {
    // Leaving here drops only faces without an entry as long as the candidates come in ascending
    // order. The same order makes the hits follow the file.
    if (ordinal >= entered) break;
    glLoadName(static_cast<GLuint>(first + ordinal));
    glBegin(GL_QUADS);
    for (const TPoint3D& corner : tree.Face(static_cast<std::size_t>(ordinal)).Corners) PickVertex(corner);
    glEnd();
  }
  return entered == count;
}

void TOJO::DrawPickPlacedElements() {
  for (std::int32_t i = 0; i < PlacedElementCount(); ++i) {
    if (!IsPlacedElementShown(i)) continue;
    const tj_placed& element = *PlacedElementAt(i);
    switch (element.Type) {
      case 10:
        if (!(pickMask_ & PickBit(1))) break;
        if (!NextPickName({1, nullptr, i, 0})) return;
        Point(element.First);
        break;
      case 20:
        if (!(pickMask_ & PickBit(2))) break;
        // In a row every point is its own item of kind 3, numbered from 1. Otherwise the whole
        // segment is one item of kind 2.
        if (std::abs(element.Length) > 0.00001 && std::abs(element.Spacing) > 0.00001 && element.Count > 1) {
          for (std::int32_t k = 0; k < element.Count; ++k) {
            if (!NextPickName({3, nullptr, i, k + 1})) return;
            Point(PickAlong(element.First, k * element.Spacing, element.Direction));
          }
        } else {
          if (!NextPickName({2, nullptr, i, 0})) return;
          DrawSegment(element.First, element.Second);
        }
        break;
      case 30:
        if (!(pickMask_ & PickBit(5))) break;
        if (element.Id > 1 && !(element.Drawing && element.Drawing->Highlighted)) break;
        if (!NextPickName({5, nullptr, i, 0})) return;
        // Only the far end of the line can be hit, although DrawPlacedElements draws the line and
        // both end points.
        Point(PickAlong(element.First, element.Spacing, element.Axis1));
        break;
      case 40: {
        if (!(pickMask_ & PickBit(6)) || !showSpacingMarks_) break;
        bool full = false;
        // ForEachGridPoint cannot be stopped from inside, so once the table is full the flag makes
        // the remaining visits do nothing. The position is stored with the pick because a grid
        // point has no index to find it by.
        ForEachGridPoint(element, [&](const TPoint3D& p) {
          if (full) return;
          tj_pick pick{6, nullptr, i, 0};
          pick.X = static_cast<float>(p.x);
          pick.Y = static_cast<float>(p.y);
          pick.Z = static_cast<float>(p.z);
          if (!NextPickName(pick)) {
            full = true;
            return;
          }
          Point(p);
        });
        if (full) return;
        break;
      }
      default:
        break;
    }
  }
}

// Draws the pickable items through a w by h window at (x, y) and fills hits with their entry
// numbers, in drawing order and not by depth. Returns how many were stored; unused places hold -1.
// Nothing is picked in lit mode, during painting or without a panel.
std::int32_t TOJO::PickPass(std::int32_t x, std::int32_t y, std::span<std::int32_t, kHitListSize> hits, std::int32_t w,
                            std::int32_t h) {
  std::ranges::fill(hits, -1);
  if (IsLitMode() || IsScenePainting() || !glPanel_) return 0;
  const TPassContext context(*glPanel_);
  if (!context.Current()) return 0;
  const TScenePaintGuard painting;
  // OpenGL wants the buffer set before selection mode is entered.
  glSelectBuffer(kPickTableSize, selectBuffer_.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // glLoadName replaces the top of the name stack and fails on an empty one, so a placeholder 0 is
  // pushed. Real entries start at 1 and cannot be confused with it.
  glPushName(0);
  SetupProjection(true, x, y, w, h);
  const TViewMatrices view = ViewMatricesFor(true, x, y, w, h);
  // The face tree is tested against the same pick window that OpenGL clips to, so both judge the
  // same volume.
  pickClip_ = ViewMultiply(view.Projection, view.ModelView);
  bool ok = !ReportGlError();
  if (ok) {
    pickCount_ = 0;
    DrawPickItems();
    ok = !ReportGlError();
  }
  // Back to render mode with what the set-up pushed popped, on every path.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // Leaving selection mode returns the number of hit records, or a negative value if the buffer
  // overflowed.
  const GLint records = glRenderMode(GL_RENDER);
  glGetError();
  if (!ok || records == 0) return 0;
  // Only one name is on the stack, so a record takes four words: name count, nearest depth,
  // farthest depth and name. After an overflow the buffer is read as full of such records.
  const std::int32_t readable = records < 0 ? kPickTableSize / 4 : std::min(records, kPickTableSize / 4);
  std::int32_t stored = 0;
  for (std::int32_t r = 0; r < readable && stored < kHitListSize; ++r) {
    // The name is the last word of its record: record 2 starts at word 8 and has its name at word
    // 11.
    hits[static_cast<std::size_t>(stored++)] = static_cast<std::int32_t>(selectBuffer_[static_cast<std::size_t>(r * 4 + 3)]);
  }
  return stored;
}

void TOJO::InitSelectBuffer() { glSelectBuffer(kPickTableSize, selectBuffer_.data()); }

// Picks with a window of 10 by 10 and returns the entry at the given position, counted from 1, or
// -1. changed tells whether the answer differs from the previous pick; a position out of range
// leaves it untouched.
std::int32_t TOJO::PickAt(std::int32_t x, std::int32_t y, std::int32_t position, bool& changed) {
  if (position < 1 || position > kHitListSize) return -1;
  std::vector<std::int32_t> list(kHitListSize, -1);
  PickPass(x, y, std::span<std::int32_t, kHitListSize>(list.data(), kHitListSize), 10, 10);
  const std::int32_t hit = list[static_cast<std::size_t>(position - 1)];
  const std::int32_t previous = lastPick_;
  std::int32_t answer = -1;
  if (hit < 0) {
    changed = previous > 0;
  } else {
    answer = hit;
    // hits_ still holds the previous list here, so this comparison has to come before the new list
    // is moved in.
    changed = previous < 0 || hits_[static_cast<std::size_t>(previous - 1)] != hit;
  }
  hits_ = std::move(list);
  lastPick_ = hits_[static_cast<std::size_t>(position - 1)] >= 0 ? position : -1;
  return answer;
}

std::int32_t TOJO::GetPickHit(std::int32_t position) const {
  if (position < 1 || position > kHitListSize) return -1;
  return hits_[static_cast<std::size_t>(position - 1)];
}

const std::int32_t* TOJO::GetPickHits() const { return hasDrawing_ ? hits_.data() : nullptr; }

std::int32_t TOJO::GetPickHitCount() const {
  const auto end = std::ranges::find_if(hits_, [](std::int32_t hit) { return hit < 0; });
  return end == hits_.end() ? 0 : static_cast<std::int32_t>(end - hits_.begin());
}

bool TOJO::GetPickEntry(std::int32_t entry, tj_pick& pick) const {
  if (entry < 1 || entry > kPickTableSize) return false;
  // The table is not cleared between passes, so only an entry number from the latest hits is sure
  // to name a current item.
  pick = pickTable_[static_cast<std::size_t>(entry)];
  return true;
}

// Returns the position in the hit list, not the entry number, of the last hit whose kind is in the
// mask. With hits of kinds 7, 9 and 13 and a mask of 7 and 9 the answer is 2.
std::int32_t TOJO::ChoosePickHit(std::uint16_t preference) const {
  const std::int32_t* hits = GetPickHits();
  const std::int32_t count = GetPickHitCount();
  if (!hits || count == 0) return -1;
  std::int32_t chosen = -1;
  for (std::int32_t position = 1; position <= count; ++position) {
    tj_pick pick;
    if (!GetPickEntry(hits[position - 1], pick)) break;
    // The mask has 16 bits, so a kind above 15 has no bit to test.
    if (pick.Kind <= 15 && (preference & PickBit(pick.Kind))) chosen = position;
  }
  return chosen;
}

// Finds the index of the drawing an item belongs to. Markers and grid points, kinds 4 and 6, give
// -1.
std::int32_t TOJO::DrawingOfPick(const tj_pick& pick) const {
  switch (pick.Kind) {
    case 1:
    case 2:
    case 3:
    case 5:
      return PlacedElementDrawing(pick.Index);
    case 7:
      return NodeDrawing(pick.Index);
    case 9:
    case 13:
      return IndexOfDrawing(pick.Drawing);
    default:
      return -1;
  }
}

}  // namespace zo
