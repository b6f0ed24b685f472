#include "app/gui/GuiUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "app/EnvironmentBlock.h"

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

void TGuiUserInterface::Beep() { QApplication::beep(); }

void TGuiUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace zo
