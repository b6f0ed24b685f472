#include "drawing/DxfGroupReader.h"
#include "drawing/DxfNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"

namespace zo {
namespace {

using test::DxfText;
using test::WriteTextFile;

class DxfGroupReaderTest : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    ASSERT_TRUE(reader.Open(WriteTextFile(folder.path() / "t.dxf", text)));
    reader.Reset();
  }

  // Reads one group per case: the case's line as the code, then "value".
  template <typename TCases>
  void ExpectCodesOfValues(const TCases& cases) {
    for (const auto& c : cases) {
      TDxfValue value;
      EXPECT_EQ(reader.ReadGroupInPlace(value), c.code) << '"' << c.line << '"';
      EXPECT_EQ(value, "value");
    }
  }

  test::TempFolder folder;
  TDxfGroupReader reader;
};

TEST_F(DxfGroupReaderTest, CodeLinesConvertTheirLeadingDigits) {
  Open("  0\nLINE\n10 \n1.5\n10 \n2.5\nX\nvalue\n");
  std::string value;
  EXPECT_EQ(reader.leggi_gruppo(value), 0);
  EXPECT_EQ(value, "LINE");
  EXPECT_EQ(reader.leggi_gruppo(value), 10);  // the blank after 10 is ignored here
  double real = 0;
  EXPECT_EQ(reader.leggi_float(real), -1);  // but not by the converting readers
  EXPECT_DOUBLE_EQ(real, 2.5);
  EXPECT_EQ(reader.leggi_gruppo(value), 0);  // a code line that is no number
  EXPECT_EQ(value, "value");
  EXPECT_EQ(reader.DxfLineCounter, 8);
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, CodeLinesOfEveryFormConvertAlike) {
  const struct {
    const char* line;
    std::int32_t code;
  } cases[] = {
      {"  0", 0},          {" 10", 10},   {"1001", 1001}, {"999999999", 999999999}, {"1234567890", 1234567890},
      {"21474836470", 2147483647},        {"\t 7", 7},    {"+5", 5},       {"-1", -1},
      {"12x", 12},         {"", 0},       {"   ", 0},     {" 1 0", 1},     {"0010", 10},
  };
  std::string text;
  for (const auto& c : cases) text += std::string(c.line) + "\nvalue\n";
  Open(text);
  ExpectCodesOfValues(cases);
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, LinesOfEveryLengthEndAtTheirFeed) {
  // Every line length around the word the feed is searched by, with and
  // without a carriage return, and code lines that shift where words begin.
  std::string text;
  std::vector<std::string> values;
  for (int length = 0; length <= 40; ++length) {
    for (const char* ending : {"\n", "\r\n", "\r\r\n"}) {
      values.push_back(std::string(static_cast<std::size_t>(length), 'a' + length % 26));
      text += std::string(static_cast<std::size_t>(length % 5), ' ') + "1\n" + values.back() + ending;
      if (std::string_view(ending) == "\r\r\n") values.back() += '\r';
    }
  }
  Open(text);
  for (const std::string& expected : values) {
    TDxfValue value;
    ASSERT_EQ(reader.ReadGroupInPlace(value), 1);
    ASSERT_EQ(value, expected);
  }
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, CodeLinesOfThreeColumnsEndAsAnyOther) {
  // Three-column code lines are cut without a search: with either line end,
  // next to shorter lines, empty lines and carriage returns, and at every
  // place around the refills of the read buffer.
  const struct {
    const char* line;
    std::int32_t code;
    const char* value;
  } cases[] = {
      {" 10\n", 10, "a"},  {" 10\r\n", 10, "b"}, {"  5\r\r\n", 5, "c"}, {" 1\r\n", 1, "d"},   {"\n", 0, "e"},
      {"\n\n\n", 0, ""},   {" 1\n", 1, "f"},    {"1\n", 1, "g"},       {"\t 7\n", 7, "h"},   {"12x\n", 12, "i"},
      {"1001\r\n", 1001, "j"},
  };
  std::string body;
  std::vector<std::pair<std::int32_t, std::string>> expected;
  for (int i = 0; body.size() < (1u << 19); ++i) {
    const auto& c = cases[static_cast<std::size_t>(i) % std::size(cases)];
    const std::string value = std::string(c.value) + std::string(static_cast<std::size_t>(i % 7), 'v');
    body += std::string(c.line) + value + "\n";
    expected.emplace_back(c.code, value);
  }
  // A first group of each length moves every line across the buffer's end.
  for (std::size_t shift = 0; shift < 8; ++shift) {
    Open(DxfText({{999, std::string(shift, 'x')}}) + body);
    TDxfValue read;
    ASSERT_EQ(reader.ReadGroupInPlace(read), 999);
    std::size_t index = 0;
    for (const auto& [code, value] : expected) {
      ASSERT_EQ(reader.ReadGroupInPlace(read), code) << shift << ' ' << index;
      if (std::string_view(cases[index % std::size(cases)].line) == "\n\n\n") {
        // Two groups of empty code lines, the first with an empty value.
        ASSERT_EQ(read, "");
        ASSERT_EQ(reader.ReadGroupInPlace(read), 0);
      }
      ASSERT_EQ(read, value) << shift << ' ' << index;
      ++index;
    }
    EXPECT_TRUE(reader.DxfEof());
  }
}

TEST_F(DxfGroupReaderTest, ThreeColumnCodesWithBlanksOrSignsConvertTheirLeadingDigits) {
  // Three-column code lines that are not blanks then digits convert as any
  // other code line: the digits before the first fault, after one sign.
  const struct {
    const char* line;
    std::int32_t code;
  } cases[] = {
      {"1 0", 1},   {" 1 ", 1},  {"01 ", 1},  {"0 1", 0},   {"-10", -10}, {"+10", 10}, {" -1", -1},
      {"  -", 0},   {"1-2", 1},  {"10-", 10}, {"\xff" "10", 0}, {"10\xff", 10}, {" 0 ", 0}, {"007", 7},
      {"   ", 0},   {"1.5", 1},  {"\t10", 10}, {" \t1", 1},  {"999", 999}, {"  9", 9},  {"090", 90},
  };
  std::string text;
  for (const char* ending : {"\n", "\r\n"}) {
    for (const auto& c : cases) text += std::string(c.line) + ending + "value" + ending;
  }
  Open(text);
  ExpectCodesOfValues(cases);  // with line feeds
  ExpectCodesOfValues(cases);  // with carriage returns and line feeds
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, AnUnendedRealAtTheEndIsNotReadOnIntoAnEarlierFill) {
  // The last fill of the read buffer is shorter than the ones before it: the
  // bytes after it are left from them. A real without its line feed at the
  // very end must end there, whatever those bytes hold; each lead shifts
  // the end of the file across the groups of the fill before it.
  const std::string group = "10\n12345\n";
  for (std::size_t lead = 0; lead < group.size(); ++lead) {
    std::string text = DxfText({{999, std::string(lead, 'x')}});
    std::size_t groups = 0;
    for (; text.size() < (1u << 19); ++groups) text += group;
    Open(text + "10\n12");
    TDxfValue value;
    ASSERT_EQ(reader.ReadGroupInPlace(value), 999);
    for (std::size_t i = 0; i < groups; ++i) {
      ASSERT_EQ(reader.ReadGroupInPlace(value), 10);
      ASSERT_EQ(DxfReal(value), 12345.0) << lead << ' ' << i;
    }
    ASSERT_EQ(reader.ReadGroupInPlace(value), 10);
    EXPECT_EQ(value, "12") << lead;
    EXPECT_EQ(DxfReal(value), 12.0) << lead;
    EXPECT_TRUE(reader.DxfEof());
  }
}

TEST_F(DxfGroupReaderTest, RealValuesConvertAlikeWhetherPlainOrNot) {
  // Plain values are converted while their line is read, the others later
  // from their text: both must give the correctly rounded double.
  const char* const lines[] = {"0",    "-0",   "1.5",  "-12.25", "123456789012345", "1234567890123456",
                               "0.1",  ".5",   "5.",   "-.",     "-",               "0.30000000000000004",
                               "1e3",  "+2",   " 3",   "4\r",    "2.5 ",            "-987654.321"};
  std::string text;
  for (const std::int32_t code : {10, 40, 1020, 8}) {
    for (const char* line : lines) text += std::to_string(code) + "\n" + line + "\n";
  }
  Open(text);
  for (const std::int32_t code : {10, 40, 1020, 8}) {
    for (std::string_view line : lines) {
      TDxfValue value;
      ASSERT_EQ(reader.ReadGroupInPlace(value), code);
      if (line.ends_with('\r')) line.remove_suffix(1);
      EXPECT_EQ(value, line);
      const double expected = std::strtod(std::string(line).c_str(), nullptr);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(DxfReal(value)), std::bit_cast<std::uint64_t>(expected))
          << code << " \"" << line << '"';
    }
  }
  EXPECT_EQ(reader.DxfLineCounter, static_cast<std::int32_t>(4 * 2 * std::size(lines)));
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, PushedBackGroupIsReadAgainWithoutCountingLines) {
  Open(DxfText({{8, "A"}, {62, "5"}}));
  std::string value;
  reader.leggi_gruppo(value);
  reader.DxfPushBackGroup(0, "LINE");
  EXPECT_EQ(reader.leggi_gruppo(value), 0);
  EXPECT_EQ(value, "LINE");
  EXPECT_EQ(reader.DxfLineCounter, 2);
  std::int32_t colour = 0;
  EXPECT_EQ(reader.leggi_intero(colour), 62);
  EXPECT_EQ(colour, 5);
  EXPECT_EQ(reader.DxfLineCounter, 4);
}

TEST_F(DxfGroupReaderTest, GroupsHandedBackInPlaceAreReadAgainUnchanged) {
  // Every group handed back as it was read, long lines across the read buffer
  // among them: each comes back with its code, its text and its real.
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += DxfText({{10, std::to_string(i) + ".25"}, {1, std::string(100 + i % 150, 'a' + i % 26)}});
  }
  Open(text);
  for (int i = 0; i < 3000; ++i) {
    for (const auto& [code, expected] :
         {std::pair{10, std::to_string(i) + ".25"}, std::pair{1, std::string(100 + i % 150, 'a' + i % 26)}}) {
      TDxfValue first;
      ASSERT_EQ(reader.ReadGroupInPlace(first), code);
      const std::int32_t lines = reader.DxfLineCounter;
      reader.PushBackGroupInPlace(code, first);
      TDxfValue again;
      ASSERT_EQ(reader.ReadGroupInPlace(again), code);
      ASSERT_EQ(again, expected) << i;
      ASSERT_EQ(DxfReal(again), DxfReal(first));
      ASSERT_EQ(reader.DxfLineCounter, lines);
    }
  }
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, APendingGroupKeepsTheFileOpenAtItsEnd) {
  Open(DxfText({{0, "EOF"}}));
  std::string value;
  reader.leggi_gruppo(value);
  EXPECT_TRUE(reader.DxfEof());
  reader.DxfPushBackGroup(0, value);
  EXPECT_FALSE(reader.DxfEof());
  reader.leggi_gruppo(value);
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, ValuesStayExactlyAsRead) {
  Open("  0\n LINE\r\n  1\nA\rB\n  8\n" + std::string(300, 'x') + "\n  2\nNEXT\n");
  std::string value;
  reader.leggi_gruppo(value);
  EXPECT_EQ(value, " LINE");  // blanks stay, the carriage return before the feed goes
  EXPECT_NE(value, "LINE");
  reader.leggi_gruppo(value);
  EXPECT_EQ(value, "A\rB");
  reader.leggi_gruppo(value);
  EXPECT_EQ(value, std::string(255, 'x'));
  EXPECT_EQ(reader.leggi_gruppo(value), 2);
  EXPECT_EQ(value, "NEXT");
}

TEST_F(DxfGroupReaderTest, LongLinesAcrossTheReadBufferAreCutTheSameWay) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += DxfText({{1, std::string(200 + i % 120, 'a' + i % 26)}});
  Open(text);
  std::string value;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(reader.leggi_gruppo(value), 1);
    ASSERT_EQ(value, std::string(std::min(200 + i % 120, 255), 'a' + i % 26)) << i;
  }
  EXPECT_TRUE(reader.DxfEof());
}

TEST_F(DxfGroupReaderTest, ATruncatedFileEndsInEmptyGroups) {
  Open("  0\nSECTION\n  2");
  std::string value;
  reader.leggi_gruppo(value);
  EXPECT_EQ(reader.leggi_gruppo(value), 2);
  EXPECT_EQ(value, "");
  EXPECT_TRUE(reader.DxfEof());
  EXPECT_EQ(reader.leggi_gruppo(value), 0);
  EXPECT_EQ(value, "");
}

TEST_F(DxfGroupReaderTest, ReportErrorWritesOneLineWithTheLineCounter) {
  test::LogCapture log;
  Open(std::string(40, '\n'));
  for (int i = 0; i < 20; ++i) {
    std::string value;
    reader.leggi_gruppo(value);
  }
  reader.DxfReportError("LINEA", 0, 999);
  reader.DxfReportError("PIANO", -1, -1);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "DXF: Errore lettura \"LINEA\" *** Codice 0::999 *** Riga n: 40",
                             "DXF: Errore lettura \"PIANO\" *** Codice -1::-1 *** Riga n: 40"}));
}

TEST_F(DxfGroupReaderTest, SkipAppGroupStopsAtTheClosingBrace) {
  Open(DxfText({{1000, "a"}, {1070, "1"}, {1002, "}"}, {0, "LINE"}}));
  reader.DxfSkipAppGroup("{ACAD");
  EXPECT_EQ(reader.DxfGroupValue, "}");
  std::string value;
  EXPECT_EQ(reader.leggi_gruppo(value), 0);
  EXPECT_EQ(value, "LINE");
}

// A group handed back in place views the buffer of the file it came from.
TEST_F(DxfGroupReaderTest, OpeningAnotherFileForgetsTheGroupHandedBack) {
  Open(DxfText({{0, "FIRST"}}));
  TDxfValue value;
  reader.ReadGroupInPlace(value);
  reader.PushBackGroupInPlace(0, value);
  ASSERT_TRUE(reader.Open(WriteTextFile(folder.path() / "second.dxf", DxfText({{8, "SECOND"}}))));
  EXPECT_EQ(reader.ReadGroupInPlace(value), 8);
  EXPECT_EQ(value, "SECOND");
  EXPECT_EQ(reader.DxfLineCounter, 2);
}

TEST_F(DxfGroupReaderTest, ResetForgetsThePendingGroupAndTheCounter) {
  Open(DxfText({{0, "A"}}));
  std::string value;
  reader.leggi_gruppo(value);
  reader.DxfPushBackGroup(5, "x");
  reader.Reset();
  EXPECT_EQ(reader.DxfLineCounter, 0);
  EXPECT_TRUE(reader.DxfEof());
}

}  // namespace
}  // namespace zo
