#pragma once
// Runs a script of mouse events and button presses against the viewer's
// view and prints what they did, for tests under an X server. One command a
// line; words are separated by blanks; MODS is "shift", "ctrl" or
// "shift+ctrl", BUTTON "left", "right" or "middle" ("none" for a move).
//
//   press X Y BUTTON [MODS]     release X Y BUTTON [MODS]
//   move X Y [BUTTON [MODS]]    wheel X Y DELTA [MODS]
//   button NAME [ctrl]          a navigation button by name (dhig .. dren)
//   view     prints: view preset=P elevation=E azimuth=A scale=S panx=X
//            pany=Y width=W height=H tool=NAME|none free=0|1
//            turn=M00,M01,M02,M10,M11,M12,M20,M21,M22 (the free rotation)
//   status   prints: status cursor=N text=TEXT (panel 4 of the status bar)
//
// Numbers are printed with up to 9 significant digits.

#include <QWidget>
#include <string>
#include <vector>

namespace zo {

class TLvDrivePanel;

// Runs the lines; false (with a message on standard error) at the first
// line that cannot be run.
bool RunViewerScript(const std::vector<std::string>& lines, QWidget& window, TLvDrivePanel& drive);

}  // namespace zo
