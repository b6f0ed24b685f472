#pragma once
// The layout of a form kept in section "User" of the settings file: size,
// position and window state of the form, size and position of chosen
// controls, and the folded state of panel titles. Each key is the owner's
// name, "_", the control's name and "_W", "_H", "_T", "_L", "_S" (window
// state of a form: 0 normal, 1 minimised, 2 maximised) or, for a title,
// "_State" and "_SplitHeight"; a title's keys take the name of its window.

#include <filesystem>
#include <vector>

class QWidget;

namespace zo {

class TIniFile;
class TR8Lb00;

// Writes the layout of each control in turn; nothing for an empty file name.
// Controls without a name are left out: their keys would clash.
void SaveFormLayout(const std::filesystem::path& iniFileName, const QWidget& owner,
                    const std::vector<QWidget*>& controls);

// Applies what was saved. A value that is missing, not a number, not
// positive (sizes), negative (positions) or larger than the desktop is left
// out, so the control keeps its own; a form placed beyond the desktop's right
// or bottom edge comes back to 0. A control in a splitter takes its size
// through the splitter.
void RestoreFormLayout(const std::filesystem::path& iniFileName, const QWidget& owner,
                       const std::vector<QWidget*>& controls);

// The folded height and the splitter neighbour's height; a folded height of 1
// to 25 is not written, so the file keeps its earlier values.
void SaveTitleState(const TR8Lb00& label, TIniFile& ini);
// The folded state read back; a folded height that no screen could show
// counts as open.
void LoadTitleState(TR8Lb00& label, const TIniFile& ini);

}  // namespace zo
