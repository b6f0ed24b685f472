#pragma once
// The size at which a picture fills a box without changing its proportions.

#include <QSize>

namespace zo {

// The picture's size scaled so that it fits the box, keeping its aspect
// ratio: a picture wider than the box's proportions takes the box width, a
// taller one the box height. Each side is then cut back to the box and
// truncated to whole pixels. A picture without a height takes the whole box;
// any other empty picture, or an empty box, gives an empty size.
QSize FitImageSize(QSize picture, QSize box);

}  // namespace zo
