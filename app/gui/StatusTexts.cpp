/*
 * Puts status messages on a form by looking up its status widgets by object name, so forms need no
 * common base class. Messages go to a numbered panel or a progress bar, and the result says
 * whether one took the value; two of the helpers fall back to a prompt when none did.
 */
#include "app/gui/StatusTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "app/modules/Texts.h"

namespace zo {

TPanelStatusBar::TPanelStatusBar(const QString& name, const std::vector<int>& widths, QWidget* parent)
    : QStatusBar(parent) {
  setObjectName(name);
  setSizeGripEnabled(false);
  for (int width : widths) {
    auto* panel = new QLabel(this);
    panel->setObjectName(name + "Panel" + QString::number(panels_.size()));
    panel->setMinimumWidth(width);
    // The width serves as minimum and as stretch factor, so panels of 100 and 200 share spare room
    // one to two.
    addWidget(panel, width);
    panels_.push_back(panel);
  }
}

bool TPanelStatusBar::SetPanelText(int index, const QString& text) {
  if (index < 0 || index >= PanelCount()) return false;
  panels_[static_cast<std::size_t>(index)]->setText(text);
  return true;
}

QString TPanelStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[static_cast<std::size_t>(index)]->text() : QString();
}

namespace {

bool SetPanelTarget(QWidget* form, const char* name, int mode, int panel, const QString& value) {
  // Mode 1 ignores the bar name and panel index, and text that is no whole number is refused.
  if (mode == 1) {
    auto* progress = form->findChild<QProgressBar*>("ProgressBar1");
    bool isNumber = false;
    const int position = value.toInt(&isNumber);
    if (!progress || !isNumber) return false;
    progress->setValue(position);
    return true;
  }
  if (mode < 2 || mode > 4) return false;
  auto* bar = form->findChild<TPanelStatusBar*>(name);
  return bar && bar->SetPanelText(panel, value);
}

}  // namespace

bool SetStatusText(QWidget* form, int mode, const QString& value) {
  if (!form) return false;
  if (mode != 1) {
    // A message shown here does not count towards the result, which depends on the panels alone.
    if (auto* shortBar = form->findChild<QStatusBar*>("StatShort")) shortBar->showMessage(value);
  }
  // The second bar is tried only when the first fails, one panel further left: mode 4 means panel
  // 3 of the first or panel 2 of the second.
  return SetPanelTarget(form, "StatusBar", mode, mode - 1, value) ||
         SetPanelTarget(form, "StatusBar1", mode, mode - 2, value);
}

bool SetFormStatusText(QWidget* form, const QString& text) { return SetStatusText(form, 4, text); }

void ShowStatusOrPrompt(QWidget* form, const QString& text) {
  if (!SetStatusText(form, 4, text)) ShowPrompt(text.toStdString());
}

void ShowTimedStatus(QWidget* form, const QString& text, const std::function<void(QTimer*)>& onTimer) {
  if (!SetStatusText(form, 4, text)) {
    ShowPrompt(text.toStdString());
    return;
  }
  // The timer repeats, calling onTimer at each interval until it is stopped; the form owns it, so
  // it ends with the form.
  auto* timer = new QTimer(form);
  timer->setInterval(kTimedStatusMilliseconds);
  QObject::connect(timer, &QTimer::timeout, form, [timer, onTimer] { onTimer(timer); });
  timer->start();
}

void ClearTimedStatus(QTimer* timer, QWidget* form) {
  SetStatusText(form, 4, QString());
  if (!timer) return;
  timer->stop();
  // Deletion is deferred because this may be called from the timer's own callback, which must
  // finish first.
  timer->deleteLater();
}

}  // namespace zo
