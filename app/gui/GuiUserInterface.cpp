#include "app/gui/GuiUserInterface.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "app/EnvironmentBlock.h"
#include "app/gui/MainFormMessage.h"
#include "app/gui/PromptDlg.h"
#include "app/gui/StatusTexts.h"

namespace zo {

void TGuiUserInterface::ShowMessage(std::string_view text, TMessageKind kind) {
  const QString caption = QString::fromStdString(EnvBlock().Title);
  const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (kind == TMessageKind::Error) {
    QMessageBox::critical(nullptr, caption, message);
  } else {
    QMessageBox::information(nullptr, caption, message);
  }
}

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void TGuiUserInterface::ShowCaptionedMessage(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void TGuiUserInterface::ShowPrompt(std::string_view caption, std::string_view text) {
  TPromptDlg dialog(FromUtf8(caption), QApplication::activeWindow());
  dialog.Prompt1->setText(FromUtf8(text));
  dialog.Prompt2->clear();
  dialog.exec();
}

bool TGuiUserInterface::SetMainStatusText(std::string_view text) { return SetFormStatusText(mainForm_, FromUtf8(text)); }

void TGuiUserInterface::PostMainFormMessage(int code) {
  if (mainForm_) QCoreApplication::postEvent(mainForm_, new TMainFormMessage(code));
}

void TGuiUserInterface::Beep() { QApplication::beep(); }

void TGuiUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace zo
