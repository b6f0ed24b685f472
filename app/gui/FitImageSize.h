#pragma once
// The size at which a picture fills a box without changing its proportions.

#include <QSize>

namespace zo {

// The picture's size scaled so that it fits the box, keeping its aspect
// ratio: a wide picture takes the box width, any other the box height, and a
// side that then leaves the box is set to it, the other scaled along; both
// are truncated to whole pixels. A picture without a height takes the whole
// box, one without a width is 0 wide and as high as the box; a picture with
// a negative side gives an empty size.
QSize FitImageSize(QSize picture, QSize box);

}  // namespace zo
