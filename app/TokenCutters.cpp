/*
 * Cuts words and delimited tokens from the front of a string, which is rewritten to hold what is
 * left. TrimText returns a view into the caller's text, so its result must be copied before that
 * text changes.
 */
#include "app/TokenCutters.h"

#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::size_t kRestLength = 10'000;

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would be
// trimmed away.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view TrimText(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

void SplitFirstWord(std::string& word, std::string& text) {
  const std::string_view trimmed = TrimText(text);
  // Only a space ends the word; a tab inside the text stays part of it.
  const std::size_t blank = trimmed.find(' ');
  word = std::string(trimmed.substr(0, blank));
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : trimmed.substr(blank + 1);
  text = std::string(TrimText(Utf8Substr(rest, 0, kRestLength)));
}

void CutToken(std::string& token, std::string& text, std::string_view delimiter) {
  if (delimiter.empty()) delimiter = " ";
  if (delimiter == " ") text = std::string(TrimText(text));
  if (text.empty()) {
    token.clear();
    return;
  }
  const std::size_t position = text.find(delimiter);
  if (position == 0) {
    token.assign(1, ' ');
    text.erase(0, delimiter.size());
  } else if (position == std::string::npos) {
    token = std::move(text);
    text.clear();
  } else {
    token = text.substr(0, position);
    text.erase(0, position + delimiter.size());
  }
}

}  // namespace zo
