#pragma once
// The one way non-visual code reaches the user. The GUI installs its
// implementation at start-up; tests install a recorder. Until one is
// installed, messages go to the standard error stream.

#include <string_view>

namespace zo {

enum class TMessageKind {
  Plain,  // a message box with the text and an OK button
  Error   // the same with the error icon
};

class TUserInterface {
 public:
  virtual ~TUserInterface() = default;

  // Shows the text and returns when the user has acknowledged it.
  virtual void ShowMessage(std::string_view text, TMessageKind kind) = 0;

  // A message box with its own caption, no icon and an OK button.
  virtual void ShowCaptionedMessage(std::string_view caption, std::string_view text) {
    (void)caption;
    ShowMessage(text, TMessageKind::Plain);
  }

  // The system's warning sound.
  virtual void Beep() = 0;

  // Handles the pending window events once, so that long waits keep the
  // windows alive.
  virtual void ProcessMessages() = 0;

  // The prompt dialog: the text under the caption, closed by the user or by
  // itself after 3 seconds. Without a dialog of its own, a message.
  virtual void ShowPrompt(std::string_view caption, std::string_view text) {
    (void)caption;
    ShowMessage(text, TMessageKind::Plain);
  }

  // Writes the text into the status bar of the main form; false when there
  // is no main form with a status bar.
  virtual bool SetMainStatusText(std::string_view text) {
    (void)text;
    return false;
  }
  // Posts the notification `code` to the main form's event queue; nothing
  // before the main form exists.
  virtual void PostMainFormMessage(int code) { (void)code; }
};

// Installs the implementation (not owned; nullptr restores the default).
void InstallUserInterface(TUserInterface* userInterface);

// The installed implementation, or the default one.
TUserInterface& UserInterface();

// The one routine through which non-visual code lets pending window events
// run: ProcessMessages of the installed interface, with the depth counted, as
// an event handled here may start another wait that pumps again.
void ProcessMessagesOnce();

// How many ProcessMessagesOnce calls are running now; 0 outside any.
int MessagePumpDepth();

}  // namespace zo
