/*
 * Resolves a product code to image paths through the description lookup and tries the candidates
 * of each path until one is accepted. The callbacks given to ForEachPictureCandidate decide that:
 * true takes the candidate, false moves on to the next.
 */
#include "photometry/gui/ProductImages.h"

#include <QImageReader>
#include <QPixmap>

#include "app/FileUtilities.h"
#include "app/gui/DrawImageFileFitted.h"
#include "app/modules/Texts.h"
#include "photometry/PictureFiles.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

// Description pair of the kind as one path: folder (second) then file (first).
std::string DescribedPath(const char* kind, const std::string& productCode) {
  std::string file, folder;
  DescriptionByKey(0, kind, productCode, file, folder);
  return folder + file;
}

std::string FileNamePart(const std::string& path) {
  const TFileNameParts parts = SplitFileName(ToNativePath(path));
  return parts.Name + parts.Extension;
}

}  // namespace

// Without a label there is nothing to decode for, so the first candidate offered is accepted at
// once.
bool LoadProductImage(const std::string& fileName, QLabel* picture) {
  return ForEachPictureCandidate(fileName, [picture](const std::string& candidate) {
    if (picture == nullptr) return true;
    QImageReader reader(QString::fromStdString(candidate));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // An undecodable candidate leaves the label untouched and lets the search go on.
    if (image.isNull()) return false;
    picture->setPixmap(QPixmap::fromImage(image));
    return true;
  });
}

bool DrawProductImage(const std::string& fileName, QPainter* canvas, const QRect& rect,
                      QPainter::CompositionMode mode) {
  return ForEachPictureCandidate(fileName, [&](const std::string& candidate) {
    return DrawImageFileFitted(candidate, canvas, rect, mode);
  });
}

void LoadProductImages(const std::string& productCode, bool loadPicture, bool loadDrawing, QLabel* picture,
                       QLabel* drawing, std::string& pictureName, std::string& drawingName) {
  // The names are emptied before the early return, so a call without a code leaves no name of an
  // earlier product.
  pictureName.clear();
  drawingName.clear();
  if (productCode.empty()) return;
  for (QLabel* label : {picture, drawing})
    if (label) label->clear();
  const std::string picturePath = DescribedPath("IMAG", productCode);
  const std::string drawingPath = DescribedPath("DRAW", productCode);
  if (!picturePath.empty() && loadPicture) LoadProductImage(picturePath, picture);
  if (!drawingPath.empty() && loadDrawing) LoadProductImage(drawingPath, drawing);
  // The names depend on the paths alone: they are set even when loading was not asked for or
  // failed.
  pictureName = FileNamePart(picturePath);
  drawingName = FileNamePart(drawingPath);
}

}  // namespace zo
