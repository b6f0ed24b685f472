/*
 * Translates between the interpreter's dialog interface, with its std::string texts and integer
 * styles and ids, and Qt's message boxes and the input dialog. A style is split by masks into a
 * button set and an icon, and the button pressed is turned back into an id. Each dialog blocks in
 * exec until it is closed, so the calling rule waits for the answer.
 */
#include "lisp/gui/LvQtDialogs.h"

#include "lisp/gui/LvInputDialog.h"

#include <QApplication>

#include <utility>

namespace zo {
namespace {

QWidget* DialogOwner() { return QApplication::activeWindow(); }

// One table serves both directions: id to button for the default button, button to id for the
// answer. A button offered by MessageBoxButtons but absent here would be answered as kIdCancel.
constexpr std::pair<QMessageBox::StandardButton, int> kButtonIds[] = {
    {QMessageBox::Ok, kIdOk},         {QMessageBox::Cancel, kIdCancel}, {QMessageBox::Abort, kIdAbort},
    {QMessageBox::Retry, kIdRetry},   {QMessageBox::Ignore, kIdIgnore}, {QMessageBox::Yes, kIdYes},
    {QMessageBox::No, kIdNo}};

QMessageBox::StandardButton StandardButtonOf(int id) {
  for (const auto& [standard, buttonId] : kButtonIds)
    if (buttonId == id) return standard;
  return QMessageBox::NoButton;
}

}  // namespace

QMessageBox::StandardButtons MessageBoxButtons(int style) {
  // Only the button bits take part, so icon and default-button bits do not disturb the choice; an
  // unlisted value gives a lone Ok.
  switch (style & kMbButtonsMask) {
    case kMbOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case kMbAbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case kMbYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kMbYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case kMbRetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon MessageBoxIcon(int style) {
  switch (style & kMbIconMask) {
    case kMbIconStop:
      return QMessageBox::Critical;
    case kMbIconQuestion:
      return QMessageBox::Question;
    case kMbIconExclamation:
      return QMessageBox::Warning;
    case kMbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int DialogButtonId(QMessageBox::StandardButton button) {
  for (const auto& [standard, id] : kButtonIds)
    if (standard == button) return id;
  return kIdCancel;
}

void TLvQtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), QString::fromStdString(text), QMessageBox::Ok,
                  DialogOwner());
  box.exec();
}

int TLvQtDialogs::MessageBox(const std::string& message, const std::string& caption, int style) {
  QMessageBox box(MessageBoxIcon(style), QString::fromStdString(caption), QString::fromStdString(message), MessageBoxButtons(style),
                  DialogOwner());
  box.setDefaultButton(StandardButtonOf(DefaultButton(style)));
  box.exec();
  // With no clicked button, standardButton yields NoButton, which the table lacks, so the answer
  // is kIdCancel.
  return DialogButtonId(box.standardButton(box.clickedButton()));
}

bool TLvQtDialogs::InputDialog(const std::string& title, const std::string& prompt, std::string& text) {
  QString entered = QString::fromStdString(text);
  // The zo:: is needed: inside the class the plain name finds this method, not the free function.
  // Working on the copy leaves text untouched after a cancel.
  if (!zo::InputDialog(DialogOwner(), QString::fromStdString(title), QString::fromStdString(prompt), entered)) return false;
  text = entered.toStdString();
  return true;
}

}  // namespace zo
