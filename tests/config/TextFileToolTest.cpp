// The writer of the catalogue text files, run as a program: what it writes
// the engine's readers find.

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "config/CatalogueTextFiles.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

using test::RunProgram;
using test::TRun;

TEST(TextFileTool, WritesFilesTheReadersFind) {
  test::TempFolder folder;
  const std::string folderText = folder.path().string() + "/";
  TRun run = RunProgram(folder, "zo-textfile", "write lamps LAMPADE",
                        "/* Zo lamps\nLED830\tLED 3000 K\tWarm LED\tLED warmwei\xC3\x9F\n\nLED840\tLED 4000 K\n");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  run = RunProgram(folder, "zo-textfile", "write bodies CORPI",
                   "ZB01\tProfilo\tProfile\tProfil\tProfil\xC3\xA9\tPerfil\n");
  ASSERT_EQ(run.Exit, 0) << run.Err;

  // Lookup number 1 returns the third text of the typed line, not the second, so lookup numbers do
  // not follow the order of the input columns.
  EXPECT_EQ(FindLampDescription(folderText, "LED830", 1), "LED warmwei\xC3\x9F");  // German
  EXPECT_EQ(FindLampDescription(folderText, "LED840", 2), "");                     // no English text
  EXPECT_EQ(FindLampDescription(folderText, "LED840", 0), "LED 4000 K");
  EXPECT_EQ(FindBodyDescription(folderText, "ZB01", 3), "Profil\xC3\xA9");  // French

  run = RunProgram(folder, "zo-textfile", "print bodies CORPI");
  EXPECT_EQ(run.Exit, 0);
  // FormatBodyLine gives the line in the file's Cp1252 bytes, while print writes UTF-8, hence the
  // conversion of the expected text.
  EXPECT_EQ(run.Out,
            Cp1252ToUtf8(FormatBodyLine("ZB01", {"Profilo", "Profile", "Profil", "Profil\xC3\xA9", "Perfil"})) + "\n");
  // The columns have fixed widths: a blank, the code padded with blanks, and the first text from
  // offset 10.
  EXPECT_EQ(run.Out.substr(0, 18), " ZB01     Profilo ");

  run = RunProgram(folder, "zo-textfile", "write lamps LAMPADE", "/* ok\nBAD\tuno\tdue\x01\n");
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(run.Err, "zo-textfile: line 2 holds a character that cannot be stored\n");
  EXPECT_EQ(FindLampDescription(folderText, "LED830", 0), "LED 3000 K");  // the file is left as it was
  EXPECT_EQ(RunProgram(folder, "zo-textfile", "print lamps MISSING").Exit, 1);
  // Exit 2 marks a wrong command, here an unknown kind, and exit 1 marks work that failed.
  EXPECT_EQ(RunProgram(folder, "zo-textfile", "write corpi CORPI").Exit, 2);
}

}  // namespace
}  // namespace zo
