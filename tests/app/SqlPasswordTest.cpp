/*
 * Checks where the database password lives between starts. A clear password in the INI file moves
 * to the registry, and a check between two stars takes its place; later starts compare that check
 * with the stored password and return the latter. Start plays one program start, so calling it
 * twice shows what the first call left behind. The last test covers the encodings directly.
 */
#include "app/SqlPassword.h"

#include <regex>

#include "SettingsFixture.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

using test::SettingsFixture;

class SqlPassword : public SettingsFixture {
 protected:
  // One start: the INI value is read and handed to the password routine.
  std::string Start() {
    // Opened anew at each start, so it reads what the previous one wrote to disk.
    TIniFile ini(mainIni());
    return Cmdb_ReadSqlPassword(ini, "Database", "SqlPassword", ini.ReadString("Database", "SqlPassword", ""),
                                "KklxqsAmwQqxqlts");
  }
  std::string IniValue() const { return TIniFile(mainIni()).ReadString("Database", "SqlPassword", ""); }
  std::string StoredPassword() const {
    return Registry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\R8\\Database", "KklxqsAmwQqxqlts");
  }
};

TEST_F(SqlPassword, AClearPasswordMovesIntoTheRegistryAndComesBackFromThere) {
  Install("[Database]\r\nSqlPassword=S3cret pass\r\nSqlUserName=zo\r\n");
  EXPECT_EQ(Start(), "S3cret pass");
  EXPECT_EQ(StoredPassword(), "S3cret pass");

  const std::string check = IniValue();
  // Star, two-digit salt, four-digit salt, 64 hexadecimal digits, star: 72 characters.
  EXPECT_TRUE(std::regex_match(check, std::regex(R"(\*[01][0-9]0[0-9]{3}[0-9A-F]{64}\*)"))) << check;
  EXPECT_EQ(ReadFile(mainIni()).find("S3cret"), std::string::npos);
  // The check does not hold the password in any recoverable form.
  const int salt1 = std::stoi(check.substr(1, 2)), salt2 = std::stoi(check.substr(3, 4));
  EXPECT_EQ(check.find(Cmdb_EncodeShifted(salt1, salt2, "S3cret pass")), std::string::npos);
  // The 26 are "[Database]" and its line end (12), "SqlPassword=" (12) and the line end after the
  // check (2).
  EXPECT_EQ(ReadFile(mainIni()).find("SqlUserName=zo"), check.size() + 26);  // the rest of the file stays

  EXPECT_EQ(Start(), "S3cret pass");
  EXPECT_EQ(IniValue(), check);  // a verified check is left as it is
}

TEST_F(SqlPassword, ACheckThatDoesNotMatchGivesTheCheckItself) {
  Install("[Database]\nSqlPassword=first\n");
  Start();
  SetRegistry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\R8\\Database", "KklxqsAmwQqxqlts", "changed");
  const std::string check = IniValue();
  // The starred text comes back, not the registry's "changed".
  EXPECT_EQ(Start(), check);
}

TEST_F(SqlPassword, AnOlderCheckIsAcceptedAndReplaced) {
  SetRegistry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\R8\\Database", "KklxqsAmwQqxqlts", "pass0word");
  // The older form has the same salts, 05 and 0300, but the shifted password in place of the 64
  // digits. That encoding drops the 0 of "pass0word"; the result still has it, as it comes from
  // the registry.
  const std::string legacy = "*050300" + Cmdb_EncodeShifted(5, 300, "pass0word") + "*";
  Install("[Database]\nSqlPassword=" + legacy + "\n");
  EXPECT_EQ(Start(), "pass0word");
  EXPECT_NE(IniValue(), legacy);
  // Two stars and six salt digits, then the 64 digits of the newer form.
  EXPECT_EQ(IniValue().size(), 8u + 64u);
  EXPECT_EQ(Start(), "pass0word");
}

TEST_F(SqlPassword, EdgeValues) {
  SetRegistry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\R8\\Database", "KklxqsAmwQqxqlts", "stored");
  for (const char* starred : {"*", "**"}) {
    Install(std::string("[Database]\nSqlPassword=") + starred + "\n");
    EXPECT_EQ(Start(), "stored") << starred;  // an empty check compares equal
  }
  Install("[Database]\nSqlPassword=*abc\n");  // no closing star: a clear password
  EXPECT_EQ(Start(), "*abc");
  // As a clear password it has replaced "stored".
  EXPECT_EQ(StoredPassword(), "*abc");

  Install("[Database]\nSqlPassword=*ab12cdef*\n");  // salts that are not digits never verify
  EXPECT_EQ(Start(), "*ab12cdef*");

  // The check fits the 130 characters in the registry, yet it is not accepted at this length and
  // is returned as it stands.
  const std::string tooLong = "*050300" + Cmdb_EncodeShifted(5, 300, std::string(130, 'x')) + "*";
  SetRegistry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\R8\\Database", "KklxqsAmwQqxqlts",
              std::string(130, 'x'));
  Install("[Database]\nSqlPassword=" + tooLong + "\n");
  EXPECT_EQ(Start(), tooLong);

  Install("[Database]\nSqlPassword=\n");
  // An empty INI value gives an empty password, although the registry still holds one.
  EXPECT_EQ(Start(), "");
}

TEST_F(SqlPassword, WithoutARegistryTheClearPasswordIsUsedAndTheFileLeftAlone) {
  std::ofstream(root_.path() / "blocked") << "a file where the registry folder should be";
  // The path leads through a plain file, so no registry folder can be made there. The clear text
  // must then stay in the INI file, being the only copy.
  registryFolder_.Set((root_.path() / "blocked" / "registry").c_str());
  std::ofstream(mainIni()) << "[Database]\nSqlPassword=clear\n";
  EXPECT_EQ(Start(), "clear");
  EXPECT_EQ(IniValue(), "clear");
}

TEST(SqlPasswordEncoding, TheOlderShiftedEncoding) {
  // Salts 5 and 300: the shift is 5 + 300 mod 219 = 86.
  EXPECT_EQ(Cmdb_EncodeShifted(5, 300, "a"), "B7");         // 97 + 86 = 183
  // One pair of digits for this letter: its code 200 is encoded, not its UTF-8 bytes.
  EXPECT_EQ(Cmdb_EncodeShifted(5, 300, "\u00C8"), "3F");    // 200 + 86 - 223 = 63
  EXPECT_EQ(Cmdb_EncodeShifted(5, 300, "a0a0"), "B7B7");    // zeros are dropped
  EXPECT_EQ(Cmdb_ScrambleWithStoredSalt("", "x"), "");
  // All six salt characters must be digits. Whatever follows them is ignored, as the next line
  // shows.
  EXPECT_EQ(Cmdb_ScrambleWithStoredSalt("05x300", "x"), "");
  EXPECT_EQ(Cmdb_ScrambleWithStoredSalt("050300", "x"), Cmdb_ScrambleWithStoredSalt("050300ABCD", "x"));
  EXPECT_NE(Cmdb_ScrambleWithStoredSalt("050300", "x"), Cmdb_ScrambleWithStoredSalt("050301", "x"));
  EXPECT_EQ(Cmdb_ScrambleWithRandomSalt(""), "");
  EXPECT_EQ(Cmdb_RegistryKeyPath(), "\\SOFTWARE\\MarbelEngineering\\R8\\");
  // With names given, the path ends in "Zo_Demo" without the closing backslash of the plain form.
  EXPECT_EQ(Cmdb_RegistryKeyPath("Zo", "Demo"), "\\SOFTWARE\\MarbelEngineering\\R8\\Zo_Demo");
}

}  // namespace
}  // namespace zo
