#pragma once
// The main form of the configurator. For now it is the empty main window of
// the run, brought forward when a second start hands over to this instance.

#include <QMainWindow>

class QSocketNotifier;

namespace zo {

class TInstanceLock;

class TSchedaCatalogo : public QMainWindow {
  Q_OBJECT

 public:
  explicit TSchedaCatalogo(QWidget* parent = nullptr);

  // Watches the instance lock for activation requests of later starts.
  void ListenForActivation(TInstanceLock& instanceLock);

 private:
  void ActivationRequested();

  TInstanceLock* instanceLock_ = nullptr;
  QSocketNotifier* activationNotifier_ = nullptr;
};

}  // namespace zo
