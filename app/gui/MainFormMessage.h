#pragma once
// The main form's notification message as a posted Qt event.

#include <QEvent>

namespace zo {

class TMainFormMessage : public QEvent {
 public:
  // User message 122 of the main form.
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 122);

  explicit TMainFormMessage(int code) : QEvent(kType), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace zo
