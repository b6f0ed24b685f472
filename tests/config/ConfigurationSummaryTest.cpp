// The component code list and the configuration summary of a fixture
// configuration, line for line. Expected lines are written from the line
// rules: "code.colour - description (n° count)  - colour description" for
// priced parts, "lamp - word description" for light sources, "label: value"
// for structures and measures, then the part list by branch.

#include "config/ConfigurationSummary.h"

#include "CatalogueFixture.h"
#include "config/CatalogueTextFiles.h"

namespace zo::test {
namespace {

using TLines = std::vector<std::string>;

class ConfigurationSummary : public CatalogueFixture {
 protected:
  ConfigurationSummary() {
    CatalogueRows();
    Text(2011, {"Configurazione", "Configuration", "Konfiguration", "Configuration", "Configuracion"});
    Text(2000, {"lampada", "lamp", "Lampe", "lampe", "lampara"});
    Text(910, {"Lunghezza", "Length", "Laenge", "Longueur", "Longitud"});
    Text(920, {"Zo lineare", "Zo linear", "Zo linear DE", "Zo lineaire", "Zo lineal"});
    Bind();
    folder = root.path().string() + "/";
    EXPECT_TRUE(WriteCatalogueTextFile(root.path() / "CORPI", TCatalogueTextKind::Bodies,
                                       {FormatBodyLine("CL01", {"Clip di fissaggio", "Fixing clip", "Halteklammer",
                                                                "Clip de fixation", "Clip de fijacion"})}));

    T().Header.Description = "Zo test";
    T().Header.TDescription = 920;
    body = Attrib("BODY", {"ZB01"}, kAttribListino, 5);
    T().Attrib(body).ListinoKind = 1;
    finish = Attrib("FINISH", {"B01", "0001"}, kAttribColore, 0);
    T().Attrib(body).ColorAttrib = finish;
    lamp = Attrib("LAMP", {"LED830"}, kAttribSorgente, 1);
    frame = Attrib("FRAME", {"ZB03", "XX9"}, kAttribStruttura, -1);
    T().Attrib(frame).Description = "Telaio";
    const int length = Attrib("LENGTH", {}, kAttribMisura, 0);
    T().Attrib(length).Description = "Lunghezza";
    T().Attrib(length).TDescription = 910;
    T().Attrib(length).CurrentValue = "1200";
    clips = Attrib("CLIPS", {"CL01"}, kAttribListino, 3);
    T().Attrib(clips).ListinoKind = 2;
    T().Attrib(clips).ColorAttrib = finish;
    T().Attrib(Attrib("HIDDEN", {"ZB03"}, kAttribStruttura, 0)).Flags = 2;
    T().Attrib(Attrib("NOTE", {}, kAttribMisura, 0)).CurrentValue = "42";
    option = Attrib("OPTION", {"NESSUNO"}, kAttribListino, 9);

    // Three clips of the finish, one only when the frame is XX9, one of no
    // colour; none of them carries a part of its own.
    for (int k = 0; k < 5; ++k) {
      const int i = build.Insert("CLIP" + std::to_string(k));
      T().Insert(i).Listino = 1;
      T().Insert(i).ColorAttrib = k == 4 ? 0 : finish;
      if (k == 3) build.InsertConditions(i, true, {{frame, "XX9"}});
    }
    // The part list: ZB01 twice on branch 2 (1 + 1.6), CL01 on branch 3, a lamp holder.
    Part("ZB01", "B01", "", 1.0, 2);
    Part("ZB01", "B01", "", 1.6, 2);
    Part("CL01", "", "", 0.4, 3);
    Part("", "085", "LED830", 1.0, 0);
    GetCurrentValueIndexes(T(), set);
  }

  TLdsTables& T() { return engine.Tables(); }
  int Attrib(const std::string& name, std::initializer_list<std::string> values, std::uint8_t kind,
             std::int32_t priority) {
    const int n = build.Attrib(name, values, kind);
    T().Attrib(n).Priority = priority;
    return n;
  }
  void Part(const char* code, const char* color, const char* lampCode, double qty, std::int32_t branch) {
    TLdsInsert& insert = T().Insert(build.Insert(std::string("PART") + code + lampCode));
    insert.Code = code;
    insert.Color = color;
    insert.Lamp = lampCode;
    insert.Qty = qty;
    insert.Holder2 = branch;
    insert.Active = 1;
  }
  TLines CodeList(std::int32_t language) {
    TLines lines{"stale"};
    WriteComponentCodeList(engine, folder, language, set, counts, lines);
    return lines;
  }
  TLines Summary() {
    TLines lines{"stale"};
    WriteConfigurationSummary(engine, folder, set, counts, lines);
    return lines;
  }

  TempFolder root;
  std::string folder;
  int body = 0, finish = 0, lamp = 0, frame = 0, clips = 0, option = 0;
  TValueIndexSet set{};
  TPieceCounts counts{};
};

TEST_F(ConfigurationSummary, PieceCountsOfTheSnapshot) {
  CountBodyPieces(T(), set, counts);
  // BODY single, CLIPS three active pieces, OPTION a LISTINO of kind 0, past the attributes -1.
  const std::vector<std::int32_t> expected{1, 0, 0, 0, 0, 3, 0, 0, -2, -1};
  EXPECT_EQ(std::vector<std::int32_t>(counts.begin(), counts.begin() + 10), expected);
  EXPECT_EQ(counts.back(), -1);

  set[static_cast<std::size_t>(frame - 1)] = 2;  // XX9: the fourth clip joins
  CountBodyPieces(T(), set, counts);
  EXPECT_EQ(counts[static_cast<std::size_t>(clips - 1)], 4);

  // Two AUTOINSERT attributes of one finish: the later one takes every piece.
  const int more = Attrib("CLIPS2", {"CL02"}, kAttribListino, 0);
  T().Attrib(more).ListinoKind = 2;
  T().Attrib(more).ColorAttrib = finish;
  CountBodyPieces(T(), set, counts);
  EXPECT_EQ(counts[static_cast<std::size_t>(clips - 1)], 0);
  EXPECT_EQ(counts[static_cast<std::size_t>(more - 1)], 4);
}

TEST_F(ConfigurationSummary, InsertConditionsJudgedByTheSnapshot) {
  const int both = build.Insert("BOTH");
  build.InsertConditions(both, true, {{frame, "ZB03"}, {body, "ZB01 ZB02"}});
  const int either = build.Insert("EITHER");
  build.InsertConditions(either, false, {{frame, "XX9"}, {lamp, "LED8..LED9"}});
  const int never = build.Insert("NEVER");
  build.InsertConditions(never, false, {{0, "ZB03"}, {frame, "XX9"}});
  struct Case {
    int insert;
    std::int32_t frameValue;
    bool active;
  };
  for (const Case& c : {Case{both, 1, true}, Case{both, 2, false}, Case{either, 1, true}, Case{either, 2, true},
                        Case{never, 1, false}, Case{never, 2, true}, Case{1, 1, true}, Case{0, 1, false},
                        Case{T().Counts.NextInsert, 1, false}}) {
    set[static_cast<std::size_t>(frame - 1)] = c.frameValue;
    EXPECT_EQ(IsInsertActiveFor(T(), set, c.insert), c.active) << c.insert << " " << c.frameValue;
  }
  set[static_cast<std::size_t>(lamp - 1)] = -2;  // N_A: no value text, no condition on it holds
  set[static_cast<std::size_t>(frame - 1)] = 1;
  EXPECT_FALSE(IsInsertActiveFor(T(), set, either));
}

TEST_F(ConfigurationSummary, ComponentCodeListInTheChosenLanguage) {
  AppSettings().Lingua = 2;  // the program's own language plays no part
  EXPECT_EQ(CodeList(2), (TLines{"Configuration", "Zo linear.", "ZB01.01 - White body - IP40  24 W - White",
                                 "CL01.01 - Fixing clip (n\xC2\xB0  3)  - White", "LED830 - lamp Warm LED",
                                 "ZB03 - Bracket", "ZB03 - Bracket"}));
  EXPECT_EQ(CodeList(1), (TLines{"Configurazione", "Zo lineare.", "ZB01.01 - Corpo bianco - IP40  24 W - Bianco",
                                 "CL01.01 - Clip di fissaggio (n\xC2\xB0  3)  - Bianco",
                                 "LED830 - lampada LED 3000 K", "ZB03 - Staffa", "ZB03 - Staffa"}));
  EXPECT_EQ(counts[static_cast<std::size_t>(clips - 1)], 3);

  // A four-character finish adds no colour; a frame unknown to the catalogue
  // gets the attribute's caption; without a lamp the source is N_A and drops out.
  set[static_cast<std::size_t>(finish - 1)] = 2;
  set[static_cast<std::size_t>(frame - 1)] = 2;
  set[static_cast<std::size_t>(lamp - 1)] = -2;
  EXPECT_EQ(CodeList(2), (TLines{"Configuration", "Zo linear.", "ZB01 - White body - IP40  24 W",
                                 "CL01 - Fixing clip (n\xC2\xB0  4) ", "XX9 - Telaio", "ZB03 - Bracket"}));
  EXPECT_EQ(T().Attrib(frame).CurrentValue, "XX9");  // the snapshot is live
}

TEST_F(ConfigurationSummary, CodeListWithoutPartsHasItsTwoOpeningLines) {
  for (const int n : {body, lamp, frame, clips, 7}) set[static_cast<std::size_t>(n - 1)] = -2;
  EXPECT_EQ(CodeList(2), (TLines{"Configuration", "Zo linear."}));
}

TEST_F(ConfigurationSummary, SummaryLineForLine) {
  AppSettings().Lingua = 1;
  EXPECT_EQ(Summary(), (TLines{"Configuration", "Zo linear.", "ZB01.01 - White body - IP40  24 W - White",
                               "LED830 - lamp Warm LED", "Telaio: Bracket", "Length: 1200",
                               "CL01.01 - Fixing clip (n\xC2\xB0  3)  - White", "42",
                               // the lamp holder's part line and lamp line show only their colour
                               ".085", ".085", "Ramo2  ----------------",
                               "ZB01.B01 - White body - IP40  24 W (n\xC2\xB0 3)  - White",
                               "Ramo3  ----------------", "CL01 - Fixing clip (n\xC2\xB0 0) "}));
}

TEST_F(ConfigurationSummary, RuleBasedCompositionsAndTheirLedLabels) {
  AppSettings().Lingua = 0;
  T().Header.RuleBased = 1;
  T().Counts.NextInsert = 1;  // no parts
  TLines lines;
  ShowAggregateSummary(engine, folder, set, lines);
  EXPECT_EQ(lines, (TLines{"Configurazione", "Zo lineare."}));  // neither LINEA nor TIPOLAMP

  const int kelvin = Attrib("TSORGE", {"3000"}, kAttribStruttura, 0);
  T().Attrib(kelvin).Description = "Tonalita";
  const int side = Attrib("BINARIO_2", {"2"}, kAttribStruttura, 0);
  T().Attrib(side).Description = "Binari lato 2";
  const int lampType = Attrib("TIPOLAMP", {"LED", "FLUO"}, kAttribList, 0);
  for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9}) T().Attrib(n).Flags = 2;  // only the new ones show
  GetCurrentValueIndexes(T(), set);
  ShowAggregateSummary(engine, folder, set, lines);
  EXPECT_EQ(lines, (TLines{"Configurazione", "Zo lineare.", "Temperatura colore (K): 3000", "Binari lato 2: 2"}));

  const int line = Attrib("LINEA", {"VA30"}, kAttribList, 0);
  GetCurrentValueIndexes(T(), set);
  ShowAggregateSummary(engine, folder, set, lines);
  EXPECT_EQ(lines, (TLines{"Configurazione", "Zo lineare.", "Temperatura colore (K): 3000",
                           "N. tratti High Contrast lato 2: 2"}));

  set[static_cast<std::size_t>(lampType - 1)] = 2;  // FLUO
  ShowAggregateSummary(engine, folder, set, lines);
  EXPECT_EQ(lines, (TLines{"Configurazione", "Zo lineare.", "Tonalita: 3000", "Binari lato 2: 2"}));

  // Not rule-based: the attributes' own labels whatever the values.
  T().Header.RuleBased = 0;
  set[static_cast<std::size_t>(lampType - 1)] = 1;
  ShowAggregateSummary(engine, folder, set, lines);
  EXPECT_EQ(lines, (TLines{"Configurazione", "Zo lineare.", "Tonalita: 3000", "Binari lato 2: 2"}));
  EXPECT_EQ(T().Attrib(line).CurrentValue, "VA30");
}

TEST_F(ConfigurationSummary, SummaryInAnotherLanguageLeavesTheProgramLanguage) {
  AppSettings().Lingua = 1;
  TLines lines;
  ShowAggregateSummaryInLanguage(engine, folder, 1, set, lines);
  EXPECT_EQ(AppSettings().Lingua, 1);
  EXPECT_EQ(lines.at(0), "Configurazione");
  EXPECT_EQ(lines.at(2), "ZB01.01 - Corpo bianco - IP40  24 W - Bianco");
  EXPECT_EQ(lines.at(6), "CL01.01 - Clip di fissaggio (n\xC2\xB0  3)  - Bianco");
}

}  // namespace
}  // namespace zo::test
