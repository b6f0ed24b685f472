/*
 * Checks which file or address each help command hands to the shell opener, without opening
 * anything. The fixture's recording opener appends targets to a list, and the tests compare the
 * whole list, so an extra or repeated opening fails as surely as a missing one. Manuals are looked
 * up in folders built under a temporary folder; web addresses are built from made-up base
 * addresses or read from a small settings file. The language column runs through nearly all of it:
 * 1 to 5 choose a language, and other numbers are expected to give the English result.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "TempFolder.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/model/HelpCommands.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class HelpCommandsTest : public ::testing::Test {
 protected:
  // The returned opener holds a pointer to this fixture, so it must not be used after the test
  // ends. Several openers made in one test append to the same list.
  TShellOpener Recorder() {
    return [this](const std::string& target) { opened_.push_back(target); };
  }

  test::TempFolder folder_;
  // Grows with each opening and is not emptied by the commands, so a test clears it between cases
  // that expect a list of their own.
  std::vector<std::string> opened_;
};

TEST_F(HelpCommandsTest, TheManualOfTheLanguageInTheDemoWorkspace) {
  // The last argument replaces a value already in the environment. The setting is made before the
  // workspace is created and stays in the process after the test.
  setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
  const fs::path work = folder_.path() / "work";
  CreateDemoWorkspace(work, std::nullopt);
  const std::string programFolder = work.string() + "/";

  const std::pair<std::int32_t, const char*> cases[] = {{1, "it"}, {2, "en"}, {3, "de"}, {4, "fr"},
                                                        {5, "es"}, {0, "en"}, {6, "en"}, {-1, "en"}};
  for (const auto& [column, code] : cases) {
    // Without this the second case would compare two targets with one expected path.
    opened_.clear();
    OpenManual(Recorder(), programFolder, column);
    const fs::path expected = work / "help" / ("Manual_" + std::string(code) + ".htm");
    EXPECT_EQ(opened_, std::vector<std::string>{expected.string()}) << column;
  }
  // Every manual is a page of its own language; the English one has every chapter.
  for (const char* code : {"it", "en", "de", "fr", "es"}) {
    // A page that cannot be opened reads as an empty string, so a missing manual fails both
    // searches below.
    std::ifstream in(work / "help" / ("Manual_" + std::string(code) + ".htm"));
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos) << code;
    EXPECT_NE(page.find("</html>"), std::string::npos) << code;
  }
}

TEST_F(HelpCommandsTest, AManualIsFoundWhateverItsCaseAndAMissingOneOpensNothing) {
  fs::create_directories(folder_.path() / "a" / "Help");
  std::ofstream(folder_.path() / "a" / "Help" / "MANUAL_FR.HTM") << "<html></html>";
  fs::create_directories(folder_.path() / "b" / "help" / "Manual_de.htm");  // a folder is no manual

  OpenManual(Recorder(), (folder_.path() / "a").string() + "/", 4);
  // The expected path has the spelling found on disk, not the usual "help/Manual_fr.htm".
  EXPECT_EQ(opened_, std::vector<std::string>{(folder_.path() / "a" / "Help" / "MANUAL_FR.HTM").string()});
  opened_.clear();
  // Only the French manual exists in this folder, so these columns also show that a missing
  // language does not fall back to another one.
  for (const std::int32_t column : {1, 2, 3, 5}) OpenManual(Recorder(), (folder_.path() / "a").string() + "/", column);
  OpenManual(Recorder(), (folder_.path() / "b").string() + "/", 3);
  OpenManual(Recorder(), (folder_.path() / "nowhere").string() + "/", 4);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(HelpCommandsTest, TheWebPagesOfTheMaker) {
  TMakerWebAddresses addresses;
  addresses.Site = "https://site.test/";
  addresses.Services = "https://services.test/";
  addresses.WebConfigurator = "https://web.test/start/";

  // English and the unknown columns have no language part in the address: column 3 gives
  // "de/kontakte", while 2, 0 and 7 give plain "contacts".
  const std::pair<std::int32_t, const char*> contacts[] = {
      {1, "https://site.test/it/contatti"},   {2, "https://site.test/contacts"},
      {3, "https://site.test/de/kontakte"},   {4, "https://site.test/fr/contacts"},
      {5, "https://site.test/es/contactos"}, {0, "https://site.test/contacts"},
      {7, "https://site.test/contacts"}};
  for (const auto& [column, address] : contacts) EXPECT_EQ(ContactsAddress(addresses, column), address) << column;

  OpenFeedback(Recorder(), addresses);
  OpenContacts(Recorder(), addresses, 3);
  OpenWebConfigurator(Recorder(), addresses);
  EXPECT_EQ(opened_, (std::vector<std::string>{
                         "https://services.test/sites/newcatalogue/Lists/FeedBack%20Configuratore/AllItems.aspx",
                         "https://site.test/de/kontakte", "https://web.test/start/"}));
}

TEST_F(HelpCommandsTest, TheSiteAndTheProductPageFollowTheLanguageAndTheModel) {
  TMakerWebAddresses addresses;
  addresses.Site = "https://site.test/";
  // Unlike the contacts page, the English start page does carry its language part, "en/".
  const std::pair<std::int32_t, const char*> sites[] = {
      {1, "https://site.test/it/"}, {2, "https://site.test/en/"}, {3, "https://site.test/de/"},
      {4, "https://site.test/fr/"}, {5, "https://site.test/es/"}, {0, "https://site.test/en/"}};
  for (const auto& [column, address] : sites) EXPECT_EQ(MakerSiteAddress(addresses, column), address) << column;

  struct TCase {
    std::int32_t Column;
    const char* Model;
    const char* Address;
  };
  // The model picks the end of the address and the column its language part. "VA30" leads to the
  // zo-30 page; "ZO35", an empty model and the lower-case "zo90" all end at zo-60, so the match
  // depends on case and has a default.
  const TCase pages[] = {{1, "ZO90", "https://site.test/it/zo-90"}, {2, "VA30", "https://site.test/zo-30"},
                         {3, "ZO60", "https://site.test/de/zo-60"}, {4, "ZO35", "https://site.test/fr/zo-60"},
                         {5, "", "https://site.test/es/zo-60"},     {9, "zo90", "https://site.test/zo-60"}};
  for (const TCase& c : pages)
    EXPECT_EQ(ProductPageAddress(addresses, c.Column, c.Model), c.Address) << c.Column << " " << c.Model;
}

TEST_F(HelpCommandsTest, TheAddressesOfTheSettingsFile) {
  const fs::path ini = folder_.path() / "Qx_Conf.ini";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read. The site lacks its final slash and has a lower-case key, while the cache address already
  // ends in a slash and must not gain a second.
  std::ofstream(ini) << "[MakerWeb]\r\nsite=http://intranet.test/zo\r\nSheetCache=http://cache.test/cacheengine/\r\n";
  const TMakerWebAddresses read = ReadMakerWebAddresses(ini.string());
  EXPECT_EQ(read.Site, "http://intranet.test/zo/");
  EXPECT_EQ(read.SheetCache, "http://cache.test/cacheengine/");
  // Keys absent from the file keep the values of a default-constructed address set.
  EXPECT_EQ(read.Services, TMakerWebAddresses().Services);
  EXPECT_EQ(read.WebConfigurator, TMakerWebAddresses().WebConfigurator);
}

}  // namespace
}  // namespace zo
