/*
 * Answers the dialogs a rule opens from a first-in, first-out queue, so that rules run with no
 * user present. AddAnswer parses and queues an answer; MessageBox and InputDialog each take one
 * from the front and then report the outcome through Shown, while ShowMessage only reports. An
 * answer has to be queued before the dialog meant to take it, in the order the dialogs appear.
 */
#include "lisp/LvScriptedDialogs.h"

#include "lisp/LvText.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace zo {
namespace {

// A name's place is its button number less one: RETRY at index 3 is button 4. ButtonName and
// AddAnswer both count on this order.
constexpr std::array<std::string_view, 7> kButtonNames = {"OK", "CANCEL", "ABORT", "RETRY",
                                                          "IGNORE", "YES", "NO"};

std::string ButtonName(int button) {
  if (button >= kIdOk && button <= kIdNo) return std::string(kButtonNames[static_cast<std::size_t>(button - 1)]);
  return std::to_string(button);
}

}  // namespace

void TLvScriptedDialogs::AddAnswer(std::string_view answer) {
  constexpr std::string_view kConfirmWithText = "ok:";
  // Tested before the plain names: "ok:" alone queues an empty text, which empties the input,
  // whereas "ok" queues none and keeps the preset.
  if (answer.size() >= kConfirmWithText.size() && SameName(answer.substr(0, 3), kConfirmWithText)) {
    answers_.push_back({kIdOk, std::string(answer.substr(kConfirmWithText.size()))});
    return;
  }
  if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '7') {
    answers_.push_back({answer[0] - '0', std::nullopt});
    return;
  }
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (SameName(answer, kButtonNames[i])) {
      answers_.push_back({static_cast<int>(i) + 1, std::nullopt});
      return;
    }
  }
  throw std::invalid_argument("not a dialog answer: " + std::string(answer));
}

std::optional<TLvScriptedDialogs::TAnswer> TLvScriptedDialogs::NextAnswer() {
  if (answers_.empty()) return std::nullopt;
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void TLvScriptedDialogs::Shown(const std::string& line) const {
  if (OnShown) OnShown(line);
}

void TLvScriptedDialogs::ShowMessage(const std::string& text) { Shown("showmessage: " + text); }

int TLvScriptedDialogs::MessageBox(const std::string& message, const std::string& caption, int style) {
  const std::optional<TAnswer> answer = NextAnswer();
  const int button = answer ? answer->button : DefaultButton(style);
  Shown("messagebox \"" + caption + "\" " + std::to_string(style) + ": " + message + " -> " + ButtonName(button));
  return button;
}

bool TLvScriptedDialogs::InputDialog(const std::string& title, const std::string& prompt, std::string& text) {
  const std::optional<TAnswer> answer = NextAnswer();
  const bool confirmed = answer && answer->button == kIdOk;
  // text is both preset and result, so the preset is copied for the report before an answer
  // overwrites it.
  const std::string preset = text;
  if (confirmed && answer->text) text = *answer->text;
  Shown("inputbox \"" + title + "\": " + prompt + " [" + preset + "] -> " +
        (confirmed ? "OK:" + text : std::string("CANCEL")));
  return confirmed;
}

}  // namespace zo
