// zo-configure's codelist and summary on a small descriptor whose values are
// described by the catalogue text files of its folder (no database).

#include <gtest/gtest.h>

#include <fstream>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "config/CatalogueTextFiles.h"

namespace zo {
namespace {

using test::RunProgram;
using test::TRun;

constexpr const char* kDescriptor =
    "SYMBOL\n NAME ZT\n DATE 12/12/26\n DESCR_ITA Zeta prova\n DESCR_ING Zeta test\n TYPE INTERNI\n"
    " VISUALIZE -50 -50 -20 620 50 80\nEND\n\n"
    "ATTRIB\n NAME BODY\n DESCR_ING Body\n TYPE LISTINO\n VALUES ZT10\n DEFAULT ZT10\n COLOR FINISH\n"
    " PRIORITY 2\nEND\n\n"
    "ATTRIB\n NAME FINISH\n TYPE COLORE\n VALUES 084 004\n DEFAULT 084\nEND\n\n"
    "ATTRIB\n NAME LAMP\n TYPE SORGENTE\n VALUES LED830 LED840\n DEFAULT LED840\nEND\n\n"
    "ATTRIB\n NAME LENGTH\n DESCR_ING Length\n TYPE MISURA 500 2000\n DEFAULT 1200\n VALUES 0\nEND\n";

TEST(SummaryTool, CodeListAndSummaryOfTheLoadedDescriptor) {
  test::TempFolder folder;
  std::ofstream(folder.path() / "ZT.lds", std::ios::binary) << kDescriptor;
  ASSERT_TRUE(WriteCatalogueTextFile(folder.path() / "CORPI", TCatalogueTextKind::Bodies,
                                     {FormatBodyLine("ZT10", {"Corpo zeta", "Zeta body", "Zeta-Koerper", "", ""})}));
  ASSERT_TRUE(WriteCatalogueTextFile(folder.path() / "LAMPADE", TCatalogueTextKind::Lamps,
                                     {FormatLampLine("LED840", {"LED 4000 K neutro", "LED 4000 K neutral", "", "", ""})}));

  const TRun run = RunProgram(folder, "zo-configure", "--lang 1 --descriptors '" + folder.path().string() + "'",
                              "load ZT\ncodelist\nsummary\n");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  // No text table: the title is empty and the source word too. The finish
  // 084 gives the body its colour suffix.
  EXPECT_EQ(run.Out,
            "loaded ZT\n"
            "\nZeta test.\nZT10.84 - Zeta body\nLED840 -  LED 4000 K neutral\nlines 4\n"
            "\nZeta test.\nZT10.84 - Zeta body\nLED840 -  LED 4000 K neutral\nLength: 1200\nlines 5\n");
}

}  // namespace
}  // namespace zo
