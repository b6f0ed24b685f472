#pragma once
// A button of the view navigation panel. With auto-repeat on, a press held
// longer than 400 ms fires Repeated every 100 ms while the button stays down;
// the panel itself acts on the press only.

#include <QTimer>
#include <QToolButton>
#include <cstdint>

namespace zo {

class TViewButton : public QToolButton {
  Q_OBJECT
 public:
  TViewButton(QWidget* parent, std::uint8_t index);

  std::uint8_t Index() const { return index_; }
  void SetAutoRepeat(bool on) { autoRepeat_ = on; }
  bool AutoRepeat() const { return autoRepeat_; }
  const QTimer& RepeatTimer() const { return repeat_; }

 signals:
  void Pressed(std::uint8_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void Repeated(std::uint8_t index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void RepeatTick();

  std::uint8_t index_;
  bool autoRepeat_ = false;
  QTimer repeat_;
};

}  // namespace zo
