#pragma once
// The small scanner of keyword lines: words separated by blanks, tokens
// separated by a chosen delimiter, and numbers read from the next word in the
// locale-independent syntax of ParseRealText and ParseIntegerText. Each call
// consumes what it reads from the front of `text`, also when it fails.

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

// "a" to "z" become capitals; every other character is left as it is.
void UpperCaseAscii(std::string& text);

// SplitFirstWord, then UpperCaseAscii of the word when `upper` is set.
void TakeWord(std::string& word, std::string& text, bool upper);

// CutToken, then UpperCaseAscii of the token when `upper` is set; finally the
// token and the text are both trimmed, so an empty field gives an empty token.
void TakeToken(std::string& token, std::string& text, std::string_view delimiter, bool upper);

// The next word converted as a whole. False for an empty word or a word that
// is not entirely a number; `value` is then left unchanged. A real too large
// for the target (beyond about 1.7e308 for a double, 3.4e38 for a single)
// raises ENumberOverflow: the word is consumed all the same.
bool ParseDouble(std::string& text, double& value);
bool ParseSingle(std::string& text, float& value);
bool ParseInteger(std::string& text, std::int32_t& value);
// As ParseInteger, keeping the low eight bits (300 gives 44).
bool ParseByte(std::string& text, std::uint8_t& value);

}  // namespace zo
