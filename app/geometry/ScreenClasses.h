#pragma once
// Screen classes of the drawing output, from the screen metrics that the
// graphics start-up records. Card-type texts compare exactly.

#include <cstdint>
#include <string>

namespace zo {

struct TScreenMetrics {
  std::int32_t ScreenWidth = 0;   // the last screen column: width in pixels - 1
  std::int32_t ScreenHeight = 0;  // the last screen row: height in pixels - 1
  std::int64_t ScreenColors = 0;  // number of screen colours
  std::string GraphicCardType;    // the interface setting "GraphicCardType"
};

bool IsScreen16Colors(const TScreenMetrics& s);
bool IsScreen256Colors(const TScreenMetrics& s);
bool IsScreenTrueColor(const TScreenMetrics& s);
bool IsVga16(const TScreenMetrics& s);
bool IsVga256(const TScreenMetrics& s);
bool IsVgaTrueColor(const TScreenMetrics& s);
bool IsSvga16(const TScreenMetrics& s);
bool IsSvga256(const TScreenMetrics& s);
// A VGA card, or a screen narrower than 640 or lower than 480 pixels.
bool IsLowResolutionScreen(const TScreenMetrics& s);
// A screen of 641 to 767 by 481 to 1023 pixels: 720 x 576 is one, 640 x 480
// and 800 x 600 are not.
bool IsVgaSizedScreen(const TScreenMetrics& s);

}  // namespace zo
