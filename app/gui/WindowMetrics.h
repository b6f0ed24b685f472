#pragma once
// Window metrics of the desktop that the window layout starts from.

namespace zo {

// Height of a menu bar plus height of a window caption plus 35 pixels: the
// default vertical offset of the main window. Needs the application object.
int MenuAndCaptionHeight();

}  // namespace zo
