/*
 * Checks how descriptions of bodies, lamps and colours are found by code and language, first
 * straight from the tables and then through the attributes of a descriptor. The single-language
 * lookups of bodies and lamps also use the user's own tables, while the six-language ones read the
 * catalogue alone. The attribute functions choose the lookup by the attribute's kind and differ
 * when nothing is found: the single one gives empty text, the six-language one the attribute's
 * captions. The rows come from CatalogueFixture and must be written before Bind opens the tables.
 */
#include "config/CatalogueDescriptions.h"

#include "CatalogueFixture.h"
#include "config/LdsLookups.h"

namespace zo::test {
namespace {

class CatalogueDescriptions : public CatalogueFixture {
 protected:
  CatalogueDescriptions() {
    CatalogueRows();
    // Standard text 900, which the tests below give to a body attribute as its caption through
    // TDescription.
    Text(900, {"Corpo", "Body&frame", "Koerper", "Corps", "Cuerpo"});
    Bind();
  }
  // These are the description tables; engine.Tables() is the descriptor with its attributes.
  const TCatalogueTables& Tables() const { return engine.Catalogue; }
};

TEST_F(CatalogueDescriptions, BodiesFromTheUserTableFirstThenTheCatalogueWithTheirData) {
  struct Case {
    const char* code;
    std::int32_t language;
    const char* full;
    const char* plain;
  };
  // The stored data of ZB01 break the line with CR and LF, and each becomes a blank, hence the two
  // blanks in "IP40  24 W". Language 6 is the American column, 7 the Russian one, and 8 has no
  // column, so not even the data come back. ZU01 has just a German text, yet answers for French; a
  // user's text also comes without the catalogue's data.
  const Case cases[] = {
      // the data come on one line after " - "
      {"ZB01", 1, "Corpo bianco - IP40  24 W", "Corpo bianco"},
      {"ZB01", 6, "White housing - IP40  24 W", "White housing"},
      {"ZB01", 7, "Belyi korpus - IP40  24 W", "Belyi korpus"},
      {"ZB01", 8, "", ""},
      // the user's own text, in any of the languages 1..6, line breaks as blanks
      {"ZB02", 1, "Mio modulo", "Mio modulo"},
      {"ZB02", 4, "Mio modulo", "Mio modulo"},
      {"ZU01", 4, "Eigenes Profil", "Eigenes Profil"},
      // no user text in Russian and no Russian text: the data alone
      {"ZB02", 7, " - IP65", ""},
      {"ZB03", 1, "Staffa", "Staffa"},
      {"ZB03", 3, "", ""},
      {"NOPE", 1, "", ""},
      {"", 1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetBodyDescription(Tables(), c.code, c.language), c.full) << c.code << " " << c.language;
    EXPECT_EQ(GetBodyDescriptionPlain(Tables(), c.code, c.language), c.plain) << c.code << " " << c.language;
  }
  // The catalogue alone, past the user's text.
  struct DataCase {
    std::int32_t language;
    const char* description;
  };
  // The first three texts already carry figures such as 24 W, 2400 lm or CRI 90 and come back
  // without the data added. The French text has none and gets " - IP65"; the empty Spanish one is
  // left with the data alone. The Data field is filled in each case.
  for (const DataCase& c : {DataCase{1, "Modulo 24 W 3000 K"}, DataCase{2, "Module 2400 lm 830"},
                            DataCase{3, "Modul mit CRI 90"}, DataCase{4, "Module  lineaire - IP65"},
                            DataCase{5, " - IP65"}}) {
    const std::optional<TBodyDescription> body = GetBodyDescriptionAndData(Tables(), "ZB02", c.language);
    ASSERT_TRUE(body) << c.language;
    EXPECT_EQ(body->Description, c.description) << c.language;
    EXPECT_EQ(body->Data, "IP65");
  }
  // ZU01 stands in the user's table alone, so this lookup finds no row.
  EXPECT_FALSE(GetBodyDescriptionAndData(Tables(), "ZU01", 1));
  TSixTexts six;
  std::string data;
  ASSERT_TRUE(GetBodyDescriptions(Tables(), "ZB01", six, data));
  // The sixth text is the Russian one, language 7; the American "White housing" has no place among
  // the six.
  EXPECT_EQ(six, (TSixTexts{"Corpo bianco - IP40  24 W", "White body - IP40  24 W", "Weisses Gehaeuse - IP40  24 W",
                            "Corps blanc - IP40  24 W", "Cuerpo blanco - IP40  24 W", "Belyi korpus - IP40  24 W"}));
  EXPECT_EQ(data, "IP40  24 W");
  EXPECT_FALSE(GetBodyDescriptions(Tables(), "ZU01", six, data));
}

TEST_F(CatalogueDescriptions, LampsAndColours) {
  EXPECT_EQ(GetLampDescription(Tables(), "LED830", 2), "Warm LED");
  // The lamp table has no American column, so language 6 reads the English one. Russian is NULL
  // for this lamp and gives empty text, without falling back.
  EXPECT_EQ(GetLampDescription(Tables(), "LED830", 6), "Warm LED");
  EXPECT_EQ(GetLampDescription(Tables(), "LED830", 7), "");
  EXPECT_EQ(GetLampDescription(Tables(), "MYLAMP", 1), "Ma lampe");  // user's, first filled column
  EXPECT_EQ(GetUserLampDescription(Tables(), "LED830", 1), "");

  TSixTexts six;
  ASSERT_TRUE(GetLampDescriptions(Tables(), "LED830", six));
  // The empty, NULL and blank columns of LED830 are filled with the Italian text.
  EXPECT_EQ(six, (TSixTexts{"LED 3000 K", "Warm LED", "LED 3000 K", "LED 3000 K", "LED 3000 K", "LED 3000 K"}));
  ASSERT_TRUE(GetLampDescriptions(Tables(), "LEDEN", six));
  // With no Italian text the English one fills the gaps, trimmed, while the English place itself
  // keeps its blanks as stored.
  EXPECT_EQ(six, (TSixTexts{"English only", "  English only ", "English only", "English only", "English only",
                            "English only"}));
  EXPECT_FALSE(GetLampDescriptions(Tables(), "MYLAMP", six));  // the six-language lookup reads the catalogue only

  // A three-character code is the two-character colour with a prefix.
  EXPECT_EQ(GetColourDescription(Tables(), "B01", 1), "Bianco");
  EXPECT_EQ(GetColourDescription(Tables(), "01", 6), "White");
  EXPECT_EQ(GetColourDescription(Tables(), "01", 7), "Belyi");
  // ZZ01 is a colour code of its own and is found whole. A four-character code is not shortened,
  // so 0001 below finds nothing although 01 exists.
  EXPECT_EQ(GetColourDescription(Tables(), "ZZ01", 2), "Four");
  EXPECT_EQ(GetColourDescription(Tables(), "001", 8), "");
  EXPECT_EQ(GetColourDescription(Tables(), "0001", 1), "");
  ASSERT_TRUE(GetColourDescriptions(Tables(), "X01", six));
  EXPECT_EQ(six, (TSixTexts{"Bianco", "White", "Weiss", "Blanc", "Blanco", "Belyi"}));
  EXPECT_FALSE(GetColourDescriptions(Tables(), "", six));
}

TEST_F(CatalogueDescriptions, ClosedOrMissingTablesGiveNothing) {
  // A closed table and a null pointer both count as having no rows. ZB02 therefore falls back from
  // the user's "Mio modulo" to the catalogue text.
  engine.Catalogue.UserBodies->Close();
  engine.Catalogue.Lamps = nullptr;
  EXPECT_EQ(GetBodyDescription(Tables(), "ZB02", 1), "Modulo 24 W 3000 K");
  EXPECT_EQ(GetLampDescription(Tables(), "LED830", 1), "");
  TSixTexts six;
  EXPECT_FALSE(GetLampDescriptions(Tables(), "LED830", six));
}

TEST_F(CatalogueDescriptions, ByAttributeKind) {
  const int body = build.Attrib("CORPO", {"ZB01", "ZX99", "NONE"}, kAttribListino);
  engine.Tables().Attrib(body).TDescription = 900;
  const int lamp = build.Attrib("LAMP", {"LED830"}, kAttribSorgente);
  const int colour = build.Attrib("COL", {"B01"}, kAttribColore);
  const int structure = build.Attrib("STR", {"ZB03", "P1"}, kAttribStruttura);
  // Values are numbered from 1, so 2 is P1; ZB03 keeps no display text and has to be described
  // from the catalogue.
  ASSERT_TRUE(SetValueDisplayText(engine.Tables(), structure, 2, "Plafone <b>"));
  const int measure = build.Attrib("LUNG", {}, kAttribMisura);
  const int text = build.Attrib("TXT", {}, kAttribTesto);
  const int described = build.Attrib("TXTB", {}, kAttribTesto);
  // With Flags 8 a text attribute has its value looked up as a body code: ZB03 gives "Bracket"
  // here but stays "ZB03" for TXT. A value that is no such code comes back as typed.
  engine.Tables().Attrib(described).Flags = 8;
  engine.Tables().Attrib(described).Description = "Codice";
  const int group = build.Attrib("G", {}, kAttribGroupStart);

  // The setting counts languages from 0 and the lookups above from 1: English is 1 here and 2
  // there. The fixture's destructor restores the setting.
  AppSettings().Lingua = 1;  // English
  struct Case {
    int attrib;
    const char* value;
    const char* description;
  };
  // ZX99 has no row and gives empty text even though its attribute has a caption. The display text
  // "Plafone <b>" comes back unescaped, unlike in the six-language function. Attribute 99 does not
  // exist and gives empty text instead of failing.
  const Case cases[] = {
      {body, "ZB01", "White body - IP40  24 W"},
      {body, "ZX99", ""},
      {body, "NONE", ""},
      {lamp, "LED830", "Warm LED"},
      {colour, "B01", "White"},
      {structure, "P1", "Plafone <b>"},
      {structure, "ZB03", "Bracket"},
      {measure, "1200", "1200"},
      {text, "ZB03", "ZB03"},
      {described, "ZB03", "Bracket"},
      {described, "free text", "free text"},
      {group, "ZB01", ""},
      {99, "ZB01", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetAttribValueDescription(engine, c.attrib, c.value), c.description) << c.attrib << " " << c.value;
}

TEST_F(CatalogueDescriptions, SixLanguagesByAttributeWithTheCaptionsInPlaceOfMissingDescriptions) {
  const int body = build.Attrib("CORPO", {"ZB01"}, kAttribListino);
  engine.Tables().Attrib(body).TDescription = 900;
  const int structure = build.Attrib("STR", {"P1"}, kAttribStruttura);
  ASSERT_TRUE(SetValueDisplayText(engine.Tables(), structure, 1, "Plafone&co"));
  const int described = build.Attrib("TXTB", {}, kAttribTesto);
  engine.Tables().Attrib(described).Flags = 8;
  engine.Tables().Attrib(described).Description = "Codice <libero>";
  const int measure = build.Attrib("LUNG", {}, kAttribMisura);
  const int group = build.Attrib("G", {}, kAttribGroupStart);
  engine.Tables().Attrib(group).Description = "Accessori";

  // The texts table has five languages, so the sixth caption repeats the English one. Captions
  // come back escaped for XML.
  const TSixTexts bodyCaptions{"Corpo", "Body&amp;frame", "Koerper", "Corps", "Cuerpo", "Body&amp;frame"};
  struct Case {
    int attrib;
    const char* value;
    TSixTexts texts;
    const char* data;
  };
  // ZX99 has no description and takes the captions, but N_A is passed through as it is. For the
  // flagged text attribute the unknown value A&B is replaced by the attribute's escaped
  // description, where the single-language function would return the value itself.
  const Case cases[] = {
      {body, "ZB01",
       {"Corpo bianco - IP40  24 W", "White body - IP40  24 W", "Weisses Gehaeuse - IP40  24 W",
        "Corps blanc - IP40  24 W", "Cuerpo blanco - IP40  24 W", "Belyi korpus - IP40  24 W"},
       "IP40  24 W"},
      {body, "ZX99", bodyCaptions, ""},
      {body, "N_A", {"N_A", "N_A", "N_A", "N_A", "N_A", "N_A"}, ""},
      {structure, "P1", {"Plafone&amp;co", "Plafone&amp;co", "Plafone&amp;co", "Plafone&amp;co",
                         "Plafone&amp;co", "Plafone&amp;co"}, ""},
      {described, "A&B", {"Codice &lt;libero&gt;", "Codice &lt;libero&gt;", "Codice &lt;libero&gt;",
                          "Codice &lt;libero&gt;", "Codice &lt;libero&gt;", "Codice &lt;libero&gt;"}, ""},
      {measure, "1200", {"1200", "1200", "1200", "1200", "1200", "1200"}, ""},
      {group, "x", {"Accessori", "Accessori", "Accessori", "Accessori", "Accessori", "Accessori"}, ""},
  };
  for (const Case& c : cases) {
    const TAttribValueDescriptions got = GetAttribValueDescriptions(engine, c.attrib, c.value);
    EXPECT_EQ(got.Texts, c.texts) << c.attrib << " " << c.value;
    EXPECT_EQ(got.Data, c.data) << c.attrib << " " << c.value;
  }
  // Here the captions keep to the five languages of the table; the repeated English one belongs to
  // the six-language result.
  EXPECT_EQ(GetAttribCaptions(engine, body), (std::array<std::string, 5>{"Corpo", "Body&amp;frame", "Koerper",
                                                                          "Corps", "Cuerpo"}));
}

}  // namespace
}  // namespace zo::test
