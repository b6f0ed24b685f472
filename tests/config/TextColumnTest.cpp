// Texts by number in a chosen language from a SQLite standard texts table.

#include "config/TextColumn.h"

#include "app/data/DataFixture.h"
#include "app/modules/Texts.h"

namespace zo::test {
namespace {

class TextColumn : public DataFixture {
 protected:
  TextColumn() {
    // No columns for French and Spanish.
    Admin("CREATE TABLE TEXTS (Id INTEGER PRIMARY KEY, Testi0 VARCHAR(200), Testi1 VARCHAR(200),"
          " Testi2 VARCHAR(200), Testi5 VARCHAR(200))");
    // Three ways of having no text: row 1 has an empty string in Testi5, row 2 has NULL between
    // filled columns, and row 3 exists but has only NULLs.
    Admin("INSERT INTO TEXTS VALUES (1, 'uno', 'one', 'eins', ''), (2, NULL, 'two', NULL, 'six'),"
          " (3, NULL, NULL, NULL, NULL)");
    // TEXTS is registered with Id as its key before the tables are cached and the catalogue is
    // reloaded, so that Open can then ask for it by name.
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('TEXTS', 'Id', 0, 'toco_memory')");
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    ReloadCatalog();
    TextTables().Trad = Open("ZUZEZOV", "TEXTS");
  }
  // TextTables() outlives the fixture, so the pointer is cleared here; otherwise a later test
  // could reach a table of a finished one.
  ~TextColumn() override { TextTables().Trad = nullptr; }

  static std::string Text(std::int32_t number, std::int32_t language) {
    // Starting from a non-empty text shows that GetTextColumn clears its output when it finds
    // nothing: a call that left it alone would return "stale".
    std::string text = "stale";
    GetTextColumn(number, language, text);
    return text;
  }
};

TEST_F(TextColumn, TheTextOfTheLanguageOrNone) {
  ASSERT_NE(TextTables().Trad, nullptr);
  struct TCase {
    std::int32_t Number;
    std::int32_t Language;
    const char* Text;
  };
  // Languages count from 1 while the columns count from 0, so language 3 reads Testi2 and language
  // 6 reads Testi5.
  const TCase cases[] = {
      {1, 1, "uno"}, {1, 2, "one"}, {1, 3, "eins"},
      {1, 6, "one"},  // an empty sixth language falls back to English
      {2, 6, "six"}, {1, 4, ""},    // no column for French
      {3, 1, ""},                   // a row without texts
      {99, 1, ""},   {0, 1, ""},   {-1, 1, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(Text(c.Number, c.Language), c.Text) << c.Number << "/" << c.Language;
  std::string text;
  // No such number, no such row, and a row whose text is NULL all end in the default.
  for (const std::int32_t number : {0, 99, 3}) {
    GetTextByIdOrDefault("default", number, 1, text);
    EXPECT_EQ(text, "default") << number;
  }
  GetTextByIdOrDefault("default", 1, 2, text);
  EXPECT_EQ(text, "one");

  // A closed table and a null pointer both give an empty text for a number that gave "uno" before.
  TextTables().Trad->Close();
  EXPECT_EQ(Text(1, 1), "");
  TextTables().Trad = nullptr;
  EXPECT_EQ(Text(1, 1), "");
}

}  // namespace
}  // namespace zo::test
