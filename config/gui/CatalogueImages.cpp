/*
 * Rasterises the catalogue's SVG sources once, in the constructor, and from then on hands out
 * references to the stored pictures. Each list is filled in index order, so a name's place in its
 * initializer is the number callers pass. The tree icons are composed last because they are built
 * from the node pictures and overlays already in tree_. The accessors check their index and fall
 * back to an empty member, so the references they return stay valid as long as this object.
 */
#include "config/gui/CatalogueImages.h"

#include <QPainter>
#include <QSvgRenderer>

#include "config/MenuTree.h"
#include "config/ValueList.h"

namespace zo {
namespace {

constexpr int kSize = 16;

QPixmap Render(const char* name) {
  QSvgRenderer renderer(QStringLiteral(":/catalogue/pictures/%1.svg").arg(QLatin1String(name)));
  QPixmap pixmap(kSize, kSize);
  // The pixels of a new pixmap are undefined until filled. A source that cannot be loaded
  // therefore gives a transparent 16 x 16 picture, not a null one.
  pixmap.fill(Qt::transparent);
  if (!renderer.isValid()) return pixmap;
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

std::vector<QPixmap> RenderAll(std::initializer_list<const char*> names) {
  std::vector<QPixmap> pixmaps;
  for (const char* name : names) pixmaps.push_back(Render(name));
  return pixmaps;
}

template <typename List>
const QPixmap& At(const List& list, int index, const QPixmap& none) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : none;
}

}  // namespace

TCatalogueImages::TCatalogueImages() {
  tree_ = RenderAll({"tree-folder", "tree-aggregate", "tree-listino", "tree-colore", "tree-struttura", "tree-sorgente",
                     "tree-normal", "tree-group", "tree-misura", "overlay-unavailable", "overlay-changed",
                     "overlay-made-unavailable"});
  states_ = RenderAll({"state-allowed", "state-current", "state-blocked"});
  angles_ = RenderAll({"angle-base", "angle-circle", "angle-vertical"});
  // The entries not assigned below stay null pixmaps, which the value list model tests for.
  global_.resize(kGlobalCount);
  global_[kImageOffered] = Render("catalogue-offered");
  global_[kImageBlocked] = Render("catalogue-blocked");
  global_[kImageNotInLanguage] = Render("catalogue-not-in-language");
  global_[kImageNewProduct] = Render("catalogue-new");
  for (int picture = 0; picture < kFirstOverlay; ++picture) {
    std::array<QIcon, 4> icons;
    for (int overlay = kNoOverlay; overlay < kTreeCount - kFirstOverlay; ++overlay) {
      // A copy: painting on it detaches it, so the plain node picture in tree_ keeps no overlay.
      QPixmap composed = tree_[static_cast<std::size_t>(picture)];
      if (overlay != kNoOverlay) {
        QPainter painter(&composed);
        painter.drawPixmap(0, 0, tree_[static_cast<std::size_t>(kFirstOverlay + overlay)]);
      }
      // Slots are shifted by one to keep a place for kNoOverlay: overlay 2 is drawn from tree_[11]
      // and stored in slot 3.
      icons[static_cast<std::size_t>(overlay + 1)] = QIcon(composed);
    }
    treeIcons_.push_back(icons);
  }
}

const QPixmap& TCatalogueImages::Tree(int index) const { return At(tree_, index, none_); }
const QPixmap& TCatalogueImages::ValueState(int state) const { return At(states_, state, none_); }
const QPixmap& TCatalogueImages::Global(int index) const { return At(global_, index, none_); }
const QPixmap& TCatalogueImages::Angle(int index) const { return At(angles_, index, none_); }

const QIcon& TCatalogueImages::TreeIcon(int picture, int overlay) const {
  if (picture < 0 || picture >= kFirstOverlay || overlay < kNoOverlay || overlay >= kTreeCount - kFirstOverlay)
    return noIcon_;
  return treeIcons_[static_cast<std::size_t>(picture)][static_cast<std::size_t>(overlay + 1)];
}

}  // namespace zo
