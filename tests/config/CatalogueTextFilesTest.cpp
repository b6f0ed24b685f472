/*
 * Checks the scrambled text files that give lamp and body descriptions by code in five languages.
 * The fixture builds plain lines by column, rotates them with the test's own cipher and writes
 * them to a temporary folder, where the lookups must find them. One test goes the other way and
 * feeds files made by the production writer to the same lookups. The shift depends on the 1-based
 * line number, so the order of the lines in a file is part of the data.
 */
#include "config/CatalogueTextFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "app/EngineLog.h"

namespace zo {
namespace {

// The rotation as the file format defines it, written out here on its own:
// shift s = base + (line mod (224 - base)); codes 32..254 move up by s and
// wrap around within that range.
std::string Rotate(std::int32_t base, std::int32_t lineNumber, const std::string& plain) {
  const int shift = base + lineNumber % (224 - base);
  std::string out;
  for (const char c : plain) {
    // The cast keeps codes above 127 positive where char is signed. The shift is at most 223, so
    // the largest sum is 254 + 223 = 477, which one subtraction brings back to 254.
    int code = static_cast<unsigned char>(c) + shift;
    while (code > 254) code -= 223;
    out += static_cast<char>(code);
  }
  return out;
}

// A plain line with the text at 1-based column `first`.
std::string At(std::string line, std::size_t first, const std::string& text) {
  // A line that is long enough keeps its length, and the text overwrites in place, so nested calls
  // may fill the columns in any order. `first` must be at least 1.
  if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
  line.replace(first - 1, text.size(), text);
  return line;
}

class CatalogueTextFiles : public ::testing::Test {
 protected:
  // folder_ is a member, so it is built before this body runs and outlives the destructor's body:
  // both Open calls have their folder.
  CatalogueTextFiles() { ProgramLog().Open(folder_.path(), "textfiles"); }
  ~CatalogueTextFiles() override { ProgramLog().Open(folder_.path(), "closed"); }

  std::string Folder() const { return folder_.path().string() + "/"; }
  // Writes the plain lines rotated with the kind's key; `lastEnd` false
  // leaves the last line without its line end.
  void Write(TCatalogueTextKind kind, const std::vector<std::string>& plain, bool lastEnd = true) {
    std::ofstream out(folder_.path() / CatalogueTextFileName(kind), std::ios::binary);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      // Numbering starts at 1, and the line end is written outside the rotation; binary mode keeps
      // its two bytes as they are.
      out << Rotate(CatalogueTextKey(kind), static_cast<std::int32_t>(i + 1), plain[i]);
      if (lastEnd || i + 1 < plain.size()) out << "\r\n";
    }
  }
  std::string Log() const {
    // The log is read back through a second stream, which sees just what has already reached the
    // file.
    ProgramLog().Flush();
    std::ifstream in(ProgramLog().Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempFolder folder_;
};

TEST_F(CatalogueTextFiles, UnscramblingUndoesTheRotationOfItsLine) {
  // Line 160 with base 71 is shifted by 71 + 160 mod 153 = 78: "Z" (90)
  // became 168, and "\xE9" (233) wrapped to 233 + 78 - 223 = 88.
  std::string line = "\xA8X";
  UnscrambleCatalogueLine(71, 160, line);
  EXPECT_EQ(line, "Z\xE9");
  // A NUL ends the line: what follows stays as it is.
  line = std::string("\xA8\0\xA8", 3);
  UnscrambleCatalogueLine(71, 160, line);
  EXPECT_EQ(line, std::string("Z\0\xA8", 3));

  std::string all;
  for (int code = 32; code <= 254; ++code) all += static_cast<char>(code);
  for (const std::int32_t number : {1, 152, 153, 1000}) {
    std::string scrambled = all;
    ASSERT_TRUE(ScrambleCatalogueLine(71, number, scrambled));
    EXPECT_EQ(scrambled, Rotate(71, number, all)) << number;
    UnscrambleCatalogueLine(71, number, scrambled);
    EXPECT_EQ(scrambled, all) << number;
  }
  // Tab (9) and 0xFF (255) lie just outside 32..254; a refused line must come back unchanged.
  for (const char* unfit : {"tab\there", "\xFF"}) {
    std::string line = unfit;
    EXPECT_FALSE(ScrambleCatalogueLine(71, 1, line));
    EXPECT_EQ(line, unfit);
  }
}

TEST_F(CatalogueTextFiles, LampLinesByCodeInTheDescriptorLanguage) {
  // The code is indented by two blanks but looked up without them, so the reader has to trim it.
  std::string led = At(At("", 1, "  LED830"), 13, "x");
  const char* texts[] = {"Italiano", "Deutsch", "English", "Francais", "Espanol"};
  // German and English cross over: language 1 is read at column 325 and language 2 at column 225.
  const std::size_t columns[] = {125, 325, 225, 525, 425};  // by descriptor language
  for (int language = 0; language < 5; ++language) led = At(led, columns[language], texts[language]);
  // 1504 bytes in all, so the reader must cope with a long line and still find the next one.
  const std::string longLine = At(At(std::string(1500, ' '), 1, "LONG"), 125, "Lunga \xE8 ok") + "tail";
  // The false at the end applies to the line coded AAAAAAAAAAAB, which closes the file without a
  // line end.
  Write(TCatalogueTextKind::Lamps,
        {"/* lampade", "", longLine, led, At(At("", 1, "led830"), 125, "minuscolo"), At("", 1, "SHORT") + "   ",
         At(At("", 1, "CUT"), 125, "Tronca    "), At(At("", 1, "AAAAAAAAAAAB"), 125, "undici")},
        false);

  for (std::uint8_t language = 0; language < 5; ++language)
    EXPECT_EQ(FindLampDescription(Folder(), "LED830", language), texts[language]);
  EXPECT_EQ(FindLampDescription(Folder(), "LED830", 5), "");
  EXPECT_EQ(FindLampDescription(Folder(), "led830", 0), "minuscolo");
  EXPECT_EQ(FindLampDescription(Folder(), "LONG", 0), "Lunga \xC3\xA8 ok");  // CP1252 in, UTF-8 out
  EXPECT_EQ(FindLampDescription(Folder(), "SHORT", 0), "");
  EXPECT_EQ(FindLampDescription(Folder(), "CUT", 0), "Tronca");  // last line, without line end
  EXPECT_EQ(FindLampDescription(Folder(), "AAAAAAAAAAA", 0), "undici");  // the code ends at column 11
  EXPECT_EQ(FindLampDescription(Folder(), "NONE", 0), "");
  EXPECT_EQ(FindLampDescription(Folder() + "missing/", "LED830", 0), "");
}

TEST_F(CatalogueTextFiles, FieldsAreCutAtTheirColumnsAndTheLineEnd) {
  const std::string line = At(At(At("", 1, "CODE1"), 13, " two "), 115, "thirteen");
  struct Case {
    int field;
    const char* text;
  };
  // "thirteen" fills columns 115 to 122, so the line ends before field 14 begins at column 125.
  // Fields 0 and 15 lie outside the numbering and give an empty text.
  for (const Case& c : {Case{1, "CODE1"}, Case{2, "two"}, Case{3, ""}, Case{13, "thirteen"}, Case{14, ""},
                        Case{0, ""}, Case{15, ""}})
    EXPECT_EQ(ExtractLampField(c.field, line, 0), c.text) << c.field;
  EXPECT_EQ(ExtractLampField(1, "/*CODE1", 0), "");
  EXPECT_EQ(ExtractLampField(1, "", 0), "");

  // Body texts start 101 columns apart: 11, 112, 213, 314. Column 112 stays blank here, so
  // language 2 yields nothing.
  const std::string body = At(At(At(At("", 2, "B1234567"), 11, "Italiano"), 213, "Francais"), 314, "Deu");
  EXPECT_EQ(ExtractBodyField(1, body, 0), "B1234567");
  EXPECT_EQ(ExtractBodyField(2, body, 0), "Italiano");
  EXPECT_EQ(ExtractBodyField(2, body, 3), "Francais");
  EXPECT_EQ(ExtractBodyField(2, body, 1), "Deu");
  EXPECT_EQ(ExtractBodyField(2, body, 2), "");
  EXPECT_EQ(ExtractBodyField(3, body, 0), "");
}

TEST_F(CatalogueTextFiles, BodiesFoundAreReportedInTheLog) {
  const std::string body = At(At(At("", 2, "ZB01"), 11, "Corpo"), 112, "Body");
  // The shorter code ZB0 comes first, so a lookup that accepted a mere prefix would return the
  // wrong text.
  Write(TCatalogueTextKind::Bodies, {"/* corpi", At(At("", 2, "ZB0"), 11, "prefisso"), body});
  EXPECT_EQ(FindBodyDescription(Folder(), "ZB01", 2), "Body");
  EXPECT_EQ(FindBodyDescription(Folder(), "ZB02", 2), "");
  // The body line is 111 + 4 = 115 characters long. Comparing the whole log also proves that the
  // failed search for ZB02 wrote nothing.
  EXPECT_EQ(Log(), "Tupla " + std::to_string(body.size()) + " #" + body + "#\nDescrizione corpo: ZB01%Body%\n");
}

// What the writer makes is what the readers find, in every language, with
// the columns the readers expect.
TEST_F(CatalogueTextFiles, WrittenFilesReadBack) {
  const TFiveTexts lamp{"Luce calda", "Warm light", "Warmes Licht", "Lumi\xC3\xA8re chaude", "Luz c\xC3\xA1lida"};
  const TFiveTexts body{"Profilo", "Profile", "Profil", "Profil\xC3\xA9", "Perfil"};
  const std::string lampLine = FormatLampLine("LED830", lamp);
  EXPECT_EQ(ExtractLampField(14, lampLine, 1), "Warmes Licht");
  EXPECT_EQ(lampLine.substr(0, 6), "LED830");
  EXPECT_EQ(lampLine.substr(124, 10), "Luce calda");
  const std::string bodyLine = FormatBodyLine("ZB01", body);
  EXPECT_EQ(bodyLine.substr(0, 15), " ZB01     Profi");

  const auto path = [this](TCatalogueTextKind kind) { return folder_.path() / CatalogueTextFileName(kind); };
  ASSERT_TRUE(WriteCatalogueTextFile(path(TCatalogueTextKind::Lamps), TCatalogueTextKind::Lamps,
                                     {"/* lamps", FormatLampLine("LED840", {}), lampLine}));
  ASSERT_TRUE(WriteCatalogueTextFile(path(TCatalogueTextKind::Bodies), TCatalogueTextKind::Bodies,
                                     {"/* bodies", bodyLine}));
  // TFiveTexts puts English before German, the descriptor numbers the other way round: lamp[1],
  // "Warm light", is asked for as language 2.
  const std::uint8_t descriptorLanguage[] = {0, 2, 1, 3, 4};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(FindLampDescription(Folder(), "LED830", descriptorLanguage[i]), lamp[i]) << i;
    EXPECT_EQ(FindBodyDescription(Folder(), "ZB01", descriptorLanguage[i]), body[i]) << i;
  }
  std::ifstream raw(path(TCatalogueTextKind::Lamps), std::ios::binary);
  std::stringstream bytes;
  bytes << raw.rdbuf();
  EXPECT_EQ(bytes.str().find("LED830"), std::string::npos);
  EXPECT_EQ(bytes.str().substr(0, 8), Rotate(CatalogueTextKey(TCatalogueTextKind::Lamps), 1, "/* lamps"));

  // The tab cannot be scrambled, so the writer must report failure; the next call fails because
  // its folder does not exist.
  EXPECT_FALSE(WriteCatalogueTextFile(path(TCatalogueTextKind::Lamps), TCatalogueTextKind::Lamps, {"a\tb"}));
  EXPECT_FALSE(WriteCatalogueTextFile(folder_.path() / "none" / "LAMPADE", TCatalogueTextKind::Lamps, {"a"}));
}

}  // namespace
}  // namespace zo
