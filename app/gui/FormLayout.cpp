/*
 * Keeps the sizes, positions and window states of a form's controls in an ini file and puts them
 * back. Saving and restoring walk the caller's list and find values by object name, so the names
 * must match between runs. Title labels have their own save and load path, and controls in a
 * splitter are sized together after the walk. The owner only lends its name to the keys; its own
 * geometry is handled only if it is in the list.
 */
#include "app/gui/FormLayout.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>

#include "app/IniWriting.h"
#include "app/gui/R8Lb00.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr std::string_view kSection = "User";
// Folded heights up to this are not worth keeping.
constexpr int kSmallestSavedFold = 25;
// A form may start this close to the desktop's right or bottom edge, no closer.
constexpr int kEdgeMargin = 5;

// All forms share one section, so the key carries both names: owner Main and control Grid store
// their width as Main_Grid_W.
std::string KeyPrefix(const QWidget& owner, const QWidget& control) {
  return owner.objectName().toStdString() + "_" + control.objectName().toStdString();
}

void WriteInteger(TIniFile& ini, const std::string& key, int value) {
  WriteIniString(ini, kSection, key, std::to_string(value));
}

// The whole desktop, or an empty rectangle without a screen.
QRect Desktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->virtualGeometry() : QRect();
}

int WindowStateCode(const QWidget& form) {
  // Minimised is asked first, so a window that is also maximised is stored as 1. RestoreControl
  // reads the same codes.
  if (form.isMinimized()) return 1;
  if (form.isMaximized()) return 2;
  return 0;
}

void SaveControl(TIniFile& ini, const QWidget& owner, const QWidget& control) {
  if (const auto* label = qobject_cast<const TR8Lb00*>(&control)) {
    SaveTitleState(*label, ini);
    return;
  }
  const std::string prefix = KeyPrefix(owner, control);
  const bool maximised = control.isWindow() && control.isMaximized();
  WriteInteger(ini, prefix + "_W", control.width());
  WriteInteger(ini, prefix + "_H", control.height());
  WriteInteger(ini, prefix + "_T", maximised ? 0 : control.y());
  WriteInteger(ini, prefix + "_L", maximised ? 0 : control.x());
  if (control.isWindow()) WriteInteger(ini, prefix + "_S", WindowStateCode(control));
}

// Sizes of the controls in a splitter, given to it at once when all are read:
// one at a time, each would be squeezed to fit beside the others' old sizes.
class TSplitterSizes {
 public:
  // False when the control is not in a splitter.
  bool Take(QWidget& control, int width, int height) {
    auto* splitter = qobject_cast<QSplitter*>(control.parentWidget());
    if (splitter == nullptr) return false;
    const int size = splitter->orientation() == Qt::Vertical ? height : width;
    // True here means that the control keeps its current size, and the caller must not resize it.
    if (size <= 0) return true;
    auto entry = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == splitter; });
    // The list starts from the current sizes, so panes without a saved value keep theirs: 200,
    // 300, 100 with 250 saved for the first two becomes 250, 250, 100.
    if (entry == pending_.end()) entry = pending_.insert(pending_.end(), {splitter, splitter->sizes()});
    entry->second[splitter->indexOf(&control)] = size;
    return true;
  }
  void Apply() const {
    for (const auto& [splitter, sizes] : pending_)
      if (splitter != nullptr) splitter->setSizes(sizes);
  }

 private:
  std::vector<std::pair<QPointer<QSplitter>, QList<int>>> pending_;
};

void RestoreControl(const TIniFile& ini, const QWidget& owner, QWidget& control, const QRect& desktop,
                    TSplitterSizes& splitterSizes) {
  if (auto* label = qobject_cast<TR8Lb00*>(&control)) {
    LoadTitleState(*label, ini);
    return;
  }
  const std::string prefix = KeyPrefix(owner, control);
  // The defaults stand for nothing saved: 0 keeps the current size, -1 the current position or
  // state.
  int width = ini.ReadInteger(kSection, prefix + "_W", 0);
  int height = ini.ReadInteger(kSection, prefix + "_H", 0);
  const int top = ini.ReadInteger(kSection, prefix + "_T", -1);
  const int left = ini.ReadInteger(kSection, prefix + "_L", -1);
  const int state = ini.ReadInteger(kSection, prefix + "_S", -1);
  if (!desktop.isEmpty()) {
    // A side too large is dropped, not cut: 2560 on a desktop 1920 wide becomes 0, which keeps the
    // current width.
    if (width > desktop.width()) width = 0;
    if (height > desktop.height()) height = 0;
  }
  // Follows the desktop check so that the splitter gets checked sizes; top and left are not
  // applied to its panes.
  if (splitterSizes.Take(control, width, height)) return;
  control.resize(width > 0 ? width : control.width(), height > 0 ? height : control.height());
  if (top >= 0) control.move(control.x(), top);
  if (left >= 0) control.move(left, control.y());
  if (!control.isWindow()) return;
  switch (state) {
    case 0:
      control.setWindowState(Qt::WindowNoState);
      break;
    case 1:
      control.setWindowState(Qt::WindowMinimized);
      break;
    case 2:
      control.setWindowState(Qt::WindowMaximized);
      break;
    default:
      break;
  }
  if (desktop.isEmpty()) return;
  // On a desktop from 0 to 1919, x = 1914 stays and 1915 goes to 0. Each axis is corrected on its
  // own.
  if (control.x() > desktop.right() - kEdgeMargin) control.move(0, control.y());
  if (control.y() > desktop.bottom() - kEdgeMargin) control.move(control.x(), 0);
}

// Takes the label's window, not the owner given to SaveFormLayout, so direct calls and calls
// through the list reach the same keys.
std::string TitleKeyPrefix(const TR8Lb00& label) { return KeyPrefix(*label.window(), label); }

}  // namespace

void SaveFormLayout(const std::filesystem::path& iniFileName, const QWidget& owner,
                    const std::vector<QWidget*>& controls) {
  if (iniFileName.empty()) return;
  TIniFile ini(iniFileName);
  for (const QWidget* control : controls)
    if (control != nullptr && !control->objectName().isEmpty()) SaveControl(ini, owner, *control);
}

void RestoreFormLayout(const std::filesystem::path& iniFileName, const QWidget& owner,
                       const std::vector<QWidget*>& controls) {
  if (iniFileName.empty()) return;
  const TIniFile ini(iniFileName);
  const QRect desktop = Desktop();
  TSplitterSizes splitterSizes;
  for (QWidget* control : controls)
    if (control != nullptr && !control->objectName().isEmpty())
      RestoreControl(ini, owner, *control, desktop, splitterSizes);
  // Has to follow the loop, when the sizes of all listed panes are known.
  splitterSizes.Apply();
}

void SaveTitleState(const TR8Lb00& label, TIniFile& ini) {
  if (!label.HasArrow()) return;
  // A state of 25 is skipped and 26 is written; skipping leaves the values of an earlier save in
  // the file.
  if (label.State() != 0 && label.State() <= kSmallestSavedFold) return;
  const std::string prefix = TitleKeyPrefix(label);
  WriteInteger(ini, prefix + "_State", label.State());
  WriteInteger(ini, prefix + "_SplitHeight", label.SplitHeight());
}

void LoadTitleState(TR8Lb00& label, const TIniFile& ini) {
  if (!label.HasArrow()) return;
  const std::string prefix = TitleKeyPrefix(label);
  int state = ini.ReadInteger(kSection, prefix + "_State", 0);
  const QRect desktop = Desktop();
  // A state above the desktop height falls back to 0, the same value as when nothing was saved.
  if (!desktop.isEmpty() && state > desktop.height()) state = 0;
  label.ApplySavedState(state, ini.ReadInteger(kSection, prefix + "_SplitHeight", 0));
}

}  // namespace zo
