// The readable layer of the configuration document on a hand-made
// descriptor with every kind of section: general data, two branches, an
// element assigned to a branch and the power section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "config/LdsLookups.h"
#include "platform/Cp1252.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/model/ConfigDocument.h"
#include "ui/model/ConfigDocumentSections.h"

namespace zo {
namespace {

// The five caption attributes, all with the same text.
std::string Captions(const std::string& text) {
  // The text goes in as it stands, so a caller passes it already escaped, as in "Generali
  // l&apos;&quot;uno&quot;". The leading blank lets the result follow another attribute directly.
  return " description=\"" + text + "\" descriptionEN=\"" + text + "\" descriptionDE=\"" + text +
         "\" descriptionFR=\"" + text + "\" descriptionES=\"" + text + "\"";
}

// The value of an attribute in the document, with its own description.
std::string Value(const std::string& name, const std::string& value, const std::string& current,
                  const std::string& enabled) {
  // The value doubles as its caption, so this fits only entries captioned by their own value. The
  // entries of LINEA, FINITURA and TSORGE take the attribute's caption and are spelled out in the
  // test.
  return "<val_value name=\"" + name + "\" value=\"" + value + "\" pathimage=\"\" current=\"" + current +
         "\" enabled=\"" + enabled + "\"" + Captions(value) + " />";
}

// The defaults match an attribute with no limits and no check result set; here only LUNGHEZZA
// passes its own three.
std::string Range(const std::string& min = "0", const std::string& max = "0", const std::string& status = "0") {
  return "<att_min>" + min + "</att_min><att_max>" + max + "</att_max><att_status>" + status + "</att_status>";
}

// Holds one descriptor whose attributes are added in table order, with a group's members between
// its start and its "_END" entry. The expected strings depend on this order, on the flags and on
// which values are forbidden, so a change in SetUp must be carried into them.
class ConfigDocumentSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LdsAllocTables(engine_));
    // The setting outlives the test, so the old folder is kept for TearDown to put back.
    // "/listen/" is the start of the picture path expected for VA30.
    listener_ = AppSettings().TavrelListenerConfigDir;
    AppSettings().TavrelListenerConfigDir = "/listen/";
    TLdsTables& tables = engine_.Tables();
    // The tables are blanked in place, so the reference stays good. Both counters then start at 1,
    // the first index used, which is why the loop over the attributes below starts at 1 too.
    tables = TLdsTables();
    tables.Counts.NextAttrib = 1;
    tables.Counts.NextValue = 1;
    tables.Header.Name = "SEC";
    tables.Header.Description = "Sezioni";
    tables.Header.TDescription = -1;
    engine_.Composition.Line = "VA30";

    // The apostrophe and the quotes are there to be escaped in the section but play no part in the
    // compact string, which carries names and values, not captions.
    Add("G01", kAttribGroupStart, {}, "").Description = "Generali l'\"uno\"";
    TLdsAttrib& linea = Add("LINEA", kAttribListino, {"VA30", "ZO50"}, "VA30");
    linea.Flags = 0x1;
    linea.Description = "Linea";
    linea.ColorValue = 4;
    tables.Value(linea.FirstValue).Flag = 1;
    // The four attributes with flag 0x4 (TIPOLAMP, SEGRETO, HID_1, LUNG_1) get no entry in the
    // sections, yet all stand in the compact string. TIPOLAMP still has an effect: its value LED
    // changes the caption of TSORGE.
    Add("TIPOLAMP", kAttribListino, {"LED"}, "LED").Flags = 0x4;
    TLdsAttrib& montaggio = Add("MONTAGGIO", kAttribList, {"P<1", "P\"2"}, "P<1");
    montaggio.Default = "P\"2";
    Add("FINITURA", kAttribColore, {"029"}, "029");
    TLdsAttrib& lunghezza = Add("LUNGHEZZA", kAttribMisura, {"0"}, "1120");
    lunghezza.Default = "1120";
    lunghezza.MinValue = 560;
    // Three decimals force a rounding: 5600.456 is expected as 5600.46, while 560 is written
    // without decimals.
    lunghezza.MaxValue = 5600.456;
    // A check result of 6 is expected as att_status 2; the other attributes leave it unset and
    // show 0.
    lunghezza.CheckResult = 6;
    Add("SEGRETO", kAttribList, {"S"}, "S").Flags = 0x4;
    Add("TSORGE", kAttribListino, {"3000"}, "3000").Description = "Sorgente";
    Add("G01_END", kAttribGroupEnd, {}, "");
    Add("G02", kAttribGroupStart, {}, "").Description = "Rami";
    Add("GRAMO1", kAttribGroupStart, {}, "").Description = "Ramo uno";
    // The value "0" is forbidden below and vanishes from the list, unlike the forbidden value of
    // MONTAGGIO, which stays listed with enabled 0 although both attributes are of the same kind.
    Add("BINARIO_1", kAttribList, {"0", "2"}, "2");
    Add("GRAMO1_END", kAttribGroupEnd, {}, "");
    Add("GRAMO2", kAttribGroupStart, {}, "").Description = "Ramo due";
    Add("GRAMO2_END", kAttribGroupEnd, {}, "");
    Add("G02_END", kAttribGroupEnd, {}, "");
    // The elements have their own group after the branches and no section of their own. EL1 is
    // written inside GRAMO2 because GER_1 is 2.
    Add("GE00", kAttribGroupStart, {}, "");
    Add("EL1", kAttribGroupStart, {}, "").Description = "Elemento";
    Add("GER_1", kAttribMisura, {}, "2").Description = "Ramo";
    Add("GEL_1", kAttribList, {"SI"}, "SI").Description = "Gel";
    Add("HID_1", kAttribTesto, {}, "h").Flags = 0x4;
    // Hidden itself, but its 700 becomes the length attribute of the element.
    Add("LUNG_1", kAttribMisura, {}, "700").Flags = 0x4;
    Add("EL1_END", kAttribGroupEnd, {}, "");
    Add("GE00_END", kAttribGroupEnd, {}, "");
    Add("MP01", kAttribGroupStart, {}, "").Description = "Potenze";
    // Three modules with two distinct names before the dash: 10W appears twice and still gives one
    // entry in the list.
    TLdsAttrib& modini = Add("MODINI", kAttribTesto, {"x"}, "10W-a 20W-b 10W-c");
    modini.Flags = 0x200;
    modini.Description = "Moduli";
    Add("MP01_END", kAttribGroupEnd, {}, "");
    // Outside any group, so it shows up only in the compact string.
    Add("NOTA", kAttribTesto, {}, "fine");
    // These boxes give checked 1 and 0 in the power section and the "%10W1-20W0" after the value
    // in the compact string.
    modules_.Ini.Items = {{"10W", true}, {"20W", false}};

    // Everything is allowed first and the exceptions follow; in the other order the fill would
    // undo them.
    for (int a = 1; a < tables.Counts.NextAttrib; ++a) tables.AttribState(a).AllowedFlags.fill(true);
    Forbid("LINEA", 2);
    Forbid("MONTAGGIO", 2);
    Forbid("BINARIO_1", 1);
  }
  void TearDown() override { AppSettings().TavrelListenerConfigDir = listener_; }

  // The attribute added, its caption its name unless set.
  TLdsAttrib& Add(const std::string& name, TLdsAttribKind kind, const std::vector<std::string>& values,
                  const std::string& current) {
    test::AddFixtureAttrib(engine_.Tables(), name, kind, values, current);
    // The fixture helper advances NextAttrib, so the new attribute is the one just before it.
    TLdsAttrib& attrib = engine_.Tables().Attrib(engine_.Tables().Counts.NextAttrib - 1);
    attrib.Description = name;
    return attrib;
  }
  void Forbid(const std::string& name, int v) {
    // Here v counts an attribute's values from 1 and the flags count from 0: 2 for LINEA clears
    // flag 1, which belongs to ZO50.
    engine_.Tables().AttribState(FindAttrib(engine_.Tables(), name)).AllowedFlags[static_cast<std::size_t>(v - 1)] =
        false;
  }

  test::RecordingUserInterface ui_;
  TConfigEngine engine_;
  TModuleCheckLists modules_;
  std::string listener_;
};

TEST_F(ConfigDocumentSectionsTest, EverySectionByteForByte) {
  const std::string generali =
      "<generali name=\"G01\" type=\"5\"" + Captions("Generali l&apos;&quot;uno&quot;") + ">" +
      // an image list: type 9, its picture path, its colour; a value not allowed is left out
      "<att_attribute name=\"LINEA\" propertyname=\"\" type=\"9\"" + Captions("Linea") +
      "><att_current>VA30</att_current>" + Range() +
      "<att_values><val_value name=\"LINEA\" value=\"VA30\" pathimage=\"/listen/Attach\\Images\\VA30.jpg\" "
      "current=\"1\" enabled=\"1\"" +
      Captions("Linea") +
      "><val_color value=\"4\" r=\"128\" g=\"0\" b=\"0\" a=\"255\" /></val_value></att_values></att_attribute>" +
      // names and values escaped; a value not allowed is listed, not enabled
      "<att_attribute name=\"MONTAGGIO\" propertyname=\"\" type=\"0\"" + Captions("MONTAGGIO") +
      "><att_default>P&quot;2</att_default><att_current>P&lt;1</att_current>" + Range() + "<att_values>" +
      Value("MONTAGGIO", "P&lt;1", "1", "1") + Value("MONTAGGIO", "P&quot;2", "0", "0") +
      "</att_values></att_attribute>" +
      // colour 029 is palette entry 64: 173, 95, 41
      "<att_attribute name=\"FINITURA\" propertyname=\"\" type=\"3\"" + Captions("FINITURA") +
      "><att_current>029</att_current>" + Range() +
      "<att_values><val_value name=\"FINITURA\" value=\"029\" pathimage=\"\" current=\"1\" enabled=\"1\"" +
      Captions("FINITURA") +
      "><val_color value=\"64\" r=\"173\" g=\"95\" b=\"41\" a=\"255\" /></val_value></att_values></att_attribute>" +
      // a measure lists its current value; the range with two decimals at most
      "<att_attribute name=\"LUNGHEZZA\" propertyname=\"\" type=\"7\"" + Captions("LUNGHEZZA") +
      "><att_default>1120</att_default><att_current>1120</att_current>" + Range("560", "5600.46", "2") +
      "<att_values>" + Value("LUNGHEZZA", "1120", "1", "1") + "</att_values></att_attribute>" +
      // the colour temperature of an LED lamp
      "<att_attribute name=\"TSORGE\" propertyname=\"\" type=\"1\"" + Captions("Temperatura colore (K)") +
      "><att_current>3000</att_current>" + Range() +
      "<att_values><val_value name=\"TSORGE\" value=\"3000\" pathimage=\"\" current=\"1\" enabled=\"1\"" +
      Captions("Sorgente") + " /></att_values></att_attribute></generali>";
  // A name ending in "_1" gives a propertyname without that ending, BINARIO for BINARIO_1; names
  // without such an ending leave it empty. GER_1 was added without values and so has no
  // att_values, whereas LUNGHEZZA, a measure with one, lists its current value.
  const std::string rami =
      "<rami name=\"G02\" type=\"5\"" + Captions("Rami") + "><ramo name=\"GRAMO1\" type=\"5\"" +
      Captions("Ramo uno") + "><att_attribute name=\"BINARIO_1\" propertyname=\"BINARIO\" type=\"0\"" +
      Captions("N. tratti High Contrast lato 1") + "><att_current>2</att_current>" + Range() + "<att_values>" +
      Value("BINARIO_1", "2", "1", "1") + "</att_values></att_attribute></ramo>" +
      // the element belongs to branch 2 by its GER attribute; without tracks there its GEL value is off
      "<ramo name=\"GRAMO2\" type=\"5\"" + Captions("Ramo due") +
      "><elementi><elemento name=\"EL1\" type=\"5\" length=\"700\"" + Captions("Elemento") +
      "><att_attribute name=\"GER_1\" propertyname=\"GER\" type=\"7\"" + Captions("Ramo") +
      "><att_current>2</att_current>" + Range() + "</att_attribute>" +
      "<att_attribute name=\"GEL_1\" propertyname=\"GEL\" type=\"8\"" + Captions("Gel") +
      "><att_current>SI</att_current>" + Range() + "<att_values>" + Value("GEL_1", "SI", "1", "0") +
      "</att_values></att_attribute></elemento></elementi></ramo></rami>";
  // Both modules have current 1, since both occur in the value; the state of the box is in checked
  // alone.
  const std::string potenze =
      "<potenze name=\"MP01\" type=\"5\"" + Captions("Potenze") +
      "><att_attribute name=\"MODINI\" propertyname=\"\" type=\"10\"" + Captions("Moduli") +
      "><att_current>10W-a 20W-b 10W-c</att_current>" + Range() +
      "<att_values><val_value name=\"MODINI\" value=\"10W\" pathimage=\"\" current=\"1\" enabled=\"1\"" +
      Captions("10W") + " checked=\"1\" /><val_value name=\"MODINI\" value=\"20W\" pathimage=\"\" current=\"1\" " +
      "enabled=\"1\"" + Captions("20W") + " checked=\"0\" /></att_values></att_attribute></potenze>";
  EXPECT_EQ(BuildConfigDocumentSections(engine_, modules_).Text, generali + rami + potenze);

  // The sections sit between confid and the compact string, which holds every attribute.
  const std::string document = Utf16LeToUtf8(BuildConfigDocument(engine_, modules_, TDateTime{46000.5}).substr(2));
  // The comparison starts at aggregate_name and leaves out the header with its date. In the
  // compact string a group marker is a name with an empty value, hence "G01[[", and P<1 is escaped
  // only because it sits in XML.
  const std::string expected =
      "<aggregate_name>SEC</aggregate_name><aggregate_description>Sezioni</aggregate_description>"
      "<confid>-1</confid>" +
      generali + rami + potenze +
      "<conf_save>SEC[VA30[G01[[LINEA[VA30[TIPOLAMP[LED[MONTAGGIO[P&lt;1[FINITURA[029[LUNGHEZZA[1120[SEGRETO[S["
      "TSORGE[3000[G01_END[[G02[[GRAMO1[[BINARIO_1[2[GRAMO1_END[[GRAMO2[[GRAMO2_END[[G02_END[[GE00[[EL1[[GER_1[2["
      "GEL_1[SI[HID_1[h[LUNG_1[700[EL1_END[[GE00_END[[MP01[[MODINI[10W-a 20W-b 10W-c%10W1-20W0[MP01_END[[NOTA["
      "fine[</conf_save></att_attrib>\r\n";
  // Without this stop a missing tag would make substr throw instead of failing with a message.
  ASSERT_NE(document.find("<aggregate_name>"), std::string::npos);
  EXPECT_EQ(document.substr(document.find("<aggregate_name>")), expected);

  // Opening reads the compact string past the sections.
  std::string error;
  // The whole document goes in, byte order mark included, and the text must come back unescaped,
  // equal to the string built straight from the tables.
  EXPECT_EQ(ReadConfSaveFromXml(BuildConfigDocument(engine_, modules_, TDateTime{46000.5}), error),
            BuildConfSaveString(engine_, modules_))
      << error;
}

TEST(ColourOfIndexTest, PaletteComponentsWithAnOpaqueAlpha) {
  using TRgba = std::array<std::uint8_t, 4>;
  // Index -1 is accepted and gives the same opaque black as entry 0, as does 81.
  EXPECT_EQ(ColourOfIndex(-1), (TRgba{0, 0, 0, 255}));
  EXPECT_EQ(ColourOfIndex(0), (TRgba{0, 0, 0, 255}));
  EXPECT_EQ(ColourOfIndex(12), (TRgba{255, 0, 0, 255}));
  EXPECT_EQ(ColourOfIndex(73), (TRgba{154, 140, 231, 255}));
  EXPECT_EQ(ColourOfIndex(81), (TRgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace zo
