/*
 * Fills and hands out one shared table of cursors, check-mark pictures, pens and stock objects.
 * The three filling functions write to the table they are given, while ScreenCursor reads the
 * shared one from GrResources, so a number yields its cursor only after RegisterProgramCursors has
 * run on that same table. Fonts, palette and pixmaps come from Qt, so the QGuiApplication has to
 * exist first.
 */
#include "app/gui/GraphicsResources.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <utility>

#include "app/EngineLog.h"

namespace zo {
namespace {

constexpr int kWaitCursor = 50;
constexpr int kCheckMarkSize = 14;

// The program's cursor pictures as Qt's nearest shapes, in the order of the
// screen cursors 51 to 59. 808 and 812 are shown by no tool of the views.
constexpr std::array<std::pair<int, Qt::CursorShape>, 9> kProgramCursors{{
    {803, Qt::ArrowCursor},         // select
    {806, Qt::CrossCursor},         // zoom window
    {805, Qt::OpenHandCursor},      // pan
    {808, Qt::ArrowCursor},
    {811, Qt::PointingHandCursor},  // pick
    {812, Qt::ArrowCursor},
    {821, Qt::ClosedHandCursor},    // real-time pan
    {813, Qt::SizeVerCursor},       // real-time zoom
    {814, Qt::SizeAllCursor},       // orbit
}};

// Picture 819 marks a checked item with a tick, 820 an unchecked one with its empty box.
QPixmap CheckMarkPicture(bool checked) {
  QImage image(kCheckMarkSize, kCheckMarkSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  // A one-pixel pen covers pixels 1 to 12 here, which leaves a transparent margin of one pixel on
  // each side of the 14.
  painter.drawRect(1, 1, kCheckMarkSize - 3, kCheckMarkSize - 3);
  if (checked) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon({QPoint(3, 7), QPoint(6, 10), QPoint(11, 3)}));
  }
  // Painting ends before the conversion, because the painter still holds the image as its device.
  painter.end();
  return QPixmap::fromImage(image);
}

// The order is part of the result: a place in this table is the handle written to the log, so an
// insertion renumbers what follows. Labels are padded to 16 characters so that the numbers line
// up.
std::array<TStockObject, 17> StockObjects() {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  return {{
      {"Stk Black brush ", QBrush(Qt::black)},
      {"Stk DkGra brush ", QBrush(Qt::darkGray)},
      {"Stk Gray  brush ", QBrush(Qt::gray)},
      {"Stk Hollo brush ", QBrush(Qt::NoBrush)},
      {"Stk Ltgra brush ", QBrush(Qt::lightGray)},
      {"Stk Null  brush ", QBrush(Qt::NoBrush)},
      {"Stk White brush ", QBrush(Qt::white)},
      {"Stk Black pen   ", QPen(Qt::black)},
      {"Stk Null  pen   ", QPen(Qt::NoPen)},
      {"Stk White pen   ", QPen(Qt::white)},
      {"Stk AnsiF font  ", fixed},
      {"Stk AnsiV font  ", general},
      {"Stk DevDf font  ", QGuiApplication::font()},
      {"Stk OemFi font  ", fixed},
      {"Stk Syste font  ", general},
      {"Stk SystF font  ", fixed},
      {"Stk Defau palet ", QGuiApplication::palette()},
  }};
}

}  // namespace

// Built on the first call, which must come after the QGuiApplication because the table holds
// pixmaps.
TGraphicsResources& GrResources() {
  static TGraphicsResources resources;
  return resources;
}

QCursor ScreenCursor(int number) {
  // Looked up with find, since operator[] would add an entry for an unknown number.
  const auto& cursors = GrResources().ScreenCursors;
  const auto found = cursors.find(number);
  return found == cursors.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

void RegisterProgramCursors(TGraphicsResources& resources) {
  resources.ScreenCursors[kWaitCursor] = QCursor(Qt::WaitCursor);
  // The place in the table gives the number: entry 0 becomes cursor 51, entry 8 cursor 59.
  for (std::size_t i = 0; i < kProgramCursors.size(); ++i)
    resources.ScreenCursors[kWaitCursor + 1 + static_cast<int>(i)] = QCursor(kProgramCursors[i].second);
}

void LoadCheckMarks(TGraphicsResources& resources, int markWidth, int markHeight) {
  const bool loaded = markWidth == kCheckMarkSize && markHeight == kCheckMarkSize;
  resources.CheckMarkOn = loaded ? CheckMarkPicture(true) : QPixmap();
  resources.CheckMarkOff = loaded ? CheckMarkPicture(false) : QPixmap();
}

void InitPensAndStockObjects(TGraphicsResources& resources, bool verbose) {
  resources.DefaultPen = QPen(Qt::black, 2);
  // A throwaway surface, there only so that a painter can be opened on it and its initial pen,
  // brush and font copied.
  QImage surface(1, 1, QImage::Format_RGB32);
  const QPainter fresh(&surface);
  resources.FreshPen = fresh.pen();
  resources.FreshBrush = fresh.brush();
  resources.FreshFont = fresh.font();
  resources.Stock = StockObjects();
  if (!verbose) return;
  for (std::size_t i = 0; i < resources.Stock.size(); ++i)
    LogProc(resources.Stock[i].Label + std::to_string(i + 1));
}

}  // namespace zo
