#pragma once
// The two token cutters that the line parsers build on. Both consume what
// they return from the front of `text`, so a line is taken apart by calling
// them one after the other.

#include <string>
#include <string_view>

namespace zo {

// Blanks and control characters removed at both ends.
std::string_view TrimText(std::string_view text);

// Trims the text; the word is everything before the first blank (all of it
// when there is none), and the text keeps the rest after the word, trimmed
// and cut to 10,000 characters. An empty text gives an empty word.
void SplitFirstWord(std::string& word, std::string& text);

// The token is the text before the first `delimiter` (a blank when empty) and
// the text keeps what follows that delimiter; with the blank delimiter the
// text is trimmed first. A text that starts with the delimiter gives the
// token " ", so an empty field reads as one blank. Without a delimiter the
// whole text is the token. An empty text gives an empty token: callers loop
// until then.
void CutToken(std::string& token, std::string& text, std::string_view delimiter);

}  // namespace zo
