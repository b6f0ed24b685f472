// The photometry of each light source of an instance over the demo curves
// and the test's product and lamp rows: product and coefficients per
// database, the flux factor, shared lamp data entries and the log lines.

#include <gtest/gtest.h>

#include <filesystem>

#include "DescriptorBuilder.h"
#include "InstanceFixture.h"
#include "PhotometricRecordsFixture.h"
#include "RecordingHooks.h"
#include "config/InstanceGeometry.h"
#include "config/InstancePhotometry.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class ChoosingRule : public test::RecordingHooks {
 public:
  std::map<int, std::int32_t> Choice;  // source -> tuple
  bool RunFotomTupleHook(TConfigEngine& engine, int, int source, std::int32_t& tupleNumber, TLdsTuple&) override {
    const auto chosen = Choice.find(source);
    if (chosen == Choice.end()) return false;
    tupleNumber = chosen->second;
    engine.Tables().Source(source).TupleNumber = tupleNumber;
    return true;
  }
};

// A luminaire of line ZO40 in colour W01 with LED24: two down lights on the
// body and one on an insert without photometry.
class SourcePhotometry : public test::PhotometricRecordsTest {
 protected:
  void SetUp() override {
    test::PhotometricRecordsTest::SetUp();
    fs::create_directory(root.path() / "tmp");
    engine.TempFolder = (root.path() / "tmp").string() + "/";
    engine.InstallHooks(&rule);
    TLdsTables& t = engine.Tables();
    line = build.Attrib("LINE", {"ZO40", "ZO60"}, kAttribListino);
    t.Attrib(line).Flags = 1;
    lampAttrib = build.Attrib("LAMP", {"LED24", "LED40"}, kAttribSorgente);
    colour = build.Attrib("COLOR", {"W01", "B02"}, kAttribColore);
    t.Attrib(colour).OnlyIfAttrib = line;
    body = build.Insert("BODY");
    fotom = test::AddFotom(t, "MAIN_DW", "ZD-COS", {line, lampAttrib, colour});
    test::AddSource(t, body, {0, 0, 0}, {0, 0, -1}, fotom);
    test::AddSource(t, body, {500, 0, 0}, {0, 0, -1}, fotom);
    test::AddSource(t, body, {900, 0, 0}, {0, 0, -1}, 0);
    context = std::make_unique<TInstancePhotometry>(
        TInstancePhotometry{engine, store, active, layer, *foto, *records});
    ASSERT_EQ(store.NewProductEntry(), 0);
  }
  void TearDown() override {
    context.reset();
    test::PhotometricRecordsTest::TearDown();
  }

  void Export() {
    InitWorkInstance(engine, store, kWorkInstance, [this](TInstanceRecord& instance, int k) {
      return InstCalcoloFotometricaIST(*context, -1, instance, k);
    });
  }
  const TInstanceRecord& Work() { return *store.GetInstance(kWorkInstance); }

  test::AllocatedEngine engine;
  ChoosingRule rule;
  test::DescriptorBuilder build{engine};
  int line = 0, lampAttrib = 0, colour = 0, body = 0, fotom = 0;
  TProjectStore store;
  TFotomActiveTable active;
  std::unique_ptr<TInstancePhotometry> context;
};

// Code list ZO40, DOWN, DW (a photometry named _DW) and ZO40.01 (accessory
// and colour): the product ZO40+LED24 with two LED24 of 2400 lm and
// photometric coefficient 0.9; the colour coefficient of (ZO40, W01) is 1.1.
TEST_F(SourcePhotometry, ProductLampAndCoefficientsOfASource) {
  engine.Tables().Fotom(fotom).CurrentFile = "ZD-COS";
  TSourceProductResult network;
  ASSERT_TRUE(FTM_TrovaProdottiELampadeCoeff(engine, *records, *foto, 1, kNetworkDatabase, network));
  EXPECT_EQ(network.CodeList, (std::vector<std::string>{"ZO40", "DOWN", "DW", "ZO40.01"}));
  EXPECT_EQ(network.Product.Code, "ZO40+LED24");
  EXPECT_EQ(network.Lamp.Code, "LED24");
  EXPECT_EQ(network.Flux, 4800);
  EXPECT_NEAR(network.Coefficient, 1.1 * 0.9, 1e-12);
  EXPECT_EQ(network.AccessoryText, "ZO40");
  EXPECT_EQ(network.ColourText, "W01");
  EXPECT_TRUE(network.ProductFound);
  EXPECT_FALSE(network.ProductDefaulted);

  TSourceProductResult user;
  EXPECT_FALSE(FTM_TrovaProdottiELampadeCoeff(engine, *records, *foto, 1, kUserDatabase, user));
  EXPECT_FALSE(user.LampFound);
  EXPECT_EQ(user.Coefficient, 1.0);

  // A lamp without a product of its own counts with a product taken by default.
  engine.Tables().Attrib(line).CurrentValue = "ZZZZ";
  engine.Tables().Attrib(lampAttrib).CurrentValue = "LED0";
  ASSERT_TRUE(FTM_TrovaProdottiELampadeCoeff(engine, *records, *foto, 1, kNetworkDatabase, network));
  EXPECT_TRUE(network.ProductDefaulted);
  EXPECT_EQ(network.Flux, 0);
}

// Flux factor 4800 / 1000 * 0.99; both sources share one entry, whose
// catalogue flux becomes the lamps' 4800 lm.
TEST_F(SourcePhotometry, AnExportGivesEachSourceItsLampDataEntry) {
  Export();
  const TInstanceRecord& work = Work();
  ASSERT_EQ(work.SourceCount, 3);
  EXPECT_EQ(store.LampDataCount(), 1);
  EXPECT_EQ(work.Sources[0].LampDataIndex, 0);
  EXPECT_EQ(work.Sources[1].LampDataIndex, 0);
  const TLampDataEntry& entry = *store.GetLampDataEntry(0);
  EXPECT_EQ(entry.CurveName, "ZD-COS");
  EXPECT_EQ(entry.LampCode, "LED24");
  EXPECT_NEAR(entry.FluxFactor, 4.8 * 0.99, 1e-12);
  EXPECT_EQ(entry.CatalogueFlux, 4800);
  EXPECT_EQ(entry.Sections, 24);
  EXPECT_EQ(entry.LampFlux, 2400);
  EXPECT_EQ(entry.NominalPower, 24);
  EXPECT_EQ(engine.Tables().Source(1).TupleNumber, 0);  // the default file has tuple number 0

  EXPECT_EQ(LogLines("InstCalcoloFotometricaIST: ZD-COS"),
            std::vector<std::string>(2, "InstCalcoloFotometricaIST: ZD-COS    CoeffFlusso= 4.8    CoeffColore= 0.99"
                                        "    Lampada= LED24Prodotto= ZO40+LED24Accessorio= ZO40Colore=W01"));
  EXPECT_EQ(LogLines("senza fotometrica"),
            std::vector<std::string>{"ATTENZIONE: sorgente dell'istanza -1 senza fotometrica"});
  EXPECT_EQ(LogLines("InstCalcoloFoto: nuova").size(), 1U);

  // A second export finds the same entry.
  Export();
  EXPECT_EQ(store.LampDataCount(), 1);
}

TEST_F(SourcePhotometry, WithoutProductOrLampTheDefaultsAreKept) {
  engine.Tables().Attrib(lampAttrib).CurrentValue = "LEDX";
  engine.Tables().Attrib(line).CurrentValue = "ZZZZ";
  Export();
  const TLampDataEntry& entry = *store.GetLampDataEntry(0);
  EXPECT_EQ(entry.FluxFactor, 1.0);
  EXPECT_EQ(entry.CatalogueFlux, 2000);  // the curve's own
  EXPECT_EQ(entry.LampCode, "");
  EXPECT_EQ(LogLines("errore nella FTM_TrovaProdottiELampadeCoeff ZD-COS").size(), 2U);
}

TEST_F(SourcePhotometry, TuplesChosenByTheRuleGiveTheCurveAndFactors) {
  TLdsTables& t = engine.Tables();
  TLdsFotom& f = t.Fotom(fotom);
  test::AddTuple(t, fotom, {0, 0, 0}, "ZD-ISO", 1.0, 15.0, 0.0);
  f.HookBound = 1;
  t.Insert(body).Lamp = "LED40";
  t.Insert(body).Code = "ZO60";
  rule.Choice = {{1, 1}};  // nothing for source 2
  Export();
  const TInstanceRecord& work = Work();
  const TLampDataEntry& chosen = *store.GetLampDataEntry(work.Sources[0].LampDataIndex);
  EXPECT_EQ(chosen.CurveName, "ZD-ISO");
  EXPECT_EQ(chosen.Factor2, 15.0);
  EXPECT_EQ(chosen.LampCode, "LED24");  // the snapshot's lamp
  // ZO60 with LED40 and curve ZD-ISO (id 2): ZO60B, one lamp of 4000 lm.
  EXPECT_NEAR(chosen.FluxFactor, 4.0, 1e-12);
  const std::vector<std::string> found = LogLines("InstCalcoloFotometricaIST: ZD-ISO");
  ASSERT_EQ(found.size(), 1U);
  EXPECT_NE(found[0].find("Lampada= LED40Prodotto= ZO60B"), std::string::npos) << found[0];

  // The source the rule left out keeps the default curve and factors.
  EXPECT_EQ(work.Sources[1].LampDataIndex, 0);
  EXPECT_EQ(LogLines("InstCalcoloFoto: nuova non corretta"),
            (std::vector<std::string>{"InstCalcoloFoto: nuova non corretta          1 XXXXXXXXX"}));
  const TLampDataEntry& left = *store.GetLampDataEntry(1);
  EXPECT_EQ(left.CurveName, "XXXXXXXXX");
  EXPECT_EQ(left.Factor2, 0.0);
  EXPECT_EQ(left.Factor3, 0.0);

  // The entry records the snapshot's lamp, LED24, although the insert's LED40
  // gave the flux: a second export still finds it.
  Export();
  EXPECT_EQ(store.LampDataCount(), 2);
}

}  // namespace
}  // namespace zo
