#include "scene/TextureBitmap.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <fstream>

namespace zo {
namespace {

// The bit depth a BMP file declares (its info header's bit count); 0 when the
// file is no BMP. Picture readers widen 1- and 4-bit pictures, so the file
// itself is asked.
int BmpBitCount(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::uint8_t header[30] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (header[0] != 'B' || header[1] != 'M') return 0;
  return header[28] | (header[29] << 8);
}

}  // namespace

std::unique_ptr<TTextureBitmap> LoadTextureBitmap(const std::filesystem::path& path) {
  QImage image;
  if (!image.load(QString::fromStdString(path.string())) || image.isNull()) return nullptr;
  auto bitmap = std::make_unique<TTextureBitmap>();
  bitmap->Width = std::min(image.width(), kMaxTextureSide);
  bitmap->Height = std::min(image.height(), kMaxTextureSide);
  const int declared = BmpBitCount(path);
  bitmap->BitsPerPixel = declared > 0 ? declared : image.depth();
  const QImage rgb = image.copy(0, 0, bitmap->Width, bitmap->Height).convertToFormat(QImage::Format_RGB888);
  const std::size_t rowSize = bitmap->RowSize();
  bitmap->Rows.assign(rowSize * static_cast<std::size_t>(bitmap->Height), 0);
  for (int y = 0; y < bitmap->Height; ++y) {
    const uchar* line = rgb.constScanLine(y);
    std::copy(line, line + static_cast<std::ptrdiff_t>(bitmap->Width) * 3,
              bitmap->Rows.begin() + static_cast<std::ptrdiff_t>(rowSize) * y);
  }
  return bitmap;
}

}  // namespace zo
