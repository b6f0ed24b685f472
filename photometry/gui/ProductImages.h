#pragma once
// Product pictures and drawings: found through the description table (kinds
// "IMAG" and "DRAW", folder in the second description, file in the first),
// copied into the temporary folder, shown in a label or drawn into a
// rectangle. Picture formats are read from the content, so a file without
// an extension or with a wrong one still loads.

#include <QLabel>
#include <QPainter>
#include <QRect>
#include <string>

namespace zo {

// The first candidate of the file (see ForEachPictureCandidate) that loads
// into the label's picture; without a label, the first that exists (its
// copy is left in the temporary folder). False when none does.
bool LoadProductImage(const std::string& fileName, QLabel* picture);

// The first candidate that DrawImageFileFitted draws into the rectangle.
bool DrawProductImage(const std::string& fileName, QPainter* canvas, const QRect& rect,
                      QPainter::CompositionMode mode);

// Clears the given labels, then loads the product's picture and drawing
// where asked and their names are known (in language 0). The names receive
// the file-name parts (name and extension) of the two paths, empty without a
// code.
void LoadProductImages(const std::string& productCode, bool loadPicture, bool loadDrawing, QLabel* picture,
                       QLabel* drawing, std::string& pictureName, std::string& drawingName);

}  // namespace zo
