/*
 * Turns script lines into Qt events sent straight to the drawing panel or to a navigation button,
 * so the view's own handlers do the work. The event loop is run after each event, so that a later
 * view or status line prints what the event led to. Lines run in order against one view, and the
 * first that cannot be run ends the script with the effects of the earlier ones left in place.
 */
#include "ViewerScript.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/gui/StatusTexts.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"

namespace zo {
namespace {

// Indexed by the value of TViewBtn, both to find a button by name and to print a tool, so the
// order must follow that enumeration.
constexpr std::array<const char*, kViewButtonCount> kButtonNames{
    "dhig", "d000", "d045", "d090", "d135", "d180", "d225", "d270", "d315",
    "dzoo", "dzmt", "dpan", "dpanrt", "dzoomrt", "dorbit", "dnor", "dsha", "dren"};

bool ParseButton(const std::string& word, Qt::MouseButton& button) {
  if (word == "left") button = Qt::LeftButton;
  else if (word == "right") button = Qt::RightButton;
  else if (word == "middle") button = Qt::MiddleButton;
  else if (word == "none") button = Qt::NoButton;
  else return false;
  return true;
}

// An empty word means no modifier; the combined form is matched as spelt, so "ctrl+shift" is
// refused.
bool ParseMods(const std::string& word, Qt::KeyboardModifiers& mods) {
  if (word.empty()) mods = Qt::NoModifier;
  else if (word == "shift") mods = Qt::ShiftModifier;
  else if (word == "ctrl") mods = Qt::ControlModifier;
  else if (word == "shift+ctrl") mods = Qt::ShiftModifier | Qt::ControlModifier;
  else return false;
  return true;
}

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Handling one event can queue others, such as repaints, hence several passes.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Here button is the one that changed and buttons are those held after the event: a left press
// passes left in both, its release passes none in buttons, and a move passes none in button.
void Mouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods) {
  QMouseEvent event(type, point, target->mapToGlobal(point), button, buttons, mods);
  QCoreApplication::sendEvent(target, &event);
  Settle();
}

void PrintView(TLvDrivePanel& drive) {
  const TOJO& scene = *drive.Scene();
  std::string tool = "none";
  // The first of these tools found down is printed; with none down the word stays "none".
  for (const TViewBtn candidate : {TViewBtn::dzoo, TViewBtn::dpan, TViewBtn::dpanrt, TViewBtn::dzoomrt, TViewBtn::dorbit}) {
    if (drive.IsButtonDown(candidate)) {
      tool = kButtonNames[static_cast<std::size_t>(candidate)];
      break;
    }
  }
  const TGlMatrix& m = scene.FreeRotationMatrix();
  std::string turn;
  for (const int row : {0, 1, 2}) {
    // The turn is the upper left 3 by 3 part of a flat matrix with four values a row: row 1,
    // column 2 is element 6.
    for (const int column : {0, 1, 2}) turn += (turn.empty() ? "" : ",") + Number(m[static_cast<std::size_t>(row * 4 + column)]);
  }
  std::cout << "view preset=" << int(scene.GetViewPreset()) << " elevation=" << Number(scene.Elevation())
            << " azimuth=" << Number(scene.Azimuth()) << " scale=" << Number(scene.Scale())
            << " panx=" << Number(scene.PanX()) << " pany=" << Number(scene.PanY())
            << " width=" << scene.GetViewport().Width << " height=" << scene.GetViewport().Height << " tool=" << tool
            << " free=" << (scene.IsFreeRotation() ? 1 : 0) << " turn=" << turn << std::endl;
}

void PrintStatus(QWidget& window, TLvDrivePanel& drive) {
  auto* bar = window.findChild<TPanelStatusBar*>("StatusBar");
  const QString text = bar != nullptr ? bar->PanelText(3) : QString();
  std::cout << "status cursor=" << drive.GlComp()->GetCursor() << " text=" << text.toStdString() << std::endl;
}

}  // namespace

bool RunViewerScript(const std::vector<std::string>& lines, QWidget& window, TLvDrivePanel& drive) {
  TLvOglPanel* gl = drive.GlComp();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::istringstream words(lines[n]);
    std::string command, a, b;
    words >> command;
    bool ok = true;
    // Skipped lines still advance n, so the number in an error message is the line's place in the
    // script.
    if (command.empty() || command[0] == '#') {
      continue;
    } else if (command == "press" || command == "release" || command == "move") {
      int x = 0, y = 0;
      Qt::MouseButton button = Qt::NoButton;
      Qt::KeyboardModifiers mods;
      ok = static_cast<bool>(words >> x >> y);
      // Words left out stay empty: only a move may omit its button, and empty modifiers mean none.
      words >> a >> b;
      ok = ok && (a.empty() ? command == "move" : ParseButton(a, button)) && ParseMods(b, mods);
      if (ok && command == "press") {
        Mouse(gl, QEvent::MouseButtonPress, {x, y}, button, button, mods);
      } else if (ok && command == "release") {
        Mouse(gl, QEvent::MouseButtonRelease, {x, y}, button, Qt::NoButton, mods);
      } else if (ok) {
        Mouse(gl, QEvent::MouseMove, {x, y}, Qt::NoButton, button, mods);
      }
    } else if (command == "wheel") {
      int x = 0, y = 0, delta = 0;
      Qt::KeyboardModifiers mods;
      ok = static_cast<bool>(words >> x >> y >> delta);
      words >> a;
      ok = ok && ParseMods(a, mods);
      if (ok) {
        // Qt counts the angle in eighths of a degree, so a delta of 120 is one usual wheel notch.
        QWheelEvent event(QPointF(x, y), QPointF(gl->mapToGlobal(QPoint(x, y))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gl, &event);
        Settle();
      }
    } else if (command == "button") {
      words >> a >> b;
      std::size_t index = 0;
      while (index < kButtonNames.size() && a != kButtonNames[index]) ++index;
      // An index equal to the size means that no name matched, and must be refused before the
      // cast; "dzoo" stops at 9.
      ok = index < kButtonNames.size() && (b.empty() || b == "ctrl");
      if (ok) {
        QWidget* button = drive.Button(static_cast<TViewBtn>(index));
        const Qt::KeyboardModifiers mods = b == "ctrl" ? Qt::ControlModifier : Qt::NoModifier;
        // Press and release at the same point inside the button make a click.
        Mouse(button, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(button, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton, mods);
      }
    } else if (command == "view") {
      PrintView(drive);
    } else if (command == "status") {
      PrintStatus(window, drive);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "zo-viewer: cannot run script line " << n + 1 << ": " << lines[n] << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace zo
