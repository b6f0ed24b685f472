#pragma once
// The pictures of the catalogue views: the tree's node kinds and overlays,
// the state pictures of the value and angle lists, the angle kinds, and the
// entries of the program-wide list that the value list shows. Drawn from
// the SVG sources of this folder at 16 x 16.

#include <QIcon>
#include <QPixmap>
#include <array>
#include <vector>

namespace zo {

class TCatalogueImages {
 public:
  // Renders every picture once.
  TCatalogueImages();

  // The tree's list: 0..8 node kinds, 9..11 overlays 0..2.
  static constexpr int kTreeCount = 12;
  static constexpr int kFirstOverlay = 9;
  // The program-wide list; only the catalogue states are drawn, the other
  // entries stay blank.
  static constexpr int kGlobalCount = 137;

  // A null pixmap outside each list.
  const QPixmap& Tree(int index) const;
  const QPixmap& ValueState(int state) const;
  const QPixmap& Global(int index) const;
  const QPixmap& Angle(int index) const;

  // The node picture with the overlay drawn over it (none for kNoOverlay).
  const QIcon& TreeIcon(int picture, int overlay) const;

 private:
  std::vector<QPixmap> tree_;
  std::vector<QPixmap> states_;
  std::vector<QPixmap> global_;
  std::vector<QPixmap> angles_;
  // [picture][overlay + 1]
  std::vector<std::array<QIcon, 4>> treeIcons_;
  QPixmap none_;
  QIcon noIcon_;
};

}  // namespace zo
