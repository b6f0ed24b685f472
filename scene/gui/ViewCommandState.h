#pragma once
// The command state the composition views share for the whole run: the flag
// the main window's side selection raises while it drags over a view, and
// the command mode. Modes come from a command view form, a host's form with
// a drive panel, a draw panel and a label per command; nothing in this
// system installs one, so the mode stays 0 and the main form only hears
// that the command status changed (code 402).

#include <cstdint>
#include <string>

class QWidget;

namespace zo {

class TLvDrawPanel;
class TLvDrivePanel;

// The code the main form is sent after every command status.
inline constexpr std::int32_t kCommandStatusChanged = 402;

// A host's form for commands on a view.
class ICommandViewForm {
 public:
  virtual ~ICommandViewForm() = default;
  // Searched for the panels; its status bar shows the command's label.
  virtual QWidget& Form() = 0;
  // Whether the form has a non-zero value for the command code, and the
  // caption of its label for it.
  virtual bool HasCommandLabel(std::int32_t code) const = 0;
  virtual std::string CommandLabelText(std::int32_t code) const = 0;
};

// The form's first drive panel, with the draw panel linked to it or else
// the form's first draw panel; false when either is missing.
bool FindCommandViewPanels(QWidget& form, TLvDrivePanel*& drive, TLvDrawPanel*& draw);

class TViewCommandState {
 public:
  // While set, moves over a view drag even without an active rubber band.
  bool ViewCommandMode = false;
  // The host's form; none in this system.
  ICommandViewForm* CommandViewForm = nullptr;

  std::int32_t CommandMode() const { return commandMode_; }
  // Takes the mode up on the command view form's panels; nothing happens
  // without them. Mode 0 leaves every tool and the drag-only mode.
  void SetCommandMode(std::int32_t mode);
  // The label of the command in the form's status bar (a negative code is
  // 0, which shows nothing), then code 402 to the main form.
  void ShowCommandStatus(std::int32_t code);

 private:
  std::int32_t commandMode_ = 0;
};

}  // namespace zo
