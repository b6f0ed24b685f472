#pragma once
// TLvScriptedDialogs: the dialogs of rules answered from a queue of scripted
// answers instead of a user, for tests and command-line drivers. Each dialog
// is described in one line passed to OnShown.
//
// One answer is taken per message box and per input dialog (messages take
// none), in order:
//   ok, cancel, abort, retry, ignore, yes, no (any case) or 1 to 7: a button.
//     An input dialog is confirmed with its preset text by ok and cancelled
//     by every other button.
//   ok:TEXT  confirms an input dialog with TEXT; a message box takes it as ok.
// With no answer left, a message box answers its default button and an input
// dialog is cancelled.

#include "lisp/LvDialogs.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

class TLvScriptedDialogs : public TLvDialogs {
 public:
  // Throws std::invalid_argument for an answer of none of the forms above.
  void AddAnswer(std::string_view answer);
  std::size_t PendingAnswers() const { return answers_.size(); }

  // Receives one line per dialog shown, with the answer given.
  std::function<void(const std::string& line)> OnShown;

  void ShowMessage(const std::string& text) override;
  int MessageBox(const std::string& message, const std::string& caption, int style) override;
  bool InputDialog(const std::string& title, const std::string& prompt, std::string& text) override;

 private:
  struct TAnswer {
    int button;
    std::optional<std::string> text;  // ok:TEXT
  };

  std::optional<TAnswer> NextAnswer();
  void Shown(const std::string& line) const;

  std::deque<TAnswer> answers_;
};

}  // namespace zo
