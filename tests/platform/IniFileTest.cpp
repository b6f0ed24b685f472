/*
 * Exercises TIniFile on real files in a temporary folder: lookups, single writes, whole-section
 * replacement and the encodings it reads and keeps. Most tests write exact bytes, change them
 * through the class and compare the whole file again, so that an unwanted change to any other line
 * shows up. A refused write has to return false, set WriteError and leave the file as it was.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "FileBytes.h"

namespace zo {
namespace {

TEST(IniFile, ReadsByTheProfileRules) {
  test::TempFolder folder;
  // Each line stands for one reading rule: the first of two equal keys wins, blanks around names
  // and values fall away, and only a value after the first "=" counts, so "a=1;b,c" stays whole.
  test::WriteBytes(folder.path() / "Qx_Conf.ini",
             "; comment\r\n"
             "[Database]\r\n"
             "DirDati = C:\\Data\\ \r\n"
             "dirdati=second wins never\r\n"
             "SqlOtherParams=a=1;b,c\r\n"
             "Quoted=\"  spaced  \"\r\n"
             "Half=\"open\r\n"
             "Lingua=$1F\r\n"
             "Bad=1,5\r\n"
             "no equals sign\r\n"
             "[ eseguibili ]\r\n"
             "Key=other section\r\n"
             "[DATABASE]\r\n"
             "Late=the second section of that name is never read\r\n");
  const TIniFile ini(folder.path() / "QX_CONF.INI");  // found ignoring case
  EXPECT_EQ(ini.ReadString("database", "DIRDATI", "x"), "C:\\Data\\");
  EXPECT_EQ(ini.ReadString("Database", "SqlOtherParams", ""), "a=1;b,c");
  EXPECT_EQ(ini.ReadString("Database", "Quoted", ""), "  spaced  ");
  // Quotes are stripped only as a pair, so a lone opening one remains part of the value.
  EXPECT_EQ(ini.ReadString("Database", "Half", ""), "\"open");
  EXPECT_EQ(ini.ReadString("Database", "Key", "default"), "default");
  EXPECT_EQ(ini.ReadString("Eseguibili", "key", ""), "other section");
  EXPECT_EQ(ini.ReadString("Database", "Late", "default"), "default");
  EXPECT_EQ(ini.ReadString("Missing", "Key", "default"), "default");
  // "$" marks a hexadecimal number: $1F is 1 * 16 + 15 = 31. "1,5" below is no integer and gives
  // the default, 7.
  EXPECT_EQ(ini.ReadInteger("Database", "Lingua", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Database", "Bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Database", "Missing", -1), -1);
  EXPECT_TRUE(ini.ValueExists("DATABASE", "bad"));
  EXPECT_FALSE(ini.ValueExists("Database", "no equals sign"));
}

TEST(IniFile, AMissingFileReadsAsEmptyAndIsCreatedOnWrite) {
  test::TempFolder folder;
  TIniFile ini(folder.path() / "new.ini");
  EXPECT_EQ(ini.ReadString("A", "B", "default"), "default");
  ASSERT_TRUE(ini.WriteString("Eseguibili", "DefaultCapitolati", "/db/Quenlux.mdb"));
  // In the default text mode a new file gets CRLF line ends.
  EXPECT_EQ(test::ReadBytes(folder.path() / "new.ini"), "[Eseguibili]\r\nDefaultCapitolati=/db/Quenlux.mdb\r\n");
  // The file is created on demand, but its folder is not, so the write fails.
  EXPECT_FALSE(TIniFile(folder.path() / "missing" / "x.ini").WriteString("A", "B", "C"));
}

TEST(IniFile, WritesInPlaceKeepingEverythingElse) {
  test::TempFolder folder;
  const auto path = folder.path() / "Qx_Conf.ini";
  test::WriteBytes(path, "[Database]\nSqlPassword=secret\n\n[Eseguibili]\nLingua=1\n");
  // A mode unlike the usual default shows whether a write keeps the permissions of the file.
  chmod(path.c_str(), 0640);
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("database", "SQLPASSWORD", "*0012AB*"));
  ASSERT_TRUE(ini.WriteString("DATABASE", "New", "v"));
  ASSERT_TRUE(ini.WriteString("User", "Form_W", "800"));
  // The existing key keeps its own spelling, the new key goes before the blank line that closes
  // its section, and the unknown section is added at the end. Line ends stay LF, as found.
  EXPECT_EQ(test::ReadBytes(path),
            "[Database]\nSqlPassword=*0012AB*\nNew=v\n\n[Eseguibili]\nLingua=1\n[User]\nForm_W=800\n");
  EXPECT_EQ(TIniFile(path).ReadString("Database", "sqlpassword", ""), "*0012AB*");
  struct stat info {};
  stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(IniFile, RefusesTextsThatWouldAddLinesOfTheirOwn) {
  test::TempFolder folder;
  const auto path = folder.path() / "Qx_Conf.ini";
  const std::string original = "[Database]\r\nSqlPassword=*0012AB*\r\n[Eseguibili]\r\nLingua=1\r\n";
  test::WriteBytes(path, original);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each of these would read back as something else than was given. A line break starts a line of
  // its own, and the key "Lingua=2" with the value "v" would become the key Lingua with the value
  // "2=v". A "]" would end the section name early.
  const Case refused[] = {
      {"Eseguibili", "DefaultCapitolati", "/cat/\n[Database]\nSqlPassword=planted"},
      {"Eseguibili", "DefaultCapitolati", "/cat/\rSqlPassword=planted"},
      {"Eseguibili", "Lingua\n[Database]\nSqlPassword", "planted"},
      {"Eseguibili", "SqlPassword=planted\nX", "v"},
      {"Eseguibili", "Lingua=2", "v"},
      {"Eseguibili", " [Database]", "v"},
      {"User]\r\n[Database", "SqlPassword", "planted"},
      {"Database]x", "K", "v"},
  };
  TIniFile ini(path);
  for (const Case& c : refused) {
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << " / " << c.key << " / " << c.value;
    EXPECT_EQ(ini.WriteError(), std::errc::invalid_argument);
  }
  EXPECT_EQ(test::ReadBytes(path), original);
  ASSERT_TRUE(ini.WriteString("Eseguibili", "Lingua", "2"));
  // A write that succeeds clears the error left by the refused ones.
  EXPECT_FALSE(ini.WriteError());
  EXPECT_EQ(test::ReadBytes(path), "[Database]\r\nSqlPassword=*0012AB*\r\n[Eseguibili]\r\nLingua=2\r\n");
}

TEST(IniFile, KeepsTheEncodingOfTheFile) {
  test::TempFolder folder;
  const auto ansi = folder.path() / "ansi.ini";
  test::WriteBytes(ansi, "[S]\r\nCitt\xE0=Perch\xE9\xE8\r\n");  // not UTF-8: CP1252
  TIniFile ansiIni(ansi);
  EXPECT_EQ(ansiIni.ReadString("S", "Città", ""), "Perché\xC3\xA8");
  ASSERT_TRUE(ansiIni.WriteString("S", "Nuovo", "è"));
  // The new value is stored as the single CP1252 byte E8, and the older bytes are untouched; UTF-8
  // here would mix two encodings in one file.
  EXPECT_EQ(test::ReadBytes(ansi), "[S]\r\nCitt\xE0=Perch\xE9\xE8\r\nNuovo=\xE8\r\n");

  const auto utf8 = folder.path() / "utf8.ini";
  test::WriteBytes(utf8, "[S]\nK=è\n");
  TIniFile utf8Ini(utf8);
  EXPECT_EQ(utf8Ini.ReadString("S", "K", ""), "è");
  ASSERT_TRUE(utf8Ini.WriteString("S", "K", "à"));
  EXPECT_EQ(test::ReadBytes(utf8), "[S]\nK=à\n");

  const auto utf16 = folder.path() / "utf16.ini";
  static constexpr char kUtf16[] = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xE8\0";
  // The text is full of zero bytes, so its length has to be given; sizeof minus 1 drops only the
  // terminator the compiler adds. FF FE is the little-endian UTF-16 mark.
  test::WriteBytes(utf16, std::string(kUtf16, sizeof kUtf16 - 1));
  EXPECT_EQ(TIniFile(utf16).ReadString("S", "K", ""), "è");
}

TEST(IniFile, ACharacterThatCp1252LacksTurnsTheFileIntoUtf8) {
  test::TempFolder folder;
  const auto path = folder.path() / "Qx_Conf.ini";
  test::WriteBytes(path, "[Database]\r\nDirDati=/srv/dati/citt\xE0/\r\n");
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("Database", "DirPrivata", "/home/łukasz/Документы/"));
  // The old lines are converted too: the byte E0 of "citt\xE0" becomes the two bytes of "à". The
  // mark EF BB BF now opens the file.
  EXPECT_EQ(test::ReadBytes(path),
            "\xEF\xBB\xBF[Database]\r\nDirDati=/srv/dati/città/\r\nDirPrivata=/home/łukasz/Документы/\r\n");
  const TIniFile again(path);
  EXPECT_EQ(again.ReadString("Database", "DirDati", ""), "/srv/dati/città/");
  EXPECT_EQ(again.ReadString("Database", "DirPrivata", ""), "/home/łukasz/Документы/");
}

TEST(IniFile, TextsThatAreNotUtf8AreRefusedAndTheFileKept) {
  // Written as they are, they would make the next start read the whole file as CP1252.
  for (const std::string original : {"[Database]\nDirDati=/srv/dati/città/\n", "[Database]\r\nDirDati=x\r\n"}) {
    test::TempFolder folder;
    const auto path = folder.path() / "Qx_Conf.ini";
    test::WriteBytes(path, original);
    TIniFile ini(path);
    // E0 opens a three-byte sequence in UTF-8, and "/" cannot continue it. The key below ends in
    // the middle of a character, and the section name after it is refused likewise.
    EXPECT_FALSE(ini.WriteString("Database", "DirPrivata", "/srv/citt\xE0/"));
    EXPECT_EQ(ini.WriteError(), std::errc::illegal_byte_sequence);
    EXPECT_FALSE(ini.WriteString("Database", "Dir\xC3", "x"));
    EXPECT_FALSE(ini.ReplaceSection("Citt\xE0", {{"K", "v"}}));
    EXPECT_EQ(ini.WriteError(), std::errc::illegal_byte_sequence);
    EXPECT_EQ(test::ReadBytes(path), original);
  }
}

TEST(IniFile, ReplacingASectionKeepsItsCommentsAndEveryOtherLine) {
  test::TempFolder folder;
  const auto path = folder.path() / "odbc.ini";
  test::WriteBytes(path, "; top\n[A]\nKey With Space = value\n\n[Ours]\n# about it\nOld=1\nno equals\nOld2 = 2\n"
                   "; last words\n\n[B]\nx=1");
  // In Bytes mode nothing is converted, so a value may hold UTF-8 and a lone E0 side by side and
  // is written as given.
  TIniFile ini(path, TIniFile::TText::Bytes);
  ASSERT_TRUE(ini.ReplaceSection("ours", {{"Driver", "SQLite3"}, {" Database ", "/città/\xE0"}}));
  // The new entries take the place of the old ones, between the two comments; the line without "="
  // goes as well. Blanks around " Database " are trimmed, and the last line of the file gains the
  // line end it lacked.
  EXPECT_EQ(test::ReadBytes(path), "; top\n[A]\nKey With Space = value\n\n[Ours]\n# about it\nDriver=SQLite3\n"
                             "Database=/città/\xE0\n; last words\n\n[B]\nx=1\n");
  ASSERT_TRUE(ini.ReplaceSection("New", {{"Driver", "X"}}));
  EXPECT_TRUE(test::ReadBytes(path).ends_with("[B]\nx=1\n\n[New]\nDriver=X\n")) << test::ReadBytes(path);

  for (const TIniFile::TEntry& bad : {TIniFile::TEntry{"K\n[B]", "v"}, {"K", "v\nx=2"}, {"", "v"}, {"[B]", "v"}}) {
    // One bad entry refuses the whole list: the valid Driver=Y before it is not written either, as
    // the SQLite3 read back below confirms.
    EXPECT_FALSE(ini.ReplaceSection("Ours", {{"Driver", "Y"}, bad})) << bad.Key << "=" << bad.Value;
    EXPECT_EQ(ini.WriteError(), std::errc::invalid_argument);
  }
  EXPECT_FALSE(ini.ReplaceSection("Ours]\n[B", {}));
  EXPECT_EQ(TIniFile(path).ReadString("Ours", "Driver", ""), "SQLite3");

  // A new file of plain bytes has Unix line ends.
  TIniFile fresh(folder.path() / "fresh.ini", TIniFile::TText::Bytes);
  ASSERT_TRUE(fresh.ReplaceSection("S", {{"K", "v"}}));
  EXPECT_EQ(test::ReadBytes(folder.path() / "fresh.ini"), "[S]\nK=v\n");
}

TEST(IniFile, OversizedValuesAreReadWhole) {
  test::TempFolder folder;
  // Far longer than 64 KiB, so a reader with a fixed buffer of that size would cut the value
  // short.
  const std::string big(100'000, 'x');
  test::WriteBytes(folder.path() / "big.ini", "[S]\nK=" + big + "\n");
  EXPECT_EQ(TIniFile(folder.path() / "big.ini").ReadString("S", "K", ""), big);
}

}  // namespace
}  // namespace zo
