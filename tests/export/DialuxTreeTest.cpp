// The object tree of a DIALux export on hand-built descriptors: the calls
// one node makes, worked out from the component's order of calls, and the
// tree the walk builds for one light, a group of parts that an angle turns,
// and a source no step places.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/LdsLoad.h"
#include "export/BuildDialuxObjects.h"
#include "export/DoAddDialuxObject.h"
#include "export/ExportLog.h"
#include "export/InsertPlacement.h"
#include "export/UldRecorder.h"
#include "tests/TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

std::string SmallLdt() {
  const char* lines[] = {"Zo demo", "1", "1", "1", "0", "3", "45", "R-1", "Zo 50 opal", "ZO50", "zo.ldt", "12.12.26",
                         "1120", "50", "70", "1100", "40", "0", "0", "0", "0", "100", "85", "1", "0", "1", "1",
                         "LED 840", "3400", "840", "80", "28", "0.5", "0.55", "0.6", "0.65", "0.7", "0.75", "0.8",
                         "0.85", "0.9", "0.95", "0", "0", "45", "90", "318.3", "225.1", "0"};
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TLdsTables& AllocatedTables(TConfigEngine& engine) {
  EXPECT_TRUE(LdsAllocTables(engine));
  return engine.Tables();
}

class DialuxTreeTest : public ::testing::Test {
 protected:
  DialuxTreeTest() {
    symbols = folder.path().string() + "/";
    state.Creator = &recorder;
    state.Luminaire = recorder.NewLuminaire();
    state.SymbolsFolder = symbols;
    state.MainBodyCode = "ZO50";
    state.SourceCaptions = {"Sorgente", "Source", "Quelle", "Source fr", "Fuente"};
    state.PlacementTransform = [this](int insert, bool, bool withRotations, bool withScale) {
      TMatrix4 m;
      InsertRotationTransform(tables, insert, withRotations, withScale, m);
      return m;
    };
    Model("DUMMY");
    std::ofstream(folder.path() / "SOURCE_1.LDT", std::ios::binary) << SmallLdt();
    tables.Counts.NextInsert = 1;
    tables.Counts.NextSource = 1;
    tables.Counts.NextAngle = 1;
  }

  void Model(const std::string& name) {
    std::ofstream(folder.path() / (name + "_1000_1000_1000.m3d"), std::ios::binary) << "m3d " << name;
  }

  int Insert(const std::string& name, TPoint3D position = {}, std::uint8_t level = 1) {
    const int i = tables.Counts.NextInsert++;
    TLdsInsert& insert = tables.Insert(i);
    insert.FileName = name + ".DXF";
    insert.Name = name;
    insert.Scale = {1, 1, 1};
    insert.RotationCount = 1;
    insert.Position = position;
    insert.Level = level;
    Model(name);
    return i;
  }

  // A source on the insert, lit, exported as the next number.
  int Source(int insert, TPoint3D position = {}) {
    const int s = tables.Counts.NextSource++;
    TLdsSource& source = tables.Source(s);
    source.InsertIndex = insert;
    source.Position = position;
    source.FluxDirection = {0, 0, -1};
    source.Active = 1;
    TDialuxExportSource exported;
    exported.FilePath = (folder.path() / "SOURCE_1.LDT").string();
    exported.PhotometryName = "Zo 50 opal";
    exported.Lamp.Code = "LED840";
    exported.Lamp.SpareCodes[0] = "LED";
    exported.Lamp.Power = 10;
    exported.Lamp.Flux = 1000;
    exported.Lamp.ColourTemperature = 4000;
    exported.Lamp.ColourRendering = 80;
    exported.Lamp.Base = "  ";
    exported.LampCount = 2;
    exported.Watts = 24;
    exported.Coefficient = 0.9;
    state.Sources.push_back(exported);
    return s;
  }

  void Acting(int a, const std::string& name, const std::vector<int>& inserts, std::uint8_t axis = 0) {
    tables.Counts.NextAngle = std::max(tables.Counts.NextAngle, a + 1);
    TLdsAngle& angle = tables.Angle(a);
    angle.Name = name;
    angle.RangeMin = -90;
    angle.RangeMax = 90;
    angle.ActonCount = 1;
    for (int insert : inserts) {
      const auto at = static_cast<std::size_t>(angle.ActonCount - 1);
      angle.Targets[at] = insert;
      angle.Actons[at] = {0, axis, {}};
      angle.Factors[at] = 1;
      ++angle.ActonCount;
    }
  }

  TDialuxTreeResult Build() {
    TDialuxTreeInputs inputs{engine, std::vector<bool>(static_cast<std::size_t>(tables.Counts.NextAngle), true), {},
                             {}, {}};
    return BuildDialuxObjects(state, inputs);
  }

  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : recorder.Journal())
      if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
  }

  std::string Path(const std::string& name) const { return (folder.path() / name).string(); }

  test::TempFolder folder;
  std::string symbols;
  TConfigEngine engine;
  TLdsTables& tables = AllocatedTables(engine);
  TDlxLevels levels;
  TDataItemList items;
  TLeoList leos;
  TUldRecorder recorder;
  TDialuxBuildState state{.Tables = tables, .Levels = levels, .DataItems = items, .Leos = leos};
  TRecordingExportLog log;
  TScopedExportLog installed{log};
};

TEST_F(DialuxTreeTest, OneNodeMakesItsItemLightAndLampSetInOrder) {
  const int body = Insert("BODY");
  Source(body);
  TDialuxObjects objects;
  ASSERT_TRUE(DoAddDialuxObject(state, {true, true, true, false, 1, body, 1, 1}, objects));
  const std::vector<std::string> expected = {
      "creator.NewLuminaire(luminaire1)",
      "creator.NewDataItem(dataItem1)",
      R"(dataItem1.SetItemName("BODY"))",
      "dataItem1.Slot10(1)",
      "dataItem1.Slot87()",
      "dataItem1.SetItemPosition((0 0 0))",
      "dataItem1.SetItemRotation((0 0 0))",
      "dataItem1.LoadModel(\"" + symbols + "BODY_1000_1000_1000.m3d\")",
      "luminaire1.AddDataItem(dataItem1)",
      "creator.NewLightEmittingObject(light1)",
      "light1.LoadPhotometry(\"" + Path("SOURCE_1.LDT") + "\")",
      R"(dataItem1.SetItemCaption(0, "Source 1"))",
      R"(dataItem1.SetItemCaption(1040, "Sorgente 1"))",
      R"(dataItem1.SetItemCaption(2057, "Source 1"))",
      R"(dataItem1.SetItemCaption(1031, "Quelle 1"))",
      R"(dataItem1.SetItemCaption(1036, "Source fr 1"))",
      R"(dataItem1.SetItemCaption(1034, "Fuente 1"))",
      R"(light1.SetObjectName("Zo 50 opal"))",
      "light1.Slot36(4)",
      "light1.Slot86(3)",
      "light1.Slot84(1)",
      "dataItem1.AddLightObject(light1)",
      "light1.GetLampSet(0)",
      R"(lampSet1.SetLampSetName(0, "LED840"))",
      "lampSet1.SetLampKind(1)",
      R"(lampSet1.SetLampType("LED"))",
      R"(lampSet1.SetLampBase("/"))",
      "lampSet1.SetColourTemperature(4000)",
      "lampSet1.SetColourRendering(80)",
      "lampSet1.SetLampCount(2)",
      "lampSet1.SetLampPower(10)",
      "lampSet1.SetSystemPower(24)",
      "lampSet1.SetLampFlux(2000)",  // 2 lamps of 1000 lm
      "lampSet1.SetLampFactor(0.9)",
  };
  EXPECT_EQ(recorder.Journal(), expected);
  EXPECT_EQ(levels.At(1).Item, objects.Item);
  EXPECT_EQ(levels.At(1).Value, body);
  EXPECT_EQ(state.ModelName, "BODY_1000_1000_1000");
  EXPECT_EQ(state.LastLightObject, objects.Lights.at(0));
  EXPECT_EQ(FindLeoEntry(leos, objects.Lights[0].get())->Value2, 1);
  EXPECT_FALSE(state.ExportFailed);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DialuxTreeTest, SpectraEmergencyAndDummyShapeTheNode) {
  const int body = Insert("BODY");
  Source(body);
  TDialuxSpectrum warm{"3000K", 0.4, 0.35, 3000, {450, 550}, {0.2, 1}};
  TDialuxSpectrum cold{"6500K", 0.75, 0.65, 6500, {450, 550}, {1, 0.8}};
  struct TCase {
    std::size_t spectra;
    std::optional<double> emergency;
    std::size_t lights;
    bool emergencyLight;
  };
  // Five spectra are more than DIALux takes per source: one light without
  // spectral data. A negative coefficient is an emergency light only.
  for (const TCase& c : {TCase{2, std::nullopt, 2, false}, TCase{5, std::nullopt, 1, false},
                         TCase{0, 0.5, 1, true}, TCase{0, -0.5, 0, true}}) {
    state.Sources[0].Spectra.assign(c.spectra, warm);
    if (c.spectra == 2) state.Sources[0].Spectra[1] = cold;
    state.Sources[0].EmergencyFactor = c.emergency;
    TUldRecorder fresh;
    state.Creator = &fresh;
    state.Luminaire = fresh.NewLuminaire();
    levels.Clear();
    TDialuxObjects objects;
    ASSERT_TRUE(DoAddDialuxObject(state, {true, true, true, false, 1, body, 1, 1}, objects));
    EXPECT_EQ(objects.Lights.size(), c.lights);
    EXPECT_EQ(objects.EmergencyLight != nullptr, c.emergencyLight);
    const std::vector<std::string>& journal = fresh.Journal();
    const auto has = [&](const std::string& line) { return std::ranges::find(journal, line) != journal.end(); };
    if (c.spectra == 2) {
      EXPECT_TRUE(has(R"(light1.SetObjectName("Zo 50 opal_3000K"))"));
      EXPECT_TRUE(has(R"(light2.SetObjectName("Zo 50 opal_6500K"))"));
      EXPECT_TRUE(has(R"(lampSet2.SetLampSetName(0, "LED840_6500K"))"));
      EXPECT_TRUE(has("lampSet2.SetColourTemperature(6500)"));
      EXPECT_TRUE(has("lampSet2.SetLampPower(7.5)"));   // 10 W x 0.75
      EXPECT_TRUE(has("lampSet2.SetSystemPower(18)"));  // 24 W x 0.75
      EXPECT_TRUE(has("lampSet2.SetLampFlux(1300)"));     // 2 x 1000 lm x 0.65
      EXPECT_TRUE(has("lampSet2.SetSpectrum((450 550), (1 0.8))"));
    }
    if (c.spectra == 5) {
      EXPECT_FALSE(std::ranges::any_of(journal, [](auto& l) { return l.find("Spectrum") != l.npos; }));
    }
    if (c.emergencyLight) {
      const std::string n = c.lights ? "2" : "1";
      EXPECT_TRUE(has("light" + n + R"(.SetObjectName("Zo 50 opal_emer"))"));
      EXPECT_TRUE(has("dataItem1.AddEmergencyObject(light" + n + ")"));
      EXPECT_TRUE(has("lampSet" + n + ".SetLampKind(2)"));
      EXPECT_TRUE(has("lampSet" + n + ".SetEmergencyFactor(0.5)"));
      EXPECT_FALSE(has("lampSet" + n + ".SetColourTemperature(4000)"));
    }
  }

  // A dummy part: its name marked, the placeholder model, no light of its own.
  TUldRecorder fresh;
  state.Creator = &fresh;
  levels.Clear();
  TDialuxObjects objects;
  ASSERT_TRUE(DoAddDialuxObject(state, {true, false, false, true, 1, body, 1, 1}, objects));
  EXPECT_EQ(fresh.Journal()[6], R"(dataItem1.SetItemName("dm_BODY"))");
  EXPECT_EQ(fresh.Journal()[7], "dataItem1.LoadModel(\"" + symbols + "DUMMY_1000_1000_1000.m3d\")");
}

TEST_F(DialuxTreeTest, LevelAndSourceErrorsFailTheExport) {
  const int body = Insert("BODY");
  Source(body);
  struct TCase {
    int level;
    int exportSource;
    std::string line;
  };
  for (const TCase& c : {TCase{0, 1, "DoAddDialuxObject: level zero"},
                         TCase{11, 1, "DoAddDialuxObject: too many levels"},
                         TCase{3, 1, "DoAddDialuxObject: parent level not found"}}) {
    log.Clear();
    state.ExportFailed = false;
    TDialuxObjects objects;
    EXPECT_FALSE(DoAddDialuxObject(state, {true, true, true, false, c.level, body, c.exportSource, 1}, objects));
    EXPECT_TRUE(state.ExportFailed);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
  // A light without its exported source: the item stands, the export fails.
  log.Clear();
  state.ExportFailed = false;
  TDialuxObjects objects;
  EXPECT_TRUE(DoAddDialuxObject(state, {true, true, true, false, 1, body, -1, 1}, objects));
  EXPECT_TRUE(state.ExportFailed);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"DoAddDialuxObject: lamp / source not found"});

  // A light for a level that has no item yet.
  log.Clear();
  state.ExportFailed = false;
  levels.Clear();
  EXPECT_FALSE(DoAddDialuxObject(state, {false, true, true, false, 1, body, 1, 1}, objects));
  EXPECT_TRUE(state.ExportFailed);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"DoAddDialuxObject: no data item at level 1"});

  // A model that cannot be loaded ends the node with its own log line.
  fs::remove(folder.path() / "BODY_1000_1000_1000.m3d");
  log.Clear();
  state.ExportFailed = false;
  EXPECT_FALSE(DoAddDialuxObject(state, {true, false, false, false, 1, body, 1, 1}, objects));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("DLX_LoadModel3D: cannot read the model file"));
}

TEST_F(DialuxTreeTest, OneLightInsertStandsBesideTheStructure) {
  const int cap = Insert("CAP", {0, 0, 0}, 1);
  const int body = Insert("BODY", {100, 0, 50}, 1);
  Source(body, {560, 0, -10});
  const TDialuxTreeResult result = Build();
  EXPECT_EQ(result.PlacedAs, std::vector<std::uint8_t>{1});
  EXPECT_EQ(Lines("luminaire1.AddDataItem"),
            (std::vector<std::string>{"luminaire1.AddDataItem(dataItem1)", "luminaire1.AddDataItem(dataItem2)"}));
  EXPECT_EQ(Lines("dataItem1.SetItemName"), std::vector<std::string>{R"(dataItem1.SetItemName("CAP"))"});
  EXPECT_EQ(Lines("dataItem2.SetItemName"), std::vector<std::string>{R"(dataItem2.SetItemName("BODY"))"});
  EXPECT_EQ(Lines("dataItem2.AddLightObject"), std::vector<std::string>{"dataItem2.AddLightObject(light1)"});
  // The body at (0.1, 0, 0.05) m and its light at the source's (0.56, 0, -0.01) m
  // relative to it.
  EXPECT_EQ(Lines("dataItem2.SetItemPosition").back(), "dataItem2.SetItemPosition((0.1 0 0.05))");
  EXPECT_EQ(Lines("light1.SetObjectPosition").back(), "light1.SetObjectPosition((0.56 0 -0.01))");
  EXPECT_EQ(items.Entries.size(), 2u);
  EXPECT_EQ(leos.Entries.size(), 1u);
  EXPECT_FALSE(state.ExportFailed);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  (void)cap;
}

// A light whose file the component does not load is lost: the node says
// so, naming the source, the file and the reader's reason, and the export
// fails instead of delivering the luminaire without that light.
TEST_F(DialuxTreeTest, ALightWhoseFileDoesNotLoadFailsTheExport) {
  const int body = Insert("BODY", {100, 0, 50}, 1);
  Source(body, {560, 0, -10});
  const std::string file = Path("SOURCE_1.LDT");
  for (const std::string& content : {std::string("Zo demo\r\n1\r\n9\r\n"), std::string()}) {
    SCOPED_TRACE(content.size());
    if (content.empty()) {
      fs::remove(file);
    } else {
      std::ofstream(file, std::ios::binary) << content;
    }
    log.Clear();
    state.ExportFailed = false;
    TDialuxObjects objects;
    EXPECT_FALSE(DoAddDialuxObject(state, {true, true, true, false, 1, body, 1, 1}, objects));
    EXPECT_TRUE(state.ExportFailed);
    EXPECT_TRUE(objects.Lights.empty());
    const std::string reason = content.empty() ? "cannot read the photometry file"
                                               : "the photometry file is malformed: line 3: Isym: out of its range 0..4";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "DLX_LoadFileLEO: " + reason + " " + file,
                               "DoAddDialuxObject: light source 1: " + file + " does not load (" + reason +
                                   "), the light is lost",
                           }));
  }
  // Built as part of the tree, the node's lost light fails the export too.
  log.Clear();
  state.ExportFailed = false;
  levels.Clear();
  static_cast<void>(Build());
  EXPECT_TRUE(state.ExportFailed);
  for (const std::string& call : recorder.Journal()) EXPECT_EQ(call.find("AddLightObject"), std::string::npos) << call;
  const std::vector<std::string>& lines = log.Lines();
  EXPECT_NE(std::ranges::find(lines, "BuildDialuxObjects: the light of source 1 was not added"), lines.end());
}

TEST_F(DialuxTreeTest, PartsTurnedWithTheLightHangBelowItsPivot) {
  // Two lit modules, each turned with its optic by an angle of its own.
  const int frame = Insert("FRAME", {}, 1);
  const int led1 = Insert("LED", {0, 0, 0});
  const int opt1 = Insert("OPT", {0, 0, -20});
  const int led2 = Insert("LED", {1000, 0, 0});
  const int opt2 = Insert("OPT", {1000, 0, -20});
  Source(led1);
  Source(led2);
  Acting(1, "TILT1", {led1, opt1});
  Acting(2, "TILT2", {led2, opt2});
  const TDialuxTreeResult result = Build();
  EXPECT_EQ(result.PlacedAs, (std::vector<std::uint8_t>{2, 2}));
  // The frame is the structure at level 1; each LED board hangs from it at
  // level 2 with its light, turnable about x, and its optic one level deeper.
  EXPECT_EQ(Lines("dataItem1.AddChildItem"),
            (std::vector<std::string>{"dataItem1.AddChildItem(dataItem2)", "dataItem1.AddChildItem(dataItem4)"}));
  EXPECT_EQ(Lines("dataItem2.AddChildItem"), std::vector<std::string>{"dataItem2.AddChildItem(dataItem3)"});
  EXPECT_EQ(Lines("dataItem4.AddChildItem"), std::vector<std::string>{"dataItem4.AddChildItem(dataItem5)"});
  EXPECT_EQ(Lines("luminaire1.AddDataItem"), std::vector<std::string>{"luminaire1.AddDataItem(dataItem1)"});
  EXPECT_EQ(Lines("dataItem2.AddLightObject"), std::vector<std::string>{"dataItem2.AddLightObject(light1)"});
  EXPECT_EQ(Lines("dataItem4.AddLightObject"), std::vector<std::string>{"dataItem4.AddLightObject(light2)"});
  EXPECT_EQ(Lines("dataItem2.SetRotationRangeX"),
            std::vector<std::string>{"dataItem2.SetRotationRangeX(true, -90, 90, 1, 0)"});
  // The second optic below its board at (1, 0, 0) m.
  EXPECT_EQ(Lines("dataItem4.SetItemPosition").back(), "dataItem4.SetItemPosition((1 0 0))");
  EXPECT_EQ(Lines("dataItem5.SetItemPosition").back(), "dataItem5.SetItemPosition((0 0 -0.02))");
  // Its angle is adjustable on the board's level already.
  EXPECT_TRUE(Lines("dataItem5.SetRotationRange").empty());
  EXPECT_FALSE(state.ExportFailed);
  EXPECT_TRUE(log.Lines().empty());
  (void)frame;
}

TEST_F(DialuxTreeTest, TwoAnglesOnTheLightMakeAPivotLevelAndOneBelow) {
  // A tilt turns the light with its reflector, a rotation turns the light
  // with its cover: the reflector heads the group, the light and the cover
  // hang one level below it.
  Insert("FRAME", {}, 1);
  const int reflector = Insert("REFL", {0, 0, 100});
  const int led = Insert("LED", {500, 0, 0});
  const int cover = Insert("COVER", {600, 0, 0});
  Source(led);
  Acting(1, "TILT", {led, reflector}, 0);
  Acting(2, "SPIN", {led, cover}, 2);
  const TDialuxTreeResult result = Build();
  EXPECT_EQ(result.PlacedAs, std::vector<std::uint8_t>{3});
  EXPECT_FALSE(result.SecondPlacement);
  EXPECT_EQ(Lines("luminaire1.AddDataItem"),
            (std::vector<std::string>{"luminaire1.AddDataItem(dataItem1)", "luminaire1.AddDataItem(dataItem2)"}));
  EXPECT_EQ(Lines("dataItem2.SetItemName"), std::vector<std::string>{R"(dataItem2.SetItemName("REFL"))"});
  EXPECT_EQ(Lines("dataItem2.AddChildItem"),
            (std::vector<std::string>{"dataItem2.AddChildItem(dataItem3)", "dataItem2.AddChildItem(dataItem4)"}));
  EXPECT_EQ(Lines("dataItem3.AddLightObject"), std::vector<std::string>{"dataItem3.AddLightObject(light1)"});
  // The reflector moved back onto its pivot, its own origin: (0, 0, 0.1) -
  // (0, 0, 0.1). The cover relative to the reflector at the origin, moved
  // back by the light's pivot: (0.6, 0, 0) - (0.5, 0, 0).
  EXPECT_EQ(Lines("dataItem2.SetItemPosition").back(), "dataItem2.SetItemPosition((0 0 0))");
  const TUldVector cover4 = state.Levels.At(2).Item->GetItemPosition();
  EXPECT_NEAR(cover4[0], 0.1, 1e-12);
  EXPECT_NEAR(cover4[2], 0, 1e-12);
  // Both angles turn the light's item, below the structure's level.
  EXPECT_EQ(Lines("dataItem3.SetRotationRange"),
            (std::vector<std::string>{"dataItem3.SetRotationRangeX(true, -90, 90, 1, 0)",
                                      "dataItem3.SetRotationRangeZ(true, -90, 90, 1, 0)"}));
  EXPECT_FALSE(state.ExportFailed);
  EXPECT_TRUE(log.Lines().empty());
  (void)cover;
}

TEST_F(DialuxTreeTest, EveryModuleOfARuleBasedLuminaireHasItsBoardUnderItsLight) {
  // The rules cut the luminaire into two 1,120 mm modules: an end cap, then
  // a LED board per module with its source in the board's middle; a third
  // source sits on the first board at a quarter of its length.
  tables.Header.RuleBased = true;
  Insert("CAP", {-20, 0, 0}, 1);
  const int led1 = Insert("LED1120", {0, 0, 0});
  const int led2 = Insert("LED1120", {1120, 0, 0});
  Source(led1, {560, 0, -10});
  Source(led2, {560, 0, -10});
  Source(led1, {280, 0, -10});
  const TDialuxTreeResult result = Build();
  EXPECT_EQ(result.PlacedAs, (std::vector<std::uint8_t>{1, 1, 1}));
  // The cap is the structure; each board stands beside it at level 1.
  EXPECT_EQ(Lines("luminaire1.AddDataItem"),
            (std::vector<std::string>{"luminaire1.AddDataItem(dataItem1)", "luminaire1.AddDataItem(dataItem2)",
                                      "luminaire1.AddDataItem(dataItem3)"}));
  EXPECT_TRUE(Lines("dataItem2.AddChildItem").empty());
  EXPECT_EQ(Lines("dataItem2.SetItemName"), std::vector<std::string>{R"(dataItem2.SetItemName("LED1120"))"});
  EXPECT_EQ(Lines("dataItem3.SetItemName"), std::vector<std::string>{R"(dataItem3.SetItemName("LED1120"))"});
  EXPECT_EQ(Lines("dataItem2.AddLightObject"),
            (std::vector<std::string>{"dataItem2.AddLightObject(light1)", "dataItem2.AddLightObject(light3)"}));
  EXPECT_EQ(Lines("dataItem3.AddLightObject"), std::vector<std::string>{"dataItem3.AddLightObject(light2)"});
  // Parts at their inserts' positions in metres; each light at its source's
  // position on its own board, not on the first one (light 2 would be at
  // 1.12 + 0.56 there).
  EXPECT_EQ(Lines("dataItem1.SetItemPosition").back(), "dataItem1.SetItemPosition((-0.02 0 0))");
  EXPECT_EQ(Lines("dataItem2.SetItemPosition").back(), "dataItem2.SetItemPosition((0 0 0))");
  EXPECT_EQ(Lines("dataItem3.SetItemPosition").back(), "dataItem3.SetItemPosition((1.12 0 0))");
  EXPECT_EQ(Lines("light1.SetObjectPosition").back(), "light1.SetObjectPosition((0.56 0 -0.01))");
  EXPECT_EQ(Lines("light2.SetObjectPosition").back(), "light2.SetObjectPosition((0.56 0 -0.01))");
  EXPECT_EQ(Lines("light3.SetObjectPosition").back(), "light3.SetObjectPosition((0.28 0 -0.01))");
  EXPECT_EQ(items.Entries.size(), 3u);
  EXPECT_EQ(leos.Entries.size(), 3u);
  EXPECT_FALSE(state.ExportFailed);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(DialuxTreeTest, ALitPartWithoutItsExportedSourceFailsTheExport) {
  // Two lit modules with no angle, only the first source exported: the
  // second module is built as a structure part, whose light has no source.
  const int led1 = Insert("LED", {0, 0, 0});
  Source(led1);
  const int led2 = Insert("LED", {1000, 0, 0});
  Source(led2);
  state.Sources.pop_back();
  const TDialuxTreeResult result = Build();
  EXPECT_EQ(result.PlacedAs, std::vector<std::uint8_t>{2});
  EXPECT_TRUE(state.ExportFailed);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"DoAddDialuxObject: lamp / source not found"});
}

}  // namespace
}  // namespace zo
