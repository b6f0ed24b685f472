#pragma once
// What the graphics start-up prepares besides the drawing output: the screen
// cursors by number, the menu check-mark pictures, the default pen and the
// stock objects a fresh painter starts from.

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QPalette>
#include <QPen>
#include <QPixmap>

#include <array>
#include <map>
#include <string>
#include <variant>

namespace zo {

// A stock object under the name the engine log gives it. Qt objects have no
// handles: an object's handle is its place in the stock table, from 1.
struct TStockObject {
  std::string Label;
  std::variant<QBrush, QPen, QFont, QPalette> Object;
};

struct TGraphicsResources {
  std::map<int, QCursor> ScreenCursors;
  QPixmap CheckMarkOn, CheckMarkOff;
  QPen DefaultPen;
  QPen FreshPen;
  QBrush FreshBrush;
  QFont FreshFont;
  std::array<TStockObject, 17> Stock;
};

TGraphicsResources& GrResources();

// The cursor registered under `number`; the arrow for a number never registered.
QCursor ScreenCursor(int number);

// Screen cursor 50 is the system's wait cursor, 51 to 59 the program's own
// cursors 803, 806, 805, 808, 811, 812, 821, 813 and 814.
void RegisterProgramCursors(TGraphicsResources& resources);

// The check-mark pictures 819 and 820, made only where the style draws menu
// check marks of 14 x 14 pixels; elsewhere both stay empty.
void LoadCheckMarks(TGraphicsResources& resources, int markWidth, int markHeight);

// The default pen (width 2), what a fresh painter holds, and the stock
// objects; `verbose` logs each stock object's "Stk ..." line with its handle.
void InitPensAndStockObjects(TGraphicsResources& resources, bool verbose);

}  // namespace zo
