/*
 * Sorts a screen into classes from its colour count, card-type text and recorded size. Each test
 * reads only the metrics passed in, and the card tests build on the colour tests.
 */
#include "app/geometry/ScreenClasses.h"

namespace zo {

bool IsScreen16Colors(const TScreenMetrics& s) { return s.ScreenColors == 16; }
bool IsScreen256Colors(const TScreenMetrics& s) { return s.ScreenColors == 256; }
// Everything above 256 colours counts, so a 65536-colour screen is included.
bool IsScreenTrueColor(const TScreenMetrics& s) { return s.ScreenColors > 256; }
bool IsVga16(const TScreenMetrics& s) { return IsScreen16Colors(s) && s.GraphicCardType == "VGA"; }
bool IsVga256(const TScreenMetrics& s) { return IsScreen256Colors(s) && s.GraphicCardType == "VGA"; }
bool IsVgaTrueColor(const TScreenMetrics& s) { return IsScreenTrueColor(s) && s.GraphicCardType == "VGA"; }
bool IsSvga16(const TScreenMetrics& s) { return IsScreen16Colors(s) && s.GraphicCardType == "800x600"; }
bool IsSvga256(const TScreenMetrics& s) { return IsScreen256Colors(s) && s.GraphicCardType == "800x600"; }

bool IsLowResolutionScreen(const TScreenMetrics& s) {
  // A "VGA" card matches only with 16, 256 or more than 256 colours; with another count the size
  // decides.
  return IsVga16(s) || IsVga256(s) || IsVgaTrueColor(s) || s.ScreenWidth < 640 || s.ScreenHeight <= 479;
}

bool IsVgaSizedScreen(const TScreenMetrics& s) {
  return s.ScreenHeight >= 480 && s.ScreenHeight <= 1022 && s.ScreenWidth >= 640 && s.ScreenWidth <= 766;
}

}  // namespace zo
