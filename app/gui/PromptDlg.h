#pragma once
// The prompt dialog: an icon, two word-wrapped lines and an OK button; it
// closes itself after 3 seconds.

#include <QDialog>

class QLabel;
class QTimer;

namespace zo {

class TPromptDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPromptDlg(const QString& caption, QWidget* parent = nullptr);

  QLabel* Prompt1 = nullptr;
  QLabel* Prompt2 = nullptr;
  QTimer* Timer1 = nullptr;

  static constexpr int kCloseAfterMilliseconds = 3000;
};

}  // namespace zo
