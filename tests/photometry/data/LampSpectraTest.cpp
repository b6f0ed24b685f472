// LED spectra and mounting types read from the demo network database, on
// each engine (instantiated per engine by each test binary): the statements
// differ by engine, the codes are bound as values.

#include <cmath>

#include "DemoEngineDatabase.h"
#include "app/AppSettings.h"
#include "photometry/data/LampSpectra.h"
#include "photometry/data/LoadMountingTypes.h"

namespace zo {
namespace {

using TKeys = std::vector<std::string>;

class LampSpectraTest : public test::DemoEngineDatabaseTest {
 protected:
  TKeys List(const std::string& association, const std::string& lamp, TKeys keys = {}) {
    ListLampSpectra(layer, association, lamp, keys);
    return keys;
  }
  TSpectrumData Read(const std::string& key, double x) {
    TSpectrumData spectrum;
    ReadSpectrumData(layer, key, x, spectrum);
    return spectrum;
  }
};

TEST_P(LampSpectraTest, ListsTheSpectraOfAnAssociationCodeOrOfALedLamp) {
  // Ordered by spectrum name and power factor; entries already listed stay.
  EXPECT_EQ(List("ZO-DUO", "", {"kept"}), (TKeys{"kept", "1-100-50", "2-100-100"}));
  // LED-2400 carries LED 7: association code LR00007, factors of the lamp.
  EXPECT_EQ(List("  ", "LED-2400"), TKeys{"1-100-100"});
  EXPECT_EQ(List("", "led-2400"), TKeys{"1-100-100"});
  // An association code without spectra falls back to the lamp.
  EXPECT_EQ(List("NOPE", "LED-2400"), TKeys{"1-100-100"});
  EXPECT_EQ(List("NOPE", ""), TKeys{});
  EXPECT_EQ(List("", "T5-28"), TKeys{});  // no LED
  EXPECT_EQ(List("", ""), TKeys{});
}

TEST_P(LampSpectraTest, AZeroFactorIsAHundredForTheOnlySpectrumAndEmptiesAList) {
  Net("UPDATE LAMPADE_LED SET \"Spettro Kcolore\" = 0");
  EXPECT_EQ(List("", "LED-2400"), TKeys{"1-100-100"});
  Net("UPDATE SPETTRO_ASSOCIAZIONE SET Kpotenza = 0 WHERE Id_Spettro = 2");
  EXPECT_EQ(List("ZO-DUO", "", {"kept"}), TKeys{});
}

TEST_P(LampSpectraTest, CodesWithQuotesOrSqlAreLookedUpAsPlainValues) {
  Net("INSERT INTO SPETTRO_ASSOCIAZIONE (\"Codice associazione\", Id_Spettro, Kcolore, Kpotenza) VALUES (?, 2, 80, 100)",
      {"O'K"});
  EXPECT_EQ(List("O'K", ""), TKeys{"2-80-100"});
  EXPECT_EQ(List("ZO-DUO' OR '1'='1", ""), TKeys{});
  EXPECT_EQ(List("", "X' OR '1'='1"), TKeys{});
  EXPECT_EQ(List("ZO-DUO'; DELETE FROM SPETTRO; --", ""), TKeys{});
  EXPECT_EQ(List("ZO-DUO", ""), (TKeys{"1-100-50", "2-100-100"}));
  // Only an integer names a spectrum.
  EXPECT_TRUE(Read("1 OR 1=1-100-100", 250).Description.empty());
  EXPECT_TRUE(Read("1) OR (1=1-100-100", 250).Wavelengths[0].IsNull());

  Net("INSERT INTO MONTAGGI_ARTICOLI (Articolo, Montaggio) VALUES (?, 'PAR')", {"O'K"});
  std::int32_t mask = -1, relux = -1;
  std::vector<std::string> descriptions;
  EXPECT_TRUE(LoadMountingTypes(layer, "O'K", mask, relux, descriptions));
  EXPECT_EQ(mask, 2);
  EXPECT_FALSE(LoadMountingTypes(layer, "ZO-L120' OR '1'='1", mask, relux, descriptions));
  EXPECT_EQ(descriptions, std::vector<std::string>{"Parete"});
}

// Warm white rises linearly from 0 at 380 nm to 1 at 780 nm and is stored
// every nanometre; its photopic flux is 250.
TEST_P(LampSpectraTest, ReadsTheRatingsAndTheValuesEveryFiveNanometresScaled) {
  const TSpectrumData warm = Read("1-50-100", 250);
  EXPECT_EQ(warm.Description, "Bianco caldo 3000 K");  // the chromaticity's text
  EXPECT_EQ(warm.RatedColourTemperature, "3000");
  EXPECT_EQ(warm.RatedColourRendering, ">80");
  EXPECT_EQ(warm.ColourTemperature, 3000);
  EXPECT_DOUBLE_EQ(warm.ColourFactor, 0.5);
  EXPECT_DOUBLE_EQ(warm.PowerFactor, 1.0);
  ASSERT_EQ(warm.Wavelengths.size(), 81u);
  for (int i = 0; i < 81; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(warm.Wavelengths[i].IsNull());
    EXPECT_EQ(warm.Wavelengths[i].AsInteger(), 380 + 5 * i);
    // (250 / 250) · 0.5 times the stored value (5i / 400).
    EXPECT_NEAR(warm.Intensities[i].AsFloat(), 0.5 * (5.0 * i / 400), 1e-12);
  }

  // Neutral white: flat 1, photopic flux 280, no chromaticity.
  const TSpectrumData neutral = Read(" 2 - 100 - 100 ", 140);
  EXPECT_EQ(neutral.Description, "Bianco neutro Zo");
  EXPECT_DOUBLE_EQ(neutral.Intensities[0].AsFloat(), 0.5);
  EXPECT_DOUBLE_EQ(neutral.Intensities[80].AsFloat(), 0.5);
  EXPECT_EQ(neutral.Wavelengths[80].AsInteger(), 780);
}

TEST_P(LampSpectraTest, DescriptionFallsBackFromChromaticityToDescriptionToName) {
  Net("UPDATE SPETTRO SET Cromaticita = ' XX ' WHERE Id_spettro = 1");
  EXPECT_EQ(Read("1-100-100", 1).Description, "XX");
  Net("UPDATE SPETTRO SET Descrizione = '  ' WHERE Id_spettro = 2");
  EXPECT_EQ(Read("2-100-100", 1).Description, "ZO-4000K");
}

TEST_P(LampSpectraTest, WithoutPhotopicFluxTheValuesStayUnscaled) {
  for (const char* flux : {"0", "NULL"}) {
    SCOPED_TRACE(flux);
    Net(std::string("UPDATE SPETTRO SET \"Flusso fotopico\" = ") + flux + " WHERE Id_spettro = 2");
    const TSpectrumData neutral = Read("2-50-100", 140);
    EXPECT_EQ(neutral.Wavelengths[80].AsInteger(), 780);
    EXPECT_DOUBLE_EQ(neutral.Intensities[80].AsFloat(), 1.0);
    EXPECT_TRUE(std::isfinite(neutral.Intensities[0].AsFloat()));
  }
  EXPECT_NE(LogText().find("ReadSpectrumData: spectrum 2 has no photopic flux, intensities unscaled"),
            std::string::npos);
}

TEST_P(LampSpectraTest, AKeyThatNamesNoSpectrumLeavesTheOutputsEmpty) {
  for (const char* key : {"99-100-100", "abc-100-100", "1-x-100", "1-100", "", "1.5-100-100"}) {
    SCOPED_TRACE(key);
    const TSpectrumData spectrum = Read(key, 250);
    EXPECT_EQ(spectrum.Description, "");
    ASSERT_EQ(spectrum.Wavelengths.size(), 81u);
    ASSERT_EQ(spectrum.Intensities.size(), 81u);
    EXPECT_TRUE(spectrum.Wavelengths[0].IsNull());
    EXPECT_TRUE(spectrum.Intensities[80].IsNull());
  }
}

TEST_P(LampSpectraTest, MountingTypesCombineTheirCodes) {
  std::int32_t mask = -1, relux = -1;
  std::vector<std::string> descriptions{"kept"};
  // SOF (1, 3) and SOS (4, 5): the mask 1 | 4, the second program's code of the last.
  ASSERT_TRUE(LoadMountingTypes(layer, "ZO-L120", mask, relux, descriptions));
  EXPECT_EQ(mask, 5);
  EXPECT_EQ(relux, 5);
  EXPECT_EQ(descriptions, (std::vector<std::string>{"kept", "Soffitto", "Sospensione"}));

  descriptions.clear();
  ASSERT_TRUE(LoadMountingTypes(layer, "zo-t140", mask, relux, descriptions));
  EXPECT_EQ(mask, 2);
  EXPECT_EQ(relux, 7);

  EXPECT_FALSE(LoadMountingTypes(layer, "NOPE", mask, relux, descriptions));
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(relux, 0);
  EXPECT_EQ(descriptions, std::vector<std::string>{"Parete"});
}

INSTANTIATE_TEST_SUITE_P(Engines, LampSpectraTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
