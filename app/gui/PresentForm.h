#pragma once
// The splash of the start-up: the picture, the program version and
// "Loading...". It may be on screen before the databases are ready; its timer
// is armed only once they are (StartLogin) and logs the workstation in on the
// first tick, 100 ms later; an accepted login closes the modal state with OK,
// a refused one after the prompt with Cancel, so the start-up never waits
// behind it.

#include <QDialog>
#include <filesystem>
#include <memory>

#include "app/splash/PresentLogic.h"

class QFrame;
class QLabel;
class QTimer;

namespace zo {

class TDataLayer;
struct TAppSettings;

class TPresentForm : public QDialog, public TSplashActions {
  Q_OBJECT

 public:
  TPresentForm(TDataLayer& layer, TAppSettings& settings, const std::filesystem::path& programFile,
               QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* ImageZo = nullptr;
  QLabel* lbVersione = nullptr;
  QLabel* lbLoad = nullptr;
  QTimer* TimerPasswd = nullptr;

  TPresentLogic& Logic() { return logic_; }

  // The part of the form's creation that needs the databases: arms the
  // timer and reads the data version.
  void StartLogin();

  static constexpr int kTimerMilliseconds = 100;

  // The splash has no way to be closed by the user: only the login ends it.
  void reject() override {}

  bool AskYesNo(const std::string& caption, const std::string& text) override;
  // Judged by the desktop opener's result before the splash goes on.
  bool OpenLink(const std::string& link) override;
  // Remembered: ClosePresentForm ends the program once its event loop runs.
  void RequestTerminate() override { terminateRequested_ = true; }
  // Shown at once: the start is about to block the event loop.
  void ShowStep(const std::string& text) override;
  bool TerminateRequested() const { return terminateRequested_; }

 private:
  void ShowProgramVersion(const std::filesystem::path& programFile);
  void TimerPasswdTimer();
  void IngressoSistema();

  TPresentLogic logic_;
  bool terminateRequested_ = false;
};

// Puts the splash on screen at once, its login not started: the program
// shows it before the databases are connected, so that the user sees the
// start at once. RunPresentForm then takes this splash over.
std::unique_ptr<TPresentForm> ShowPresentForm(TDataLayer& layer, TAppSettings& settings,
                                              const std::filesystem::path& programFile);

// Shows the splash modally (the one in `splash` when there is one, else a new
// one) until the login is done. Accepted: the splash is shown again,
// non-modally, with the hourglass cursor, and kept in `splash` until the
// program entry frees it (and restores the cursor) once the main form exists.
// Refused: false, the splash is gone.
bool RunPresentForm(TDataLayer& layer, TAppSettings& settings, const std::filesystem::path& programFile,
                    std::unique_ptr<TPresentForm>& splash);

// Hides and frees the splash left by RunPresentForm and gives the cursor
// back; nothing when there is none. Called right before the program's event
// loop starts: when the user chose to install the new setup outside the
// shared set-up, that loop ends at once.
void ClosePresentForm(std::unique_ptr<TPresentForm>& splash);

}  // namespace zo
