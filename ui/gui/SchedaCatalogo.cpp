#include "ui/gui/SchedaCatalogo.h"

#include <QSocketNotifier>

#include "app/EnvironmentBlock.h"
#include "app/gui/StatusTexts.h"
#include "platform/InstanceLock.h"

namespace zo {

TSchedaCatalogo::TSchedaCatalogo(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromStdString(EnvBlock().Title));
  resize(1024, 700);
  setStatusBar(new TPanelStatusBar("StatusBar1", {100, 100, 560}, this));
}

void TSchedaCatalogo::ListenForActivation(TInstanceLock& instanceLock) {
  instanceLock_ = &instanceLock;
  activationNotifier_ = new QSocketNotifier(instanceLock.ListenDescriptor(), QSocketNotifier::Read, this);
  connect(activationNotifier_, &QSocketNotifier::activated, this, &TSchedaCatalogo::ActivationRequested);
}

void TSchedaCatalogo::ActivationRequested() {
  if (!instanceLock_->TakeActivationRequest()) return;
  setWindowState(windowState() & ~Qt::WindowMinimized);  // a maximized window stays maximized
  show();
  raise();
  activateWindow();
}

}  // namespace zo
