/*
 * Decodes a picture file and paints it, scaled, over a black rectangle. The picture is decoded
 * completely before the canvas is touched, so an unreadable file leaves the earlier drawing in
 * place.
 */
#include "app/gui/DrawImageFileFitted.h"

#include <QImage>
#include <QImageReader>
#include <exception>

#include "app/FileUtilities.h"
#include "app/gui/FitImageSize.h"

namespace zo {

bool DrawImageFileFitted(const std::string& fileName, QPainter* canvas, const QRect& rect,
                         QPainter::CompositionMode mode) {
  if (canvas == nullptr || !PlainFileExists(fileName)) return false;
  try {
    QImageReader reader(QString::fromStdString(fileName));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return false;
    const QSize fitted = FitImageSize(picture.size(), QSize(rect.width() + 1, rect.height() + 1));
    canvas->fillRect(rect, Qt::black);
    const QPainter::CompositionMode previous = canvas->compositionMode();
    // Set only after the fill, so that the black ground is painted in the mode the canvas came
    // with.
    canvas->setCompositionMode(mode);
    canvas->drawImage(QRect(rect.topLeft(), fitted), picture);
    canvas->setCompositionMode(previous);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zo
