/*
 * Checks helpers that consume a line from its front. Apart from the upper-casing one, they take
 * the caller's string, remove the leading word or field and leave the rest for the next call, so
 * one string often serves several calls in a row. The tests therefore check what is left as well
 * as what came out.
 */
#include "app/TokenParsing.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/TokenCutters.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

TEST(TokenCutters, SplitFirstWordTakesTheWordAndTrimsTheRest) {
  std::string text = "  alpha   beta gamma ", word;
  SplitFirstWord(word, text);
  EXPECT_EQ(word, "alpha");
  EXPECT_EQ(text, "beta gamma");

  text = "one\tword";  // only the blank separates words
  SplitFirstWord(word, text);
  EXPECT_EQ(word, "one\tword");
  EXPECT_EQ(text, "");
  SplitFirstWord(word, text);
  EXPECT_EQ(word, "");

  // After "head " there are 10,005 characters, of which 10,000 come back: the rest is capped at
  // that length.
  text = "head " + std::string(10'005, 'x');
  SplitFirstWord(word, text);
  EXPECT_EQ(text.size(), 10'000u);
}

TEST(TokenCutters, CutTokenReadsEmptyFieldsAsOneBlank) {
  std::string text = "A;;B", token;
  std::vector<std::string> tokens;
  // An empty token means the text is used up. It can end the loop only because the empty field
  // between the two semicolons comes out as " ".
  do {
    CutToken(token, text, ";");
    tokens.push_back(token);
  } while (!token.empty());
  EXPECT_EQ(tokens, (std::vector<std::string>{"A", " ", "B", ""}));

  // An empty separator makes the cut fall at blanks, and the blanks around the word and the rest
  // go too.
  text = "  first second ";
  CutToken(token, text, "");
  EXPECT_EQ(token, "first");
  EXPECT_EQ(text, "second");

  text = "a::b";
  CutToken(token, text, "::");
  EXPECT_EQ(token, "a");
  EXPECT_EQ(text, "b");
}

TEST(TokenParsing, UpperCaseAsciiLeavesOtherLettersAlone) {
  std::string text = "ä, ß and b";
  UpperCaseAscii(text);
  EXPECT_EQ(text, "ä, ß AND B");
}

TEST(TokenParsing, TakeWordAndTakeToken) {
  std::string text = "  LAMP  A1 x", word;
  TakeWord(word, text, false);
  EXPECT_EQ(word, "LAMP");
  EXPECT_EQ(text, "A1 x");
  text = "lamp a";
  TakeWord(word, text, true);
  EXPECT_EQ(word, "LAMP");

  text = "a ; b ;; c";
  std::vector<std::string> tokens;
  std::string token;
  // Four fields, five calls: TakeToken gives "" both for an empty field and for used-up text, so
  // stopping at the first empty token would lose "C".
  for (int i = 0; i < 5; ++i) {
    TakeToken(token, text, ";", true);
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"A", "B", "", "C", ""}));
  EXPECT_EQ(text, "");
}

TEST(TokenParsing, NumbersComeFromTheNextWord) {
  std::string text = "1.5e2 rest";
  double real = -1;
  EXPECT_TRUE(ParseDouble(text, real));
  EXPECT_EQ(real, 150.0);
  EXPECT_EQ(text, "rest");

  text = "1,5 next";
  real = 7;
  EXPECT_FALSE(ParseDouble(text, real));
  EXPECT_EQ(real, 7);         // a failed conversion leaves the value
  EXPECT_EQ(text, "next");    // but the word is consumed
  text = "";
  EXPECT_FALSE(ParseDouble(text, real));

  // Too large for the target is not "not a number": it reaches the caller, and the word is gone.
  text = "1e999 next";
  EXPECT_THROW(ParseDouble(text, real), ENumberOverflow);
  EXPECT_EQ(text, "next");
  // Unlike an overflow, a number too small for a double is a success and reads as zero.
  text = "1e308 1e-999";
  EXPECT_TRUE(ParseDouble(text, real));
  EXPECT_EQ(real, 1e308);
  EXPECT_TRUE(ParseDouble(text, real));
  EXPECT_EQ(real, 0.0);

  float single = 0;
  // 3.4028235e38 lies just above the largest float (about 3.40282347e38) but rounds to it, so it
  // is accepted; 3.4028236e38 rounds beyond it and raises.
  text = "0.25 3.4028235e38 -3.4028235e38 1e39 -3.4028236e38 next";
  EXPECT_TRUE(ParseSingle(text, single));
  EXPECT_EQ(single, 0.25f);
  EXPECT_TRUE(ParseSingle(text, single));  // the largest single, as written by "%.8g"
  EXPECT_EQ(single, std::numeric_limits<float>::max());
  EXPECT_TRUE(ParseSingle(text, single));
  EXPECT_EQ(single, -std::numeric_limits<float>::max());
  EXPECT_THROW(ParseSingle(text, single), ENumberOverflow);
  EXPECT_THROW(ParseSingle(text, single), ENumberOverflow);
  EXPECT_EQ(single, -std::numeric_limits<float>::max());
  EXPECT_EQ(text, "next");

  std::int32_t integer = 0;
  // Eight hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1.
  const std::pair<const char*, std::int32_t> integers[] = {{"$1F", 31}, {"0x1f", 31}, {"-7", -7}, {"$FFFFFFFF", -1}};
  for (const auto& [word, value] : integers) {
    text = word;
    EXPECT_TRUE(ParseInteger(text, integer)) << word;
    EXPECT_EQ(integer, value) << word;
  }
  // 2147483648 is one more than a 32-bit signed integer holds. Here that is a plain failure, not
  // an exception as with the floating-point readers.
  for (const char* word : {"12abc", "2147483648", ""}) {
    text = word;
    integer = 5;
    EXPECT_FALSE(ParseInteger(text, integer)) << word;
    EXPECT_EQ(integer, 5);
  }

  std::uint8_t byte = 0;
  // Only the low eight bits are kept: 256 gives 0, 300 gives 300 - 256 = 44, and -1 gives 255.
  text = "255 256 300 -1";
  const std::uint8_t bytes[] = {255, 0, 44, 255};
  for (std::uint8_t expected : bytes) {
    EXPECT_TRUE(ParseByte(text, byte));
    EXPECT_EQ(byte, expected);
  }
}

}  // namespace
}  // namespace zo
