#include "app/gui/FitImageSize.h"

#include <algorithm>

namespace zo {

QSize FitImageSize(QSize picture, QSize box) {
  // A picture without a height has no shape to keep: it takes the whole box.
  if (picture.height() == 0) return box;
  if (picture.isEmpty() || box.isEmpty()) return {};
  // Compared by cross products so that no side is rounded before the choice.
  const bool wide = static_cast<long long>(picture.width()) * box.height() >=
                    static_cast<long long>(picture.height()) * box.width();
  const double scale = wide ? static_cast<double>(box.width()) / picture.width()
                            : static_cast<double>(box.height()) / picture.height();
  const int width = std::min(box.width(), static_cast<int>(picture.width() * scale));
  const int height = std::min(box.height(), static_cast<int>(picture.height() * scale));
  return {width, height};
}

}  // namespace zo
