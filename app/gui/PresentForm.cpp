#include "app/gui/PresentForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/gui/DesktopOpener.h"

namespace zo {
namespace {

// The longest the start waits for the window system to show the splash.
constexpr int kExposeMilliseconds = 500;
constexpr const char* kLoading = "Loading...";
// Long enough for xdg-open to find no program; a browser it runs in the
// foreground is still running after it.
constexpr std::chrono::milliseconds kOpenerPatience{3000};

QLabel* CaptionLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  QFont font("Arial");
  font.setPixelSize(20);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

TPresentForm::TPresentForm(TDataLayer& layer, TAppSettings& settings, const std::filesystem::path& programFile,
                           QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), logic_(layer, settings, programFile, *this) {
  setObjectName("PresentForm");
  setWindowTitle(QApplication::applicationName());
  setWindowOpacity(0.95);
  setFixedSize(520, 320);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Box);
  ImageZo = new QLabel(Panel1);
  ImageZo->setObjectName("ImageZo");
  ImageZo->setScaledContents(true);
  ImageZo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  lbVersione = CaptionLabel("lbVersione", "Configurator - version", Panel1);
  lbLoad = CaptionLabel("lbLoad", kLoading, Panel1);
  lbLoad->setWordWrap(true);  // a step names a host of any length
  auto* inner = new QVBoxLayout(Panel1);
  inner->addWidget(ImageZo, 1);
  inner->addWidget(lbVersione);
  inner->addWidget(lbLoad);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);

  TimerPasswd = new QTimer(this);
  TimerPasswd->setObjectName("TimerPasswd");
  TimerPasswd->setInterval(kTimerMilliseconds);
  connect(TimerPasswd, &QTimer::timeout, this, &TPresentForm::TimerPasswdTimer);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  ShowProgramVersion(programFile);
}

void TPresentForm::ShowProgramVersion(const std::filesystem::path& programFile) {
  std::error_code error;
  if (std::filesystem::exists(programFile, error))
    lbVersione->setText(
        QString::fromStdString(TPresentLogic::VersionCaption(lbVersione->text().toStdString(), logic_.Version)));
}

void TPresentForm::StartLogin() {
  TimerPasswd->start();
  logic_.ReadDataVersion();
}

void TPresentForm::TimerPasswdTimer() { IngressoSistema(); }

void TPresentForm::IngressoSistema() {
  TimerPasswd->stop();
  // A refused login has shown its prompt; the start-up then ends.
  done(logic_.IngressoSistema() == TLoginResult::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void TPresentForm::ShowStep(const std::string& text) {
  lbLoad->setText(text.empty() ? QString::fromUtf8(kLoading) : QString::fromStdString(text));
  repaint();
}

bool TPresentForm::AskYesNo(const std::string& caption, const std::string& text) {
  return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(caption),
                               QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TPresentForm::OpenLink(const std::string& link) {
  if (OpenWithDesktopAndWait(link, kOpenerPatience)) return true;
  LogProc("CheckVersionApplication - cannot open " + link);
  return false;
}

std::unique_ptr<TPresentForm> ShowPresentForm(TDataLayer& layer, TAppSettings& settings,
                                              const std::filesystem::path& programFile) {
  auto splash = std::make_unique<TPresentForm>(layer, settings, programFile);
  splash->setWindowModality(Qt::ApplicationModal);
  splash->show();
  // Painted now, once the window system has put it up: the start-up's next
  // steps keep the event loop busy for a while.
  QElapsedTimer waited;
  waited.start();
  while (!splash->windowHandle()->isExposed() && waited.elapsed() < kExposeMilliseconds)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kExposeMilliseconds);
  splash->repaint();
  QCoreApplication::processEvents();
  return splash;
}

bool RunPresentForm(TDataLayer& layer, TAppSettings& settings, const std::filesystem::path& programFile,
                    std::unique_ptr<TPresentForm>& splash) {
  if (!splash) splash = std::make_unique<TPresentForm>(layer, settings, programFile);
  splash->StartLogin();
  // Our own modal loop, entered only while the login is pending: the timer
  // may fire while the window is being shown, before QDialog::exec would
  // have its loop, and then nothing would ever end that loop.
  int outcome = -1;
  QEventLoop loop;
  QObject::connect(splash.get(), &QDialog::finished, &loop, [&](int result) {
    outcome = result;
    loop.quit();
  });
  splash->setWindowModality(Qt::ApplicationModal);
  splash->show();
  if (outcome < 0) loop.exec(QEventLoop::DialogExec);
  if (outcome != QDialog::Accepted) {
    splash.reset();
    return false;
  }
  splash->setWindowModality(Qt::NonModal);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  return true;
}

void ClosePresentForm(std::unique_ptr<TPresentForm>& splash) {
  if (!splash) return;
  // Posted now, not when asked: the splash's own modal loop would have
  // taken the request and the program's loop would never see it.
  if (splash->TerminateRequested()) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  splash->hide();
  splash.reset();
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace zo
