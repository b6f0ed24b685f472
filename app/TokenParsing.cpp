/*
 * Reads words, tokens and numbers from the front of a line, on top of SplitFirstWord and CutToken.
 * The number readers take the next word first and convert it afterwards, so the word is gone from
 * the text whatever the conversion gives.
 */
#include "app/TokenParsing.h"

#include <cmath>
#include <limits>
#include <string>

#include "app/TokenCutters.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

std::string NextWord(std::string& text) {
  std::string word;
  TakeWord(word, text, false);
  return word;
}

}  // namespace

void UpperCaseAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void TakeWord(std::string& word, std::string& text, bool upper) {
  SplitFirstWord(word, text);
  if (upper) UpperCaseAscii(word);
}

void TakeToken(std::string& token, std::string& text, std::string_view delimiter, bool upper) {
  CutToken(token, text, delimiter);
  if (upper) UpperCaseAscii(token);
  // An empty token does not mean that the text is used up: ";b" cut at ";" gives an empty token
  // and leaves "b".
  token = std::string(TrimText(token));
  text = std::string(TrimText(text));
}

bool ParseDouble(std::string& text, double& value) {
  const auto number = ParseRealText(NextWord(text));
  if (!number) return false;
  value = *number;
  return true;
}

bool ParseSingle(std::string& text, float& value) {
  const std::string word = NextWord(text);
  const auto number = ParseRealText(word);
  if (!number) return false;
  // Halfway between the largest single and 2^128 and beyond, the nearest single is infinity.
  constexpr double kSingleOverflow = 3.4028235677973366e38;
  if (std::fabs(*number) >= kSingleOverflow) throw ENumberOverflow("Floating point overflow: " + word);
  constexpr float kLargest = std::numeric_limits<float>::max();
  // A double beyond the largest float must not reach the cast, whose result would be undefined;
  // values below the overflow limit are therefore set to the largest float by hand.
  if (std::fabs(*number) <= kLargest) value = static_cast<float>(*number);
  else value = *number > 0 ? kLargest : -kLargest;  // rounds to the largest single
  return true;
}

bool ParseInteger(std::string& text, std::int32_t& value) {
  const auto number = ParseIntegerText(NextWord(text));
  if (!number) return false;
  value = *number;
  return true;
}

bool ParseByte(std::string& text, std::uint8_t& value) {
  const auto number = ParseIntegerText(NextWord(text));
  if (!number) return false;
  // The mask also brings negative numbers into range: -1 gives 255.
  value = static_cast<std::uint8_t>(*number & 0xFF);
  return true;
}

}  // namespace zo
