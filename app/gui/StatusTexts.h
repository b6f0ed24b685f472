#pragma once
// Status texts of a form, written into the components found by name:
// "StatShort" (a status bar showing one text), "StatusBar" and "StatusBar1"
// (status bars with panels) and "ProgressBar1".

#include <QStatusBar>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QTimer;

namespace zo {

// A status bar divided into panels of fixed widths, each showing one text.
class TPanelStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  TPanelStatusBar(const QString& name, const std::vector<int>& widths, QWidget* parent = nullptr);
  // False when there is no panel of that index.
  bool SetPanelText(int index, const QString& text);
  QString PanelText(int index) const;
  int PanelCount() const { return static_cast<int>(panels_.size()); }

 private:
  std::vector<QLabel*> panels_;
};

// Mode 1 sets the progress bar to the value (an integer); modes 2, 3 and 4
// write panel mode - 1 of "StatusBar", else panel mode - 2 of "StatusBar1".
// "StatShort" always gets the text too, but that alone is no success. True
// when a panel or the progress bar was set.
bool SetStatusText(QWidget* form, int mode, const QString& value);

// The form's status text: SetStatusText mode 4.
bool SetFormStatusText(QWidget* form, const QString& text);

// SetStatusText mode 4, else the prompt dialog.
void ShowStatusOrPrompt(QWidget* form, const QString& text);

// The text for 5 seconds: a timer owned by the form calls onTimer with
// itself when it fires; without a status bar, the prompt dialog.
void ShowTimedStatus(QWidget* form, const QString& text, const std::function<void(QTimer*)>& onTimer);
// Clears the status text and frees the timer.
void ClearTimedStatus(QTimer* timer, QWidget* form);

inline constexpr int kTimedStatusMilliseconds = 5000;

}  // namespace zo
