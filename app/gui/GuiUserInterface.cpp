/*
 * Shows message boxes and prompts, and passes status texts, posted messages and event processing
 * on to Qt. The three functions that open a box first create a TActiveWindowKept, which supplies
 * the parent window and reactivates it afterwards. The main form is a plain pointer set from
 * outside, so it must be cleared or replaced before that form is destroyed.
 */
#include "app/gui/GuiUserInterface.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "app/EnvironmentBlock.h"
#include "app/gui/MainFormMessage.h"
#include "app/gui/PromptDlg.h"
#include "app/gui/StatusTexts.h"

namespace zo {

namespace {

// The length is passed along because a string_view need not end in a zero.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Without a window manager nothing gives the keyboard back when a box
// closes: it falls to the screen's root, and the window's keys do nothing
// until a click. The window active before the box takes it back.
class TActiveWindowKept {
 public:
  TActiveWindowKept() : window_(QApplication::activeWindow()) {}
  ~TActiveWindowKept() {
    // The QPointer turns null if the window is destroyed while the box is open. While another
    // modal box is still up, the window is left alone.
    if (window_ && window_->isVisible() && QApplication::activeModalWidget() == nullptr) window_->activateWindow();
  }
  TActiveWindowKept(const TActiveWindowKept&) = delete;
  TActiveWindowKept& operator=(const TActiveWindowKept&) = delete;

  QWidget* Window() const { return window_; }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

void TGuiUserInterface::ShowMessage(std::string_view text, TMessageKind kind) {
  const TActiveWindowKept active;
  const QString caption = QString::fromStdString(EnvBlock().Title);
  if (kind == TMessageKind::Error) {
    QMessageBox::critical(active.Window(), caption, FromUtf8(text));
  } else {
    QMessageBox::information(active.Window(), caption, FromUtf8(text));
  }
}

void TGuiUserInterface::ShowCaptionedMessage(std::string_view caption, std::string_view text) {
  const TActiveWindowKept active;
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, active.Window());
  box.exec();
}

void TGuiUserInterface::ShowPrompt(std::string_view caption, std::string_view text) {
  // Declared before the dialog, so it is destroyed after it and reactivates the window once the
  // dialog is gone.
  const TActiveWindowKept active;
  TPromptDlg dialog(FromUtf8(caption), active.Window());
  dialog.Prompt1->setText(FromUtf8(text));
  dialog.Prompt2->clear();
  dialog.exec();
}

bool TGuiUserInterface::SetMainStatusText(std::string_view text) { return SetFormStatusText(mainForm_, FromUtf8(text)); }

void TGuiUserInterface::PostMainFormMessage(int code) {
  // Qt's event queue takes ownership and deletes the event, hence the new. Without a main form the
  // code is dropped.
  if (mainForm_) QCoreApplication::postEvent(mainForm_, new TMainFormMessage(code));
}

void TGuiUserInterface::Beep() { QApplication::beep(); }

void TGuiUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace zo
