#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "DemoEngineFixture.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/CompositionScan.h"
#include "config/LdsInserts.h"
#include "ui/model/ArticleColours.h"
#include "ui/model/CodeListCsv.h"
#include "FileBytes.h"

namespace zo {
namespace {

Lds_partlist_item Item(const char* code, const char* colour, const char* lamp, double qty) {
  Lds_partlist_item item;
  item.Code = code;
  item.Color = colour;
  item.Lamp = lamp;
  item.Qty = qty;
  return item;
}

// The demo catalogue's colours of articles: the 1.5 m suspension kit is
// offered in 084 (004 withdrawn), the 3 m kit in 004 and 084 (029
// withdrawn), the wall bracket of the 50 profile in 004, 015 and 084; optics
// and LED boards in none.
class CodeListDemoTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    catalogue_.Colours = Open("Colori.DB");
    catalogue_.Bodies = Open("CORPI.DB");
    ASSERT_TRUE(catalogue_.Colours && catalogue_.Bodies);
  }
  void TearDown() override {
    for (auto& table : tables_) Cmdb_CloseTable(table);
    DemoEngineFixture::TearDown();
  }

  TR8Table* Open(const char* name) {
    std::unique_ptr<TR8Table> table;
    if (!Cmdb_OpenTable(*headless_.Layer(), table, "ZUZEZOV", name, false, "")) return nullptr;
    tables_.push_back(std::move(table));
    return tables_.back().get();
  }

  std::vector<std::string> Colours(std::string_view code, bool excludeWithdrawn, std::int32_t language = 2) {
    return ReadArticleColours(*headless_.Layer(), catalogue_, code, excludeWithdrawn, language);
  }

  // The rows as the dialog first shows them, for the current configuration.
  std::vector<TCodeListRow> Rows() {
    TConfigEngine& engine = Engine();
    // What the last view rebuild leaves for the part list: insert activity and the composition.
    for (int i = 1; i < engine.Tables().Counts.NextInsert && i <= kLdsMaxInserts; ++i) IsInsertActive(engine, i);
    ScanCompositionAttributes(engine);
    TPartList parts;
    BuildPartList(engine, parts, false);
    return FillCodeListRows(
        parts, [this](std::string_view code) { return Colours(code, true); }, catalogue_, 2);
  }

  TCatalogueTables catalogue_;
  std::vector<std::unique_ptr<TR8Table>> tables_;
};

TEST_F(CodeListDemoTest, TheFileOfEachDemoConfiguration) {
  struct TCase {
    std::vector<std::pair<const char*, const char*>> values;
    const char* csv;
  };
  const TCase cases[] = {
      // Suspended: the kit's only colour on offer fills in; optic and board have none.
      {{},
       "\"ZKS1500\";\"084\";2\r\n\"ZL50840112\";\"\";1\r\n\"ZO50O112\";\"\";1\r\n\"ZP50112\";\"084\";1\r\n"
       "\"ZT50S\";\"084\";2\r\n"},
      // The 3 m kit is offered in two colours: left for the user to pick.
      {{{"SOSPENSIONE", "KS3000"}, {"FINITURA", "029"}, {"LUNGHEZZA", "1960"}},
       "\"ZKS3000\";\"\";2\r\n\"ZL50840056\";\"\";1\r\n\"ZL50840140\";\"\";1\r\n\"ZO50O056\";\"\";1\r\n"
       "\"ZO50O140\";\"\";1\r\n\"ZP50056\";\"029\";1\r\n\"ZP50140\";\"029\";1\r\n\"ZT50S\";\"029\";2\r\n"},
      // The bracket takes the finish from the part list whatever the catalogue offers.
      {{{"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"}, {"FINITURA", "004"}},
       "\"ZB50\";\"004\";2\r\n\"ZL50840112\";\"\";1\r\n\"ZO50W112\";\"\";1\r\n\"ZP50112\";\"004\";1\r\n"
       "\"ZT50S\";\"004\";2\r\n"},
  };
  for (const TCase& c : cases) {
    if (&c != cases) LoadZo();
    for (const auto& [attribute, value] : c.values) Set(attribute, value);
    const std::vector<TCodeListRow> rows = Rows();
    // Descriptions are shown, not written: the body's, in the language.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().Description.rfind("Zo 50 - Standard end caps", 0), 0u) << rows.back().Description;
    EXPECT_EQ(CodeListCsvText(rows), c.csv);
    const std::filesystem::path file = folder_.path() / "codes.csv";
    EXPECT_FALSE(WriteCodeListCsv(file, rows));
    EXPECT_EQ(test::ReadBytes(file), c.csv);
  }
}

TEST_F(CodeListDemoTest, TheColoursOfAnArticleInKeyOrder) {
  EXPECT_EQ(Colours("ZKS3000", false), (std::vector<std::string>{"004 - Matt black", "029 - Bronze",
                                                                  "084 - Matt white"}));
  EXPECT_EQ(Colours("ZKS3000", true), (std::vector<std::string>{"004 - Matt black", "084 - Matt white"}));
  EXPECT_EQ(Colours("zks1500", true, 3), (std::vector<std::string>{"084 - Mattweiß"}));
  EXPECT_EQ(Colours("ZB50", true, 1),
            (std::vector<std::string>{"004 - Nero opaco", "015 - Grigio alluminio", "084 - Bianco opaco"}));
  // Nothing for no code, an article without colours, and a code that tries to widen the query.
  for (const char* code : {"", "ZO50O112", "ZKS1500' OR '1'='1", "' OR ARTICOLO LIKE '%", "ZKS1500\"; DROP TABLE x"})
    EXPECT_TRUE(Colours(code, false).empty()) << code;
  EXPECT_EQ(Colours("ZKS1500", false).size(), 2u);  // the table is still there
}

TEST(CodeListCsv, LinesQuantitiesAndQuotes) {
  // Lamp lines have no code and stay out; quantities round half away from zero.
  const TPartList parts = {Item("A1", "", "", 2.4), Item("", "", "T5", 4.0), Item("B2", "012", "", 2.6),
                           Item("C3", "", "", 2.5)};
  int lookups = 0;
  const std::vector<TCodeListRow> rows = FillCodeListRows(
      parts,
      [&lookups](std::string_view code) {
        ++lookups;
        return code == "A1" ? std::vector<std::string>{"015 - Grey"} : std::vector<std::string>{"1 - x", "2 - y"};
      },
      TCatalogueTables{}, 2);
  EXPECT_EQ(lookups, 2);  // only for the codes without a colour
  EXPECT_EQ(CodeListCsvText(rows), "\"A1\";\"015\";2\r\n\"B2\";\"012\";3\r\n\"C3\";\"\";3\r\n");

  EXPECT_TRUE(FillCodeListRows({Item("", "", "T5", 1)}, nullptr, TCatalogueTables{}, 2).empty());
  EXPECT_EQ(CodeListCsvText({}), "");

  // A quote inside a field is doubled; text leaves in the ANSI code page.
  EXPECT_EQ(CodeListCsvText({{"AB\"C", "0\"1", "", 0.4}, {"R\xC3\xBC" "ck", "\xE2\x82\xAC", "", 1.5}}),
            "\"AB\"\"C\";\"0\"\"1\";0\r\n\"R\xFC" "ck\";\"\x80\";2\r\n");
  EXPECT_EQ(ColourOfEntry("084 - Matt white"), "084");
  EXPECT_EQ(ColourOfEntry("\xC3\xA0" "12 - x"), "\xC3\xA0" "12");
  EXPECT_EQ(ColourOfEntry("7"), "7");
}

TEST(CodeListCsv, TheFileIsReplacedOrTheFailureGivenBack) {
  test::TempFolder folder;
  const std::filesystem::path file = folder.path() / "list.csv";
  std::ofstream(file) << "an older, longer list of codes\r\n";
  EXPECT_FALSE(WriteCodeListCsv(file, {{"A", "084", "", 1}}));
  EXPECT_EQ(test::ReadBytes(file), "\"A\";\"084\";1\r\n");

  EXPECT_EQ(WriteCodeListCsv(folder.path() / "missing" / "list.csv", {{"A", "084", "", 1}}),
            std::errc::no_such_file_or_directory);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

}  // namespace
}  // namespace zo
