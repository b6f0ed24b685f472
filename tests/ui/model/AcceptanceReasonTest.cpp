// Why a value is refused comes in the user's language wherever the user
// reads it: the box of an opened document and the panel's message. The
// reasons of the value's text (blanks, separators, no plain text, length)
// were left in English in the German and Italian boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/modules/Texts.h"
#include "config/LdsLookups.h"
#include "config/ValueAcceptance.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class AcceptanceReasonTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    if (HasFatalFailure()) return;
    Engine().TextById = [](std::int32_t id) { return TextById(id); };
  }
  void TearDown() override {
    AppSettings().Lingua = language_;
    DemoEngineFixture::TearDown();
  }
  int Attribute(const std::string& name) { return FindAttrib(Engine().Tables(), name); }

  const std::int32_t language_ = AppSettings().Lingua;
  test::RecordingUserInterface ui_;
  TModuleCheckLists modules_;
};

TEST_F(AcceptanceReasonTest, EveryReasonIsInTheUsersLanguage) {
  struct TCase {
    TValueVerdict Verdict;
    const char* German;
    const char* Italian;
  };
  const int mounting = Attribute("MONTAGGIO");
  const std::string mountingValue = Engine().Tables().Attrib(mounting).CurrentValue;
  const std::vector<TCase> cases{
      {{TValueRefusal::Blanks}, "hat Leerzeichen am Anfang oder Ende", "ha spazi all'inizio o alla fine"},
      {{TValueRefusal::Separator}, "enthält ein Trennzeichen der gespeicherten Konfiguration",
       "contiene un separatore della configurazione salvata"},
      {{TValueRefusal::NotText}, "ist kein einfacher Text (ungültiges UTF-8 oder ein Steuerzeichen)",
       "non è testo semplice (UTF-8 non valido o un carattere di controllo)"},
      {{TValueRefusal::TooLong}, "ist länger als 255 Zeichen", "è più lungo di 255 caratteri"},
      {{TValueRefusal::NotInCatalogue}, "wird vom Katalog nicht angeboten", "non è offerto dal catalogo"},
      {{TValueRefusal::NotAvailable}, "das Attribut gilt für diese Konfiguration nicht",
       "l'attributo non si applica a questa configurazione"},
      {{TValueRefusal::NotAllowed}, "ist nach den Regeln nicht erlaubt", "non è consentito dalle regole"},
  };
  const int optic = Attribute("OTTICA");
  for (const TCase& c : cases) {
    SCOPED_TRACE(ValueRefusalText(Engine(), optic, c.Verdict));
    AppSettings().Lingua = 2;
    EXPECT_EQ(AcceptanceReasonText(Engine(), optic, c.Verdict), c.German);
    AppSettings().Lingua = 0;
    EXPECT_EQ(AcceptanceReasonText(Engine(), optic, c.Verdict), c.Italian);
    // English as the engine's own words say it.
    AppSettings().Lingua = 1;
    EXPECT_EQ(AcceptanceReasonText(Engine(), optic, c.Verdict), ValueRefusalText(Engine(), optic, c.Verdict));
  }
  // A value condition names the attribute and the value it depends on.
  const TValueVerdict condition{TValueRefusal::NotAllowed, mounting};
  AppSettings().Lingua = 2;
  EXPECT_EQ(AcceptanceReasonText(Engine(), optic, condition), "ist mit MONTAGGIO " + mountingValue + " nicht erlaubt");
  AppSettings().Lingua = 1;
  EXPECT_EQ(AcceptanceReasonText(Engine(), optic, condition), ValueRefusalText(Engine(), optic, condition));
}

// An opened document whose values hold more than 255 characters or a control
// character (blanks around a value are trimmed away): the German box says why
// in German.
TEST_F(AcceptanceReasonTest, TheBoxOfAnOpenedDocumentSaysWhyInGerman) {
  AppSettings().Lingua = 2;
  std::string confSave = BuildConfSaveString(Engine(), modules_);
  const auto replaceValue = [&confSave](const std::string& name, const std::string& value) {
    const std::size_t at = confSave.find("[" + name + "[");
    ASSERT_NE(at, std::string::npos) << name;
    const std::size_t start = at + name.size() + 2;
    confSave.replace(start, confSave.find('[', start) - start, value);
  };
  replaceValue("OTTICA", std::string(300, 'A'));
  replaceValue("FINITURA", std::string("08\x01") + "4");
  const fs::path file = folder_.path() / "reasons.qxc";
  {
    std::string bytes = "\xFF\xFE";
    for (const char c : "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>")
      bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
  }
  ASSERT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  ASSERT_EQ(ui_.messages.size(), 1u);
  const std::string& box = ui_.messages[0];
  EXPECT_NE(box.find("ist länger als 255 Zeichen"), std::string::npos) << box;
  EXPECT_NE(box.find("ist kein einfacher Text"), std::string::npos) << box;
  EXPECT_EQ(box.find("is longer than 255 characters"), std::string::npos) << box;
  EXPECT_EQ(box.find("is not plain text"), std::string::npos) << box;
}

}  // namespace
}  // namespace zo
