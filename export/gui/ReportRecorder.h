#pragma once
// A report's pages as the texts and pictures painted on them, for the
// export filters that write a document of their own (RTF, XML) instead of
// a picture of each page. Lines and shapes are not recorded.

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "export/gui/BandReport.h"

namespace zo {

// Places are in millimetres from the printable area's top left corner.
struct TRecordedText {
  std::int32_t Page = 1;
  QRectF Box;  // from the top of the font's ascent, as wide as the text
  QString Text;
  QFont Font;
  double Points = 0;  // the font's size
};

struct TRecordedPicture {
  std::int32_t Page = 1;
  QRectF Place;
  QImage Image;
};

struct TRecordedReport {
  std::int32_t PageCount = 0;  // 0 when the report could not be laid out
  std::vector<TRecordedText> Texts;
  std::vector<TRecordedPicture> Pictures;
};

// Lays the report out on A4 upright pages with margins of 10 mm, as it
// prints, and records what its bands paint.
TRecordedReport RecordReport(const TBandReport& report);

}  // namespace zo
