/*
 * Checks how a source of an instance gets its lamp data. The curve's figures come from the
 * extension table or, failing that, from a cache file built out of the curve tables; the lamp code
 * comes from the instance's attribute snapshot; both end up in an entry of the project store.
 * Entries are matched by curve, lamp code and three factors, so sources with equal combinations
 * share one index. The snapshot has to be taken again after an attribute changes, because the
 * lookup does not follow the descriptor's current values.
 */
#include "config/InstancePhotometry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DescriptorBuilder.h"
#include "app/RecordingUserInterface.h"
#include "config/InstanceAngles.h"
#include "PhotometricRecordsFixture.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// A descriptor with a lamp attribute, a store and an instance over the
// photometric records.
class InstancePhotometry : public test::PhotometricRecordsTest {
 protected:
  // The base class goes first, since the connection, the records and the root folder used below
  // are its own.
  void SetUp() override {
    test::PhotometricRecordsTest::SetUp();
    TOdbcStatement statement(*net);
    statement.Execute(
        "INSERT INTO FOTOESTE (\"Codice curva\", EST_Emettenza, EST_FattoreForma) VALUES ('ZD-BAT', 1.5, 3)");
    temp = root.path() / "tmp";
    fs::create_directory(temp);
    engine.TempFolder = temp.string() + "/";
    lamp = build.Attrib("LAMP", {"LED1", "LED2"}, kAttribSorgente);
    engine.Tables().Attrib(lamp).CurrentValue = "LED2";
    // Taken only after LAMP is set to its second value, so the instance carries LED2 rather than
    // LED1.
    SnapshotAttributeValues(engine.Tables(), instance);
    instance.SourceCount = 2;
    context = std::make_unique<TInstancePhotometry>(
        TInstancePhotometry{engine, store, active, layer, *foto, *records});
  }
  void TearDown() override {
    // The context was made from tables and records held by the base class, so it is released
    // before they are.
    context.reset();
    test::PhotometricRecordsTest::TearDown();
  }

  fs::path temp;
  test::AllocatedEngine engine;
  test::DescriptorBuilder build{engine};
  int lamp = 0;
  TProjectStore store;
  TFotomActiveTable active;
  TInstanceRecord instance;
  std::unique_ptr<TInstancePhotometry> context;
};

TEST_F(InstancePhotometry, CacheFilesAreFoundOrBuiltFromTheCurveTables) {
  // Code, folder and kind are all written by the call: kind goes in as 0 and comes back as 1 for
  // this descriptor.
  std::string code = "ZD-COS";
  std::string folder;
  std::int32_t kind = 0;
  ASSERT_TRUE(ResolveCurveCacheFile(*context, code, folder, kind));
  EXPECT_EQ(code, "ZD-COS");
  EXPECT_EQ(folder, engine.TempFolder);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(fs::exists(temp / "ZD-COS"));

  // Suffixed files: the exterior kind looks for "_E" first, the interior one for "_I".
  fs::copy_file(temp / "ZD-COS", temp / "ZD-X_I");
  fs::copy_file(temp / "ZD-COS", temp / "ZD-X_E");
  // Both files exist, so the suffix that comes back tells which one was tried first: aggregate
  // type 0 gives "_I" and kind 1, type 1 gives "_E" and kind 2. Code and kind are reset in each
  // round because the call changes them.
  for (const auto& [aggregate, suffix] : {std::pair{0, "_I"}, std::pair{1, "_E"}}) {
    engine.Tables().Header.AggregateType = static_cast<std::uint8_t>(aggregate);
    code = "ZD-X";
    kind = 0;
    ASSERT_TRUE(ResolveCurveCacheFile(*context, code, folder, kind));
    EXPECT_EQ(code, std::string("ZD-X") + suffix);
    EXPECT_EQ(kind, aggregate + 1);
  }

  code = "ZD-NONE";
  EXPECT_FALSE(ResolveCurveCacheFile(*context, code, folder, kind));
  code = "../ZD-COS";  // no name leaves the folder
  EXPECT_FALSE(ResolveCurveCacheFile(*context, code, folder, kind));

  engine.TempFolder = (temp / "missing").string() + "/";
  // Starting from 2 shows that the call itself sets the kind to 1. It does so for a folder that
  // does not exist and again for an empty folder name, and returns true both times.
  kind = 2;
  EXPECT_TRUE(ResolveCurveCacheFile(*context, code, folder, kind));
  EXPECT_EQ(kind, 1);
  engine.TempFolder.clear();
  kind = 2;
  EXPECT_TRUE(ResolveCurveCacheFile(*context, code, folder, kind));
  EXPECT_EQ(folder, "");
  EXPECT_EQ(kind, 1);
}

// ZD-COS is stored with 24 sections, 2000 lm, all of it downward, 80 %
// efficiency: the cache header holds 24 planes, 2000, 0 lm up and 1600 lm out.
TEST_F(InstancePhotometry, CurveFiguresFromTheExtensionTableOrTheCacheFile) {
  TCurveFigures figures;
  std::int32_t kind = 0;
  ASSERT_TRUE(ReadCurveExtension(*context, "ZD-COS", figures, kind));
  EXPECT_FALSE(figures.FromExtensionTable);
  EXPECT_EQ(figures.Sections, 24);
  EXPECT_EQ(figures.CatalogueFlux, 2000);
  // On this path the percent fields hold lumens taken from the cache header: 0 going up, and 2000
  // x 0.8 = 1600 leaving the luminaire. Check FromExtensionTable before reading them as
  // percentages.
  EXPECT_EQ(figures.DownwardPercent, 0);
  EXPECT_EQ(figures.EfficiencyPercent, 1600);
  EXPECT_EQ(figures.EfficiencyPercent2, 1600);
  EXPECT_EQ(kind, 1);

  kind = 0;
  ASSERT_TRUE(ReadCurveExtension(*context, "ZD-BAT", figures, kind));
  EXPECT_TRUE(figures.FromExtensionTable);
  EXPECT_EQ(figures.Emittance, 1.5);
  EXPECT_EQ(figures.FormFactor, 3);
  // The same variable held 24 sections after the call before, so 0 shows that old figures do not
  // survive.
  EXPECT_EQ(figures.Sections, 0);
  EXPECT_EQ(kind, 1);
  // A hit in the extension table is enough, and no cache file gets built for the curve.
  EXPECT_FALSE(fs::exists(temp / "ZD-BAT"));
  EXPECT_TRUE(LocateInTable(*foto, "ZD-BAT"));
  EXPECT_FALSE(LocateInTable(*foto, "ZD-COS"));

  EXPECT_FALSE(ReadCurveExtension(*context, "ZD-NONE", figures, kind));
}

// A cache file left cut short, or with figures no writer gives, is built
// again from the curve tables rather than read.
TEST_F(InstancePhotometry, ADamagedCacheFileIsBuiltAgain) {
  TCurveFigures figures;
  std::int32_t kind = 0;
  ASSERT_TRUE(ReadCurveExtension(*context, "ZD-COS", figures, kind));
  const std::uintmax_t size = fs::file_size(temp / "ZD-COS");
  // The file still exists under its name, so finding it is not enough to accept it. The original
  // size at the end of the test shows that it was written anew.
  fs::resize_file(temp / "ZD-COS", 121);
  // Cleared so that the 24 sections and 2000 lm below can only come from the second call.
  figures = {};
  kind = 0;
  ASSERT_TRUE(ReadCurveExtension(*context, "ZD-COS", figures, kind));
  EXPECT_EQ(figures.Sections, 24);
  EXPECT_EQ(figures.CatalogueFlux, 2000);
  EXPECT_EQ(fs::file_size(temp / "ZD-COS"), size);
}

TEST_F(InstancePhotometry, EqualCombinationsShareOneLampDataEntry) {
  test::RecordingUserInterface ui;
  // The lamp comes from the instance's snapshot, not from the caller.
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 1, 0, "ZD-COS", "LED2", 4.3, 0.5, 0.0), 0);
  const TLampDataEntry& entry = *store.GetLampDataEntry(0);
  EXPECT_EQ(entry.CurveName, "ZD-COS");
  EXPECT_EQ(entry.LampCode, "LED2");
  EXPECT_EQ(entry.Sections, 24);
  EXPECT_EQ(entry.NominalPower, 36);  // 35.5 rounds half to even
  EXPECT_EQ(entry.EffectivePower, 36);
  EXPECT_EQ(entry.LampFlux, 4300);
  EXPECT_EQ(entry.Efficacy, 120);
  EXPECT_EQ(entry.ColourTemperature, 3000);
  EXPECT_EQ(entry.Cri, 80);
  EXPECT_EQ(entry.LifeS, 50000);
  EXPECT_EQ(entry.LifeNs, 50000);
  EXPECT_EQ(instance.Sources[0].LampDataIndex, 0);

  // A wrong index planted here, so that the 0 below must have been written by the call that finds
  // the shared entry.
  instance.Sources[1].LampDataIndex = 7;
  // Factors match within a small tolerance: 5e-7 off still finds entry 0, while 2e-6 off in the
  // last factor makes entry 1.
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 2, 0, "ZD-COS", "LED2", 4.3 + 5e-7, 0.5, 0.0), 0);
  EXPECT_EQ(instance.Sources[1].LampDataIndex, 0);
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 2, 0, "ZD-COS", "LED2", 4.3, 0.5, 2e-6), 1);
  EXPECT_EQ(store.LampDataCount(), 2);
  EXPECT_TRUE(ui.prompts.empty());

  // Three calls but two lines, as only a new entry is logged and a shared one is not.
  EXPECT_EQ(LogLines("InstCalcoloFoto").size(), 2U);
  // The two escaped bytes are the degree sign in UTF-8, so the log text is compared as UTF-8.
  const std::vector<std::string> table = {
      "InstCalcoloFoto: nuova           0 ZD-COS    4.30   0.50   0.00",
      "   Codice  LED2",
      "   Pot.n        36",
      "   Pot.e        36",
      "   Effic    120.00",
      "   Flusso     4300",
      "   \xC2\xB0K      3000.00",
      "   IRC       80.00",
      "   Dur s     50000",
      "   Dur ns    50000",
  };
  const std::string log = LogText();
  // Joined into one string so that the table must appear whole and in this order, with no other
  // line in between.
  std::string expected;
  for (const std::string& line : table) expected += line + "\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST_F(InstancePhotometry, AnEntryWithoutCurveFiguresKeepsOnlyItsKey) {
  test::RecordingUserInterface ui;
  engine.Tables().Attrib(lamp).CurrentValue = "LED1";  // not in the lamp table: its figures stay 0
  SnapshotAttributeValues(engine.Tables(), instance);
  // The failing call returns -1 and leaves this index alone, although it has already stored an
  // entry holding the key.
  instance.Sources[0].LampDataIndex = 5;
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 1, 0, "ZD-NONE", "", 1.0, 0.0, 0.0), -1);
  EXPECT_EQ(instance.Sources[0].LampDataIndex, 5);
  const TLampDataEntry& failed = *store.GetLampDataEntry(0);
  EXPECT_EQ(failed.CurveName, "ZD-NONE");
  EXPECT_EQ(failed.Sections, 0);
  EXPECT_EQ(failed.LampCode, "LED1");  // the snapshot's lamp keys the entry
  EXPECT_EQ(LogLines("non corretta"),
            (std::vector<std::string>{"InstCalcoloFoto: nuova non corretta          0 ZD-NONE"}));

  // Its key matches again: it is reused, and the user hears that the curve has no figures.
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 1, 0, "ZD-NONE", "LED9", 1.0, 0.0, 0.0), 0);
  EXPECT_EQ(instance.Sources[0].LampDataIndex, 0);
  // One prompt over both calls, so the first one, which failed, only wrote to the log.
  EXPECT_EQ(ui.prompts.size(), 1U);

  // The failed curve still occupies entry 0, so this one becomes entry 1. The "LED2" passed in is
  // ignored in favour of the snapshot's LED1, which has no lamp record and therefore no flux.
  EXPECT_EQ(InstCalcoloFoto(*context, true, instance, 1, 0, "ZD-ISO", "LED2", 1.0, 0.0, 0.0), 1);
  EXPECT_EQ(store.GetLampDataEntry(1)->LampFlux, 0);
  EXPECT_EQ(store.GetLampDataEntry(1)->LampCode, "LED1");
}

TEST_F(InstancePhotometry, TheLampOfTheSnapshot) {
  const int second = build.Attrib("LAMP2", {"T5", "T8"}, kAttribSorgente);
  // LAMP2 was added after the fixture took its snapshot, so its value is written into the instance
  // directly.
  InstPutAngleName(engine.Tables(), second, instance, 1, "T5");
  int attribute = 0;
  std::string code;
  // Attribute 0 leaves the choice to the search, which stops at LAMP, the first lamp attribute; a
  // number picks that attribute even though LAMP comes before it.
  ASSERT_TRUE(FindInstanceLampCode(engine.Tables(), instance, 0, attribute, code));
  EXPECT_EQ(attribute, lamp);
  EXPECT_EQ(code, "LED2");
  ASSERT_TRUE(FindInstanceLampCode(engine.Tables(), instance, second, attribute, code));
  EXPECT_EQ(code, "T5");
  // A snapshot index counts only from 1 up to the number of values, here 2. With -1 and 3 neither
  // attribute qualifies, and the lookup fails although both hold a text.
  InstPutAngleName(engine.Tables(), lamp, instance, -1, "LED9");  // no value of its own
  InstPutAngleName(engine.Tables(), second, instance, 3, "T9");  // beyond its values
  EXPECT_FALSE(FindInstanceLampCode(engine.Tables(), instance, 0, attribute, code));
}

}  // namespace
}  // namespace zo
