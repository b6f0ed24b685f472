/*
 * Writes small TABLES sections to a temporary file, or takes a committed fixture, reads them
 * through leggi_tabelle and checks the resulting tables, the lookups by name and the log. The
 * order of calls matters: the reader is opened and reset, groups are skipped up to the TABLES
 * value, and leggi_tabelle carries on from there. Each group takes two lines of the file, so the
 * line numbers expected in log messages can be worked out from the group lists.
 */
#include "drawing/DxfTableReader.h"

#include <gtest/gtest.h>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"

namespace zo {
namespace {

using test::DxfText;
using test::TGroups;

class DxfTableReaderTest : public ::testing::Test {
 protected:
  // Opens the file and reads its TABLES section.
  bool ReadTables(const std::filesystem::path& path) {
    // An ASSERT would not compile here, as it returns void from a function that returns bool, so a
    // failed open is recorded and reading goes on.
    EXPECT_TRUE(reader.Open(path));
    reader.Reset();
    std::string value;
    while (!reader.DxfEof() && value != "TABLES") reader.leggi_gruppo(value);
    return leggi_tabelle(reader, tables);
  }
  bool ReadTables(const TGroups& groups) {
    return ReadTables(test::WriteTextFile(folder.path() / "t.dxf", DxfText(groups)));
  }

  test::TempFolder folder;
  test::LogCapture log;
  TDxfGroupReader reader;
  TDxfTables tables;
};

TEST_F(DxfTableReaderTest, ReadsLineTypesAndLayersOfAFixture) {
  ASSERT_TRUE(ReadTables(test::FixturePath("entities.dxf")));
  EXPECT_EQ(reader.DxfGroupValue, "ENDSEC");
  ASSERT_EQ(tables.DxfLineTypeCount(), 4);
  const struct {
    const char* name;
    std::int32_t pattern;
  } lineTypes[] = {{"CONTINUOUS", 1}, {"DASHED", 2}, {"DASHDOT", 3}, {"SIX", 1}, {"UNKNOWN", 1}};
  for (const auto& c : lineTypes) EXPECT_EQ(tables.DxfLineTypeByName(c.name), c.pattern) << c.name;

  ASSERT_EQ(tables.DxfLayerCount(), 5);
  // The lookup of "walls" shows that names match by case: it gets index -1 and the fallbacks 7, 1
  // and not frozen, not the values of WALLS. A negative colour, as on OFF, comes back with its
  // sign.
  const struct {
    const char* name;
    std::int32_t colour, lineType, index;
    bool frozen;
  } layers[] = {{"0", 0, 1, 0, false},       {"WALLS", 3, 2, 1, false}, {"FROZEN", 5, 1, 2, true},
                {"OFF", -4, 3, 3, false},    {"F5", 2, 1, 4, true},     {"walls", 7, 1, -1, false}};
  for (const auto& c : layers) {
    EXPECT_EQ(tables.DxfLayerColour(c.name), c.colour) << c.name;
    EXPECT_EQ(tables.DxfLayerLineType(c.name), c.lineType) << c.name;
    EXPECT_EQ(tables.DxfLayerIndex(c.name), c.index) << c.name;
    EXPECT_EQ(tables.DxfLayerFrozen(c.name), c.frozen) << c.name;
  }
  EXPECT_EQ(tables.DxfLayers()[0].Colour, 7);  // the table holds the colour as read
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DxfTableReaderTest, EntriesWithoutNamesOrWithBadNumbersAreReported) {
  ASSERT_TRUE(ReadTables({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"},
                          {0, "LTYPE"}, {73, "2"}, {0, "LTYPE"}, {2, "X"}, {99, "odd"},
                          {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {62, "3x"}, {70, "abc"},
                          {0, "ENDTAB"}, {0, "ENDSEC"}}));
  // The entry without a name is reported yet still takes a place in the table, so X is the second.
  EXPECT_EQ(tables.DxfLineTypeCount(), 2);
  EXPECT_EQ(tables.DxfLineTypes()[0].Name, "");
  EXPECT_EQ(tables.DxfLayers()[0].Colour, 3);  // stored as converted
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "DXF: Errore lettura \"Tipo di linea senza nome\" *** Codice -1::-1 *** Riga n: 14",
                             "DXF: Errore lettura \"odd\" *** Codice -1::99 *** Riga n: 18",
                             "DXF: Errore lettura \"PIANO\" *** Codice 0::62 *** Riga n: 28",
                             "DXF: Errore lettura \"PIANO\" *** Codice 0::70 *** Riga n: 30",
                             "DXF: Errore lettura \"Piano senza nome\" *** Codice -1::-1 *** Riga n: 32"}));
}

TEST_F(DxfTableReaderTest, NewEntriesStartFromTheirDefaults) {
  ASSERT_TRUE(ReadTables({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"},
                          {62, "4"}, {6, "MISSING"}, {70, "1"}, {0, "LAYER"}, {2, "B"}, {0, "ENDTAB"},
                          {0, "ENDSEC"}}));
  ASSERT_EQ(tables.DxfLayerCount(), 2);
  const TDxfLayer& b = tables.DxfLayers()[1];
  EXPECT_EQ(b.Colour, 7);
  EXPECT_EQ(b.LineType, 1);
  EXPECT_FALSE(b.Frozen);
}

TEST_F(DxfTableReaderTest, ALineTypeEntryNotOpenedByLtypeIsReportedUnderItsValue) {
  ASSERT_TRUE(ReadTables({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LINETYPE"}, {2, "A"},
                          {0, "ENDTAB"}, {0, "ENDSEC"}}));
  EXPECT_EQ(log.LinesWith("LINETYPE"), (std::vector<std::string>{
                                           "DXF: Errore lettura \"LINETYPE\" *** Codice -1::0 *** Riga n: 10"}));
}

TEST_F(DxfTableReaderTest, LongNamesAreCutAndNeverMatchInFull) {
  const std::string name(35, 'N');
  ASSERT_TRUE(ReadTables({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, name},
                          {0, "ENDTAB"}, {0, "ENDSEC"}}));
  EXPECT_EQ(tables.DxfLayers()[0].Name, name.substr(0, 30));
  // The lookup does not cut its argument: 35 letters never equal the 30 stored.
  EXPECT_EQ(tables.DxfLayerIndex(name), -1);
  EXPECT_EQ(tables.DxfLayerIndex(name.substr(0, 30)), 0);
}

TEST_F(DxfTableReaderTest, MoreLayersThanTheTableHoldsFailCleanly) {
  TGroups groups{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
  // L0 to L301 is one layer more than the 301 places, so the last one alone makes the read fail
  // while the count stays at the limit.
  for (int i = 0; i < 302; ++i) {
    groups.push_back({0, "LAYER"});
    groups.push_back({2, "L" + std::to_string(i)});
  }
  groups.insert(groups.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}});
  EXPECT_FALSE(ReadTables(groups));
  EXPECT_EQ(tables.DxfLayerCount(), 301);
  EXPECT_EQ(log.LinesWith("eccessivo"),
            (std::vector<std::string>{"  Numero di piani del file DXF eccessivo Max = 301"}));
}

TEST_F(DxfTableReaderTest, MoreLineTypesThanTheTableHoldsFailCleanly) {
  TGroups groups{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}};
  for (int i = 0; i < 150; ++i) groups.insert(groups.end(), {{0, "LTYPE"}, {2, "T" + std::to_string(i)}});
  groups.insert(groups.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}});
  EXPECT_FALSE(ReadTables(groups));
  EXPECT_EQ(tables.DxfLineTypeCount(), 101);
  // There are 49 entries past the limit, but the message is expected once.
  EXPECT_EQ(log.LinesWith("eccessivo"),
            (std::vector<std::string>{"  Numero di tipi di linea del file DXF eccessivo Max = 101"}));
}

TEST_F(DxfTableReaderTest, UnknownTablesAreSkippedAndATruncatedSectionEnds) {
  // The text stops after layer A with neither ENDTAB nor ENDSEC; the read still succeeds and keeps
  // A.
  ASSERT_TRUE(ReadTables({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {0, "APPID"}, {2, "ACAD"},
                          {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}}));
  EXPECT_EQ(tables.DxfLayerCount(), 1);
  EXPECT_TRUE(reader.DxfEof());
}

}  // namespace
}  // namespace zo
