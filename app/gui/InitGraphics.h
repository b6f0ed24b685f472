#pragma once
// The graphics start-up: screen metrics, colour indexes and palettes of the
// drawing output, interface defaults, the control fonts and the window that
// owns the drawing, with a numbered trail ("Init graphic 1!" ...) and, when
// verbose, a report of the screen device in the engine log.

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace zo {

// The first call runs every step; later calls refresh the screen metrics, the
// owner window and the control fonts and leave colours, palettes and
// interface settings as the first call set them. Verbose writes the whole
// trail and the device report; the interface settings are read from the INI
// file beside the program by a verbose first call.
void InitGraphics(QWidget* owner, bool verbose);

// What the main form's start-up gives the settings and graphics step.
struct TGraphicsStartup {
  std::filesystem::path ProgramFile;              // the running program file
  std::function<std::string(int)> TextById;       // translated text by number
  std::function<void()> OpenPhotometricTables;    // throws when the tables cannot be opened
};

// Reads the whole main INI file, sets the three OpenGL lights to 15, runs
// InitGraphics(owner, true), loads the date names, opens the photometric
// tables, and logs "Init graphic 10!" to "Init graphic 12!" between the steps.
// False when the settings were not read or the photometric tables failed to
// open: the caller halts.
bool InitSettingsAndGraphics(QWidget* owner, const TGraphicsStartup& startup);

}  // namespace zo
