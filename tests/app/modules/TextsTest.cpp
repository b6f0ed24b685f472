// Texts and descriptions by number and key over the tables the global data
// module opens, with their fall-backs; the clean-up of HTML descriptions;
// prompts and the checked allocation.

#include "WorkspaceFixture.h"
#include "app/data/R8Table.h"

namespace zo {
namespace {

// Checks how texts and descriptions are looked up when rows, columns or whole tables are missing.
// SetUp writes its rows into the network database and then starts the data modules, so every test
// begins with open tables. The tests choose a language through AppSettings().Lingua, which counts
// from 0, or through an argument, which counts from 1. They reach the failing cases by closing
// tables through the chain, and read prompts back from userInterface_ as caption, bar and text.
// The last two suites test plain string functions and need no workspace.
class TextsTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    MakeWorkspace();
    // Each row serves one fall-back: 900002 has empty, NULL and filled columns, IMAG K2 is
    // described in language 1 only, and LDES K1 has user descriptions in languages 3 and 1 but not
    // in 2.
    Sql(NetworkFile(),
        {"INSERT INTO A2_TRAD VALUES (900001, 'uno', 'one', 'eins', 'un', 'uno es')",
         "INSERT INTO A2_TRAD VALUES (900002, '', NULL, 'zwei', '', '')",
         "INSERT INTO A2_TRAU VALUES (900001, 'utente', 'user', 'Benutzer', 'utilisateur', 'usuario')",
         "INSERT INTO A2_TABE VALUES (71, 'IMAG', 'K1'), (72, 'IMAG', 'K2'), (73, 'LDES', 'K1')",
         "INSERT INTO A2_DESN VALUES (1, 71, 'Lampada', 'seconda'), (2, 71, 'Lamp', 'second'),"
         " (1, 72, 'Solo italiano', 'due')",
         "INSERT INTO A2_DESU VALUES (3, 73, 'Texte'), (1, 73, 'Testo')"});
    // A fatal failure here keeps the test body from running on tables that were never opened.
    ASSERT_EQ(Start(), TStartupResult::Ready);
  }
};

TEST_F(TextsTest, ATextComesInTheLanguageOfTheSettingsOrShowsItsNumber) {
  const std::vector<std::string> expected = {"uno", "one", "eins", "un", "uno es"};
  for (int index = 0; index < 5; ++index) {
    AppSettings().Lingua = index;
    EXPECT_EQ(TextById(900001), expected[index]);
    // The argument is one above the setting: index 2 reads "eins" both as Lingua 2 and as language
    // 3.
    EXPECT_EQ(TextByIdInLanguage(index + 1, 900001), expected[index]);
  }
  AppSettings().Lingua = 2;
  EXPECT_EQ(UserTextById(900001), "Benutzer");
  EXPECT_EQ(UserTextByIdInLanguage(5, 900001), "usuario");
  EXPECT_EQ(TextById(900002), "zwei");
  // In this language 900002 holds NULL. It reads as "", while "x" and the number are kept for ids
  // that have no row.
  AppSettings().Lingua = 1;
  EXPECT_EQ(TextById(900002), "");  // an empty text is a text
  EXPECT_EQ(TextById(900099), "x900099");
  EXPECT_EQ(UserTextById(900099), "x900099");
  EXPECT_EQ(TextByIdInLanguage(3, 900099), "x900099");
}

// No column for the language and no open table both read as no text, for
// all four lookups alike.
TEST_F(TextsTest, AMissingLanguageColumnOrTableGivesTheEmptyText) {
  // 0 and 6 lie just outside the five languages, 1 to 5.
  for (int language : {0, 6, -3}) {
    EXPECT_EQ(TextByIdInLanguage(language, 900001), "") << language;
    EXPECT_EQ(UserTextByIdInLanguage(language, 900001), "") << language;
  }
  // Lingua 5 stands for language 6, which has no column either.
  AppSettings().Lingua = 5;
  EXPECT_EQ(TextById(900001), "");
  EXPECT_EQ(UserTextById(900001), "");

  AppSettings().Lingua = 1;
  Chain().Global().tbTrad->Close();
  Chain().Global().tbTrau->Close();
  EXPECT_EQ(TextById(900001), "");
  // The closed table decides before the missing row does: 900099 gives "" here, not "x900099".
  EXPECT_EQ(TextByIdInLanguage(2, 900099), "");
  EXPECT_EQ(UserTextById(900001), "");
  TextTables().Trad = nullptr;
  EXPECT_EQ(TextById(900001), "");
}

TEST_F(TextsTest, DescriptionsFallBackToLanguageOne) {
  struct Case {
    int language;
    const char* type;
    const char* key;
    const char* description;
    const char* description2;
  };
  // Language 4 has no row for K1 and language 2 none for K2, so both take the row of language 1.
  // Type and key match in either case of letters; an unknown key or type gives two empty texts.
  for (const Case& c : {Case{2, "IMAG", "K1", "Lamp", "second"}, Case{1, "IMAG", "K1", "Lampada", "seconda"},
                        Case{4, "IMAG", "K1", "Lampada", "seconda"}, Case{2, "IMAG", "K2", "Solo italiano", "due"},
                        Case{2, "imag", "k2", "Solo italiano", "due"}, Case{2, "IMAG", "K9", "", ""},
                        Case{2, "DRAW", "K1", "", ""}}) {
    // Starting from "old" shows that both outputs are overwritten even when nothing is found.
    std::string description = "old", description2 = "old";
    // Finding no description still returns true; false is left for a table that is not open, as at
    // the end of this test.
    EXPECT_TRUE(DescriptionByKey(c.language, c.type, c.key, description, description2));
    EXPECT_EQ(description, c.description) << c.language << c.type << c.key;
    EXPECT_EQ(description2, c.description2) << c.language << c.type << c.key;
  }
  std::string user = "old";
  UserDescriptionByKey(3, "LDES", "K1", user);
  EXPECT_EQ(user, "Texte");
  UserDescriptionByKey(2, "LDES", "K1", user);
  EXPECT_EQ(user, "Testo");
  UserDescriptionByKey(2, "LDES", "K7", user);
  EXPECT_EQ(user, "");

  Chain().Global().A2Desn->Close();
  std::string description = "old", description2 = "old";
  EXPECT_FALSE(DescriptionByKey(1, "IMAG", "K1", description, description2));
  EXPECT_EQ(description + description2, "");
}

TEST_F(TextsTest, PromptsCarryTheirCaptionAndAFailedAllocationIsAFailure) {
  AppSettings().Lingua = 0;
  Sql(NetworkFile(), {"UPDATE A2_TRAD SET Testi0 = 'Nessuna memoria' WHERE Id = 711"});
  ShowPrompt("ciao");
  ASSERT_EQ(userInterface_.prompts.size(), 1u);
  EXPECT_EQ(userInterface_.prompts[0], TextById(508) + "|ciao");

  userInterface_.prompts.clear();
  std::unique_ptr<std::byte[]> block;
  // A request for 0 bytes counts as failed: text 711 is prompted three times, then 621 once, and
  // the block stays null.
  EXPECT_FALSE(GetMemChecked(block, 0));
  EXPECT_EQ(block, nullptr);
  const std::string caption = TextById(508) + "|";
  EXPECT_EQ(userInterface_.prompts, (std::vector<std::string>{caption + TextById(711), caption + TextById(711),
                                                              caption + TextById(711), caption + TextById(621)}));
  userInterface_.prompts.clear();
  EXPECT_TRUE(GetMemChecked(block, 64));
  EXPECT_NE(block, nullptr);
  EXPECT_TRUE(userInterface_.prompts.empty());
  FreeMemChecked(block);
  EXPECT_EQ(block, nullptr);
}

// Status texts without a main form fall back to the prompt.
TEST_F(TextsTest, AStatusTextWithoutAStatusBarBecomesAPrompt) {
  ShowStatusOrPrompt("status");
  ASSERT_EQ(userInterface_.prompts.size(), 1u);
  EXPECT_EQ(userInterface_.prompts[0], TextById(508) + "|status");
}

TEST(StripHtmlMarkup, PlainAndXmlForms) {
  struct Case {
    const char* html;
    const char* plain;
    const char* xml;
  };
  // Plain text gets a blank on each side of an ampersand, so one that already had blanks ends up
  // with two. Markup that is not removed, such as <B>, stays as it is in plain text and is escaped
  // for XML.
  for (const Case& c : {
           Case{"<P>Lamp&amp;body</P>", "Lamp & body", "Lamp&amp;body"},
           Case{"a&b", "a & b", "a&amp;b"},
           Case{"<P>Lamp &amp; body</P>", "Lamp  &  body", "Lamp &amp; body"},
           Case{"<B>x</B>", "<B>x</B>", "&lt;B&gt;x&lt;/B&gt;"},
           Case{"a|b", "", ""},
           Case{"<p><strong>x</strong></p>", "", ""},
           Case{"<ul><li>one</li></ul>", "one", "one"},
           Case{"QLX <<Empty>>Body<br>line", "Body line", "Body line"},
           Case{"say \"hi\" it's", "say \"hi\" it's", "say &quot;hi&quot; it&apos;s"},
           Case{"&lt;x&gt; &quot;q&quot;", "<x> \"q\"", "&lt;x&gt; &quot;q&quot;"},
           Case{"a&nbsp;b", "a b", "a b"},
           Case{"<P align=center>  centred  </p>", "centred", "centred"},
       }) {
    // The function edits its argument in place, so each form needs its own copy of the source.
    std::string plain = c.html, xml = c.html;
    StripHtmlMarkup(false, plain);
    StripHtmlMarkup(true, xml);
    EXPECT_EQ(plain, c.plain) << c.html;
    EXPECT_EQ(xml, c.xml) << c.html;
  }
}

TEST(FlagTexts, OnlyOneIsTrue) {
  EXPECT_EQ(BoolToFlagStr(true), "1");
  EXPECT_EQ(BoolToFlagStr(false), "0");
  // Only the exact text "1" is true; a blank, a sign or a leading zero makes it false.
  for (const char* text : {"0", "", " 1", "1 ", "true", "-1", "01"}) EXPECT_FALSE(FlagStrToBool(text)) << text;
  EXPECT_TRUE(FlagStrToBool("1"));
}

}  // namespace
}  // namespace zo
