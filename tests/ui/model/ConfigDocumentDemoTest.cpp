// Configurations of the demo family saved and opened again on a fresh
// demo workspace: every mounting and optic gives back its article code and
// part list.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/RecordingUserInterface.h"
#include "config/ArticleCode.h"
#include "config/CompositionScan.h"
#include "config/LdsLookups.h"
#include "config/PartList.h"
#include "config/ReevaluateConfiguration.h"
#include "drawing/DxfCompiler.h"
#include "platform/Cp1252.h"
#include "scene/OJO.h"
#include "ui/model/CompositionScene.h"
#include "ui/model/ConfigDocument.h"
#include "ui/model/ConfigDocumentSections.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "app/AppSettings.h"
#include "app/modules/Texts.h"
#include "FileBytes.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// What a configuration amounts to: its values, article code and part list.
struct TOutcome {
  std::vector<std::string> Values;
  std::string ArticleCode;
  std::vector<std::string> Parts;

  bool operator==(const TOutcome&) const = default;
};

class ConfigDocumentDemoTest : public test::DemoEngineFixture {
 protected:
  void Fresh() { LoadZo(); }
  std::string Current(const std::string& attribute) {
    return Engine().Tables().Attrib(FindAttrib(Engine().Tables(), attribute)).CurrentValue;
  }

  std::vector<std::string> Values() {
    std::vector<std::string> values;
    const TLdsTables& tables = Engine().Tables();
    for (int a = 1; a < tables.Counts.NextAttrib; ++a)
      values.push_back(tables.Attrib(a).Name + "=" + tables.Attrib(a).CurrentValue);
    return values;
  }

  TOutcome Outcome() {
    TOutcome outcome;
    outcome.Values = Values();
    TValueIndexSet set;
    GetCurrentValueIndexes(Engine().Tables(), set);
    outcome.ArticleCode = GetArticleCode(Engine(), set);
    // The part list reads the inserts the last scene rebuild made active.
    RebuildGlobalScene(Engine(), scene_, (Work() / "Drawings").string() + "/", angleActive_);
    TPartList parts;
    BuildPartList(Engine(), parts, true);
    for (const Lds_partlist_item& item : parts)
      outcome.Parts.push_back(item.Code + "|" + item.Color + "|" + item.Lamp + "|" + std::to_string(item.Qty) + "|" +
                              std::to_string(item.Holder2));
    return outcome;
  }

  test::RecordingUserInterface ui_;
  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  std::vector<bool> angleActive_;
  TModuleCheckLists modules_;
};

TEST_F(ConfigDocumentDemoTest, EveryMountingAndOpticComesBackFromItsDocument) {
  // Each mounting with another optic (the wall-washer on the wall, the only
  // mounting that takes it): every one of both is saved once.
  const fs::path file = folder_.path() / "zo.qxc";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SOSP", "MPR"}, {"PLAF", "OPAL"}, {"PARETE", "WW"}, {"INCASSO", "DARK"}};
  for (const auto& [mounting, optic] : cases) {
    SCOPED_TRACE(mounting + " " + optic);
    Fresh();
    Set("MONTAGGIO", mounting);
    Set("OTTICA", optic);
    Set("LUNGHEZZA", "3000");
    Set("FINITURA", "029");
    const TOutcome saved = Outcome();
    ASSERT_TRUE(WriteConfigDocument(Engine(), modules_, file));
    Fresh();
    ASSERT_NE(Values(), saved.Values) << "the fresh configuration differs";
    ASSERT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
    EXPECT_EQ(Outcome(), saved);
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// Whatever value the engine lets an attribute take is saved in a form that
// opens again: every value of every attribute of both demo products, the
// words for none and for no value, and measures of every shape.
TEST_F(ConfigDocumentDemoTest, EveryValueTheEngineTakesOpensAgain) {
  const std::vector<std::string> words = {"NESSUNO", "NESSUNA", "DUMMY", "N_A", "*", "",
                                          "1200",    "-3000",   "1200.5", "1e400", "any text"};
  int reopened = 0;
  for (const std::string product : {"ZO", "ZOMINI"}) {
    const auto fresh = [&] {
      ASSERT_TRUE(headless_.Load(product, 0));
      ReevaluateConfiguration(Engine());
    };
    fresh();
    const int count = Engine().Tables().Counts.NextAttrib;
    for (int a = 1; a < count; ++a) {
      std::vector<std::string> candidates = words;
      const TLdsAttrib& attrib = Engine().Tables().Attrib(a);
      for (int j = 1; j <= attrib.ValueCount; ++j) {
        std::string text;
        std::uint8_t flag = 0;
        if (GetAttribValue(Engine().Tables(), a, j, text, flag)) candidates.push_back(text);
      }
      for (const std::string& value : candidates) {
        fresh();
        const std::string name = Engine().Tables().Attrib(a).Name;
        if (Engine().Tables().Attrib(a).CurrentValue == value || !SetAttribValue(Engine(), a, value)) continue;
        SCOPED_TRACE(product + " " + name + "=" + value);
        const std::string saved = BuildConfSaveString(Engine(), modules_);
        fresh();
        std::string error;
        EXPECT_TRUE(ApplyConfSaveString(Engine(), modules_, saved, error)) << error;
        EXPECT_EQ(Engine().Tables().Attrib(a).CurrentValue, value);
        ++reopened;
      }
    }
  }
  EXPECT_GT(reopened, 50);
}

TEST_F(ConfigDocumentDemoTest, ADocumentOfAnotherProductLeavesTheConfigurationAlone) {
  const fs::path file = folder_.path() / "zomini.qxc";
  ASSERT_TRUE(headless_.Load("ZOMINI", 0));
  ReevaluateConfiguration(Engine());
  ASSERT_TRUE(WriteConfigDocument(Engine(), modules_, file));
  Fresh();
  Set("MONTAGGIO", "PARETE");
  const TOutcome before = Outcome();
  EXPECT_FALSE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].rfind("ERRORE CARICO XML: ", 0), 0u);
  EXPECT_EQ(Outcome(), before);
}

// Values the rules refuse or limit are applied as the rules leave them, and
// the user is told, in the program language, which of the values chosen in
// the panel did not come back as saved: by caption and value text, not by
// the codes of the descriptor, and not the values the rules derive from them.
TEST_F(ConfigDocumentDemoTest, ValuesTheRulesChangeOnOpeningAreNamed) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  // A whole document as the program saves it: a ZO70 wall light with the
  // wall-washer optic at a length its modules make, its every derived value
  // (part codes, power) written too.
  Set("LINEA", "ZO70");
  Set("MONTAGGIO", "PARETE");
  Set("OTTICA", "WW");
  Set("LUNGHEZZA", "3080");
  Set("SORGENTE", "LED830HO");
  const std::string wall = BuildConfSaveString(Engine(), modules_);
  ASSERT_NE(wall.find("LUNGHEZZA[3080["), std::string::npos);
  // Longer than the longest: the rules limit it, and every module's part
  // code and length, the power and the flux follow; a fourth module, not
  // applicable when saved, takes its type.
  std::string longest = wall;
  longest.replace(longest.find("LUNGHEZZA[3080["), 15, "LUNGHEZZA[99999[");
  struct TCase {
    std::string ConfSave;
    // "caption: saved (now ": the value texts are the catalogue's, which this engine has not.
    std::vector<std::string> Named;
  };
  const std::vector<TCase> cases = {
      {"ZO[ZO35[LUNGHEZZA[-3000[", {"Length (mm): -3000 (now "}},
      {"ZO[ZO35[LUNGHEZZA[99999[", {"Length (mm): 99999 (now "}},
      // Beyond the range of a double: no number, refused as any invalid measure.
      {"ZO[ZO35[LUNGHEZZA[1e400[", {"Length (mm): 1e400 (now "}},
      {"ZO[ZO35[LUNGHEZZA[-1e400[", {"Length (mm): -1e400 (now "}},
      {"ZO[ZO35[LUNGHEZZA[1E400[", {"Length (mm): 1E400 (now "}},
      {"ZO[ZO35[LUNGHEZZA[1200.5[", {"Length (mm): 1200.5 (now "}},
      // The wall-washer optic is for walls only.
      {"ZO[ZO35[MONTAGGIO[SOSP[OTTICA[WW[LUNGHEZZA[2240[", {"Optic: WW (now OPAL)"}},
      {"ZO[ZO35[MONTAGGIO[PARETE[OTTICA[WW[LUNGHEZZA[2240[", {}},
      {wall, {}},
      // Beyond the longest: refused, and back at the longest, as a length
      // past the limit the rules set for the profile comes back at that
      // limit; the parts and the power the rules derive are theirs.
      {longest, {"Length (mm): 99999 (now 5600) - above the maximum 5600"}},
      {"ZO[ZO35[LUNGHEZZA[5000[", {"Length (mm): 5000 (now 4480) - above the maximum 4480"}},
      {"ZO[ZO35[LUNGHEZZA[5601[", {"Length (mm): 5601 (now 4480) - above the maximum 4480"}},
      // One form for a measure and blanks of another writer: nothing is lost.
      {"ZO[ZO35[LUNGHEZZA[+3080[", {}},
      {"ZO[ZO35[LUNGHEZZA[03080[", {}},
      {"ZO[ZO35[LUNGHEZZA[ 3080\r\n[MONTAGGIO[PARETE [OTTICA[ WW[FINITURA[029 [\r\n", {}},
  };
  const fs::path file = folder_.path() / "changed.qxc";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ConfSave);
    Fresh();
    std::ofstream(file, std::ios::binary) << "<att_attrib><conf_save>" + c.ConfSave + "</conf_save></att_attrib>";
    ui_.messages.clear();
    ASSERT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
    ASSERT_LE(ui_.messages.size(), 1u);
    // The first paragraph; the values the document did not hold follow it.
    const std::string message = ui_.messages.empty() ? std::string() : ui_.messages[0].substr(0, ui_.messages[0].find("\n\n"));
    if (c.Named.empty()) {
      EXPECT_FALSE(message.starts_with("These values could not be restored")) << message;
      continue;
    }
    EXPECT_EQ(message.rfind("These values could not be restored as saved:\n", 0), 0u) << message;
    std::size_t lines = 0;
    for (const char ch : message) lines += ch == '\n';
    EXPECT_EQ(lines, c.Named.size()) << message;
    for (const std::string& named : c.Named) EXPECT_NE(message.find("\n" + named), std::string::npos) << message;
  }
}

// The product's descriptor no longer compiles (and its compiled file is
// gone): the document cannot be opened, and the configuration stays as it
// was, values, rules and all.
TEST_F(ConfigDocumentDemoTest, ADocumentWhoseProductCannotBeLoadedAgainLeavesTheConfigurationAlone) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  const fs::path file = folder_.path() / "wall.qxc";
  Set("MONTAGGIO", "PARETE");
  ASSERT_TRUE(WriteConfigDocument(Engine(), modules_, file));
  Set("OTTICA", "WW");
  Set("LUNGHEZZA", "3080");
  const TOutcome before = Outcome();
  const fs::path descriptors = Work() / "Lds";
  fs::remove(descriptors / "ZO.cd");
  std::ofstream(descriptors / "ZO.lds", std::ios::app) << "\nATTRIB\n NAME LINEA\n TYPE LISTINO\n VALUES X\nEND\n";
  ui_.messages.clear();
  EXPECT_FALSE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Error loading the document: the product could not be loaded again"});
  EXPECT_EQ(Outcome(), before);
  // The rules still hold the product: a change takes its road as before.
  Set("LUNGHEZZA", "2240");
  EXPECT_EQ(Current("OTTICA"), "WW");
}

// A product without groups has no panel places, and its values are named
// all the same: by caption, as saved and as now, and why.
TEST_F(ConfigDocumentDemoTest, EveryValueOfAProductWithoutGroupsThatDoesNotComeBackIsNamed) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  const std::string head = "ZOMINI[ZO35[LINEA[ZO35[";
  struct TCase {
    std::string Values;
    std::string Named;  // empty: every value came back
  };
  const std::vector<TCase> cases = {
      {"OTTICA[MPR [SORGENTE[LED830[FINITURA[004[", ""},
      {"OTTICA[MPR\r\n[SORGENTE[\tLED830[FINITURA[004[\r\n", ""},
      {"OTTICA[DARK[SORGENTE[LED830[FINITURA[004[", "\nOptic: DARK (now OPAL) - OTTICA has no value DARK"},
      {"OTTICA[MPR[SORGENTE[LED830[FINITURA[NESSUNO[", "\nFinish: None (now 084) - FINITURA has no value NESSUNO"},
      {"OTTICA[MPR[SORGENTE[LED927[FINITURA[004[", "\nLight source: LED927 (now LED840) - SORGENTE has no value LED927"},
  };
  const fs::path file = folder_.path() / "zomini.qxc";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Values);
    ASSERT_TRUE(headless_.Load("ZOMINI", 0));
    ReevaluateConfiguration(Engine());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<att_attrib><conf_save>" + head + c.Values + "</conf_save></att_attrib>";
    ui_.messages.clear();
    ASSERT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
    if (c.Named.empty()) {
      EXPECT_EQ(ui_.messages, std::vector<std::string>{});
      EXPECT_EQ(Current("OTTICA"), "MPR");
      EXPECT_EQ(Current("SORGENTE"), "LED830");
      continue;
    }
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0], "These values could not be restored as saved:" + c.Named);
  }
}

// A document that holds only some values took the rest from the
// configuration it replaced (a finish chosen before stayed) without a word.
TEST_F(ConfigDocumentDemoTest, ValuesADocumentDoesNotHoldAreTheProductsDefaultsAndNamed) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  Fresh();
  const std::string defaultFinish = Current("FINITURA");
  const std::string defaultLength = Current("LUNGHEZZA");
  ASSERT_NE(defaultFinish, "029");
  ASSERT_NE(defaultLength, "3080");
  Set("FINITURA", "029");
  Set("LUNGHEZZA", "3080");
  Set("MONTAGGIO", "SOSP");
  const fs::path file = folder_.path() / "partial.qxc";
  std::ofstream(file, std::ios::binary) << "<att_attrib><conf_save>ZO[ZO50[MONTAGGIO[PARETE[</conf_save></att_attrib>";
  ui_.messages.clear();
  ASSERT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  EXPECT_EQ(Current("MONTAGGIO"), "PARETE");
  EXPECT_EQ(Current("FINITURA"), defaultFinish);
  EXPECT_EQ(Current("LUNGHEZZA"), defaultLength);
  ASSERT_EQ(ui_.messages.size(), 1u);
  const std::string& message = ui_.messages[0];
  EXPECT_TRUE(message.starts_with("The document holds no value for these; they are the product's defaults:\n"))
      << message;
  EXPECT_NE(message.find("\nFinish: "), std::string::npos) << message;
  EXPECT_NE(message.find("\nLength (mm): " + defaultLength), std::string::npos) << message;
  EXPECT_EQ(message.find("Mounting"), std::string::npos) << "the document held the mounting: " << message;
}

// A document that cannot be opened is refused in the program language.
TEST_F(ConfigDocumentDemoTest, ADocumentThatCannotBeReadIsRefusedInTheProgramLanguage) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  const fs::path file = folder_.path() / "broken.qxc";
  std::ofstream(file) << "this is not a document";
  EXPECT_FALSE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].rfind("Error loading the document: ", 0), 0u) << ui_.messages[0];
}

// Every reason a document is refused comes in the user's language, as the
// head of the message does: nothing of it is left in English.
TEST_F(ConfigDocumentDemoTest, EveryReasonADocumentIsRefusedForIsInTheUsersLanguage) {
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  const std::int32_t lingua = AppSettings().Lingua;
  AppSettings().Lingua = 2;  // German
  const fs::path file = folder_.path() / "refused.qxc";
  const auto document = [](const std::string& confSave) {
    return "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>";
  };
  struct TCase {
    std::string Bytes;
    std::string Reason;
  };
  const std::vector<TCase> cases = {
      {"this is not a document", "die Datei enthält kein Dokument"},
      {"<att_attrib><conf_save>ZO[ZO35[</att_attrib>", "das Dokument ist kein gültiges XML (Position "},
      {"<configuration/>", "das Wurzelelement ist \"configuration\", nicht \"att_attrib\""},
      {document("ZOX[ZO35["), "die Konfiguration gehört zu ZOX, nicht zu ZO"},
      {document("ZO[ZO35[COLOUR[white["), "ZO hat kein Attribut COLOUR"},
      {document("ZO[ZO35[MONTAGGIO["), "die Konfigurationszeichenfolge ist abgeschnitten"},
  };
  const std::string head = "Fehler beim Laden des Dokuments: ";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Bytes;
    ui_.messages.clear();
    EXPECT_FALSE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].substr(0, head.size() + c.Reason.size()), head + c.Reason);
  }
  const fs::path missing = folder_.path() / "missing.qxc";
  ui_.messages.clear();
  EXPECT_FALSE(LoadConfigDocument(Engine(), modules_, missing, Reload(modules_)));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{head + missing.string() + " kann nicht geöffnet werden"});
  // A value the attribute does not take opens the rest and is named with
  // its reason, also in the user's language.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << document("ZO[ZO35[MONTAGGIO[CEILING[LUNGHEZZA[99999[");
  ui_.messages.clear();
  EXPECT_TRUE(LoadConfigDocument(Engine(), modules_, file, Reload(modules_)));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].find("MONTAGGIO hat keinen Wert CEILING"), std::string::npos) << ui_.messages[0];
  EXPECT_NE(ui_.messages[0].find("99999"), std::string::npos) << ui_.messages[0];
  EXPECT_EQ(ui_.messages[0].find(" is "), std::string::npos) << ui_.messages[0];
  AppSettings().Lingua = lingua;
}

TEST_F(ConfigDocumentDemoTest, TheDocumentOfADemoConfigurationByteForByte) {
  ASSERT_TRUE(headless_.Load("ZOMINI", 0));
  ReevaluateConfiguration(Engine());
  Set("OTTICA", "MPR");
  Set("FINITURA", "004");
  // The main form scans the composition after every load; the scan gives the product line.
  ScanCompositionAttributes(Engine());
  // The texts as the main window looks them up: a number without a text is "x" and the number.
  Engine().TextById = [](std::int32_t id) { return TextById(id); };
  // The Italian description of the descriptor, which has no text number.
  const std::string text =
      "<att_attrib><application>Tavrel-WebConfigurator</application><manufacturer>Quenlux</manufacturer>"
      "<version>1.0</version><datetime>26/12/12-23:04:05</datetime><aggregate_name>ZOMINI</aggregate_name>"
      "<aggregate_description>Zo Mini - apparecchio LED 560 mm</aggregate_description>"
      "<confid>-1</confid>"
      "<conf_save>ZOMINI[ZO35[LINEA[ZO35[OTTICA[MPR[SORGENTE[LED840[FINITURA[004[</conf_save></att_attrib>\r\n";
  const std::string bytes = BuildConfigDocument(Engine(), modules_, *EncodeDateTime({2026, 12, 12, 23, 4, 5, 0}));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)), text);
}

TEST_F(ConfigDocumentDemoTest, ThePicturesOfAListValueAreCopiedForTheListener) {
  // A descriptor whose one written attribute lists the demo's product ZO-L120,
  // which has a picture and a drawing.
  TLdsTables& tables = Engine().Tables();
  tables = TLdsTables();
  tables.Counts.NextAttrib = 1;
  tables.Counts.NextValue = 1;
  tables.Header.Name = "PIC";
  test::AddFixtureAttrib(tables, "G01", kAttribGroupStart, {}, "");
  test::AddFixtureAttrib(tables, "PRODOTTO", kAttribListino, {"ZO-L120"}, "ZO-L120");
  test::AddFixtureAttrib(tables, "G01_END", kAttribGroupEnd, {}, "");
  tables.Value(tables.Attrib(2).FirstValue).Flag = 1;
  tables.AttribState(2).AllowedFlags.fill(true);

  const fs::path listener = folder_.path() / "listener";
  fs::create_directories(listener / "Attach" / "Images");
  const std::string savedListener = AppSettings().TavrelListenerConfigDir;
  AppSettings().TavrelListenerConfigDir = listener.string() + "/";
  const std::string withoutDrawings = BuildConfigDocumentSections(Engine(), modules_).Text;
  fs::create_directories(listener / "Attach" / "Drawings");
  const std::string withDrawings = BuildConfigDocumentSections(Engine(), modules_).Text;
  AppSettings().TavrelListenerConfigDir = savedListener;

  const std::string image = "<val_image>Attach\\Images\\zo-l120.ppm</val_image>";
  const std::string drawing = "<val_tec_image>Attach\\Drawings\\zo-l120-disegno.ppm</val_tec_image>";
  EXPECT_NE(withoutDrawings.find(image), std::string::npos) << withoutDrawings;
  EXPECT_EQ(withoutDrawings.find("val_tec_image"), std::string::npos) << "the folder is not made";
  EXPECT_NE(withDrawings.find(image + drawing + "<val_color"), std::string::npos) << withDrawings;
  EXPECT_EQ(test::ReadBytes(listener / "Attach" / "Images" / "zo-l120.ppm"),
            test::ReadBytes(fs::path(ZO_SOURCE_DIR) / "demo" / "pictures" / "zo-l120.ppm"));
  EXPECT_EQ(test::ReadBytes(listener / "Attach" / "Drawings" / "zo-l120-disegno.ppm"),
            test::ReadBytes(fs::path(ZO_SOURCE_DIR) / "demo" / "pictures" / "zo-l120-disegno.ppm"));
}

// The readable layer of a wall luminaire of the demo typed 3,000 mm long: the general
// group, the one side with its three modules and the electrical data, each
// captioned in the five languages, and the values described.
TEST_F(ConfigDocumentDemoTest, TheReadableSectionsOfADemoLuminaireInFiveLanguages) {
  Set("MONTAGGIO", "PARETE");
  Set("LUNGHEZZA", "3000");
  ScanCompositionAttributes(Engine());
  const std::string text =
      Utf16LeToUtf8(BuildConfigDocument(Engine(), modules_, *EncodeDateTime({2026, 12, 12, 23, 4, 5, 0})).substr(2));
  const std::string readable = text.substr(0, text.find("<conf_save>"));
  const auto startTag = [&](const std::string& element, const std::string& name) {
    const std::size_t at = readable.find("<" + element + " name=\"" + name + "\"");
    return at == std::string::npos ? std::string() : readable.substr(at, readable.find('>', at) - at + 1);
  };
  const auto captions = [](const std::string& it, const std::string& en, const std::string& de, const std::string& fr,
                           const std::string& es) {
    return " description=\"" + it + "\" descriptionEN=\"" + en + "\" descriptionDE=\"" + de +
           "\" descriptionFR=\"" + fr + "\" descriptionES=\"" + es + "\"";
  };
  EXPECT_EQ(startTag("generali", "G01"),
            "<generali name=\"G01\" type=\"5\"" + captions("Generali", "General", "Allgemein", "Général", "General") +
                ">");
  EXPECT_EQ(startTag("rami", "G02"),
            "<rami name=\"G02\" type=\"5\"" + captions("Lati", "Sides", "Seiten", "Côtés", "Lados") + ">");
  EXPECT_EQ(startTag("ramo", "GRAMO1"),
            "<ramo name=\"GRAMO1\" type=\"5\"" + captions("Lato 1", "Side 1", "Seite 1", "Côté 1", "Lado 1") + ">");
  EXPECT_EQ(startTag("potenze", "MP01"),
            "<potenze name=\"MP01\" type=\"5\"" +
                captions("Dati elettrici", "Electrical data", "Elektrische Daten", "Données électriques",
                         "Datos eléctricos") +
                ">");
  // 3,000 mm in modules of 1,120, 1,400 and 560 mm; no fourth module.
  const char* lengths[] = {"1120", "1400", "560"};
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    const std::string tag = startTag("elemento", "GEM" + n);
    EXPECT_NE(tag.find(" length=\"" + std::string(lengths[k - 1]) + "\""), std::string::npos) << tag;
    EXPECT_NE(tag.find(captions("Modulo " + n, "Module " + n, "Modul " + n, "Module " + n, "Módulo " + n)),
              std::string::npos)
        << tag;
  }
  EXPECT_EQ(startTag("elemento", "GEM4"), "");
  // The side's length as the modules build it, the power of 11 boards of 5 W
  // with 0.5 W of driver losses for each of the three modules, and an
  // attribute's captions.
  EXPECT_NE(readable.find("<att_attribute name=\"LUNGHEZZA\""), std::string::npos);
  EXPECT_NE(readable.find("<att_current>3080</att_current>"), std::string::npos);
  EXPECT_NE(readable.find("<att_current>56.5</att_current>"), std::string::npos);
  EXPECT_NE(readable.find("<att_attribute name=\"TIPOLAMP\" propertyname=\"\" type=\"4\"" +
                          captions("Tipo di LED", "LED type", "LED-Typ", "Type de LED", "Tipo de LED") + ">"),
            std::string::npos);
  EXPECT_EQ(readable.find("DUMMY"), std::string::npos);
}

}  // namespace
}  // namespace zo
