#pragma once
// Draws a picture file into a rectangle of a canvas: the catalogue views and
// the product pictures of the photometric layer show pictures with it.

#include <QPainter>
#include <QRect>
#include <string>

namespace zo {

// Loads the picture (its format read from the content, not the name), fills
// the whole rectangle black and stretch-draws the picture at its fitted size
// (FitImageSize into a box one pixel wider and taller than the rectangle) at
// the rectangle's top-left corner, with the painter's composition mode set to
// `mode` for the draw and restored afterwards. False for a null painter, a
// missing file, a file that is no picture, or any failure while drawing.
bool DrawImageFileFitted(const std::string& fileName, QPainter* canvas, const QRect& rect,
                         QPainter::CompositionMode mode);

}  // namespace zo
