// The EULUMDAT files of the demo luminaire's light sources, read back by the
// test reader and checked against figures worked out by hand from the demo's
// curves (demo/curves), lamps and LED-board products (demo/family).

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>

#include "EulumdatReader.h"
#include "ExportDemoFixture.h"
#include "export/WriteSourceEulumdatFiles.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// cd/klm of the demo's opal (cosine) and microprismatic (batwing) optics.
double Cosine(double, double g) { return g < 90 ? 1000 / kPi * std::cos(g * kPi / 180) : 0; }
double Batwing(double c, double g) {
  if (g >= 90) return 0;
  const double s = std::sin(g * kPi / 180), k = std::cos(c * kPi / 180);
  return 4000 / (7 * kPi) * std::cos(g * kPi / 180) * (1 + 3 * s * s * k * k);
}

// Half a unit of the last digit the file prints for a value of that size.
double PrintedPrecision(double value) {
  const double m = std::fabs(value);
  return m < 10 ? 5e-5 : m < 100 ? 5e-4 : m < 1000 ? 5e-3 : m < 10000 ? 5e-2 : 0.5;
}

struct TExpectedSource {
  const char* Name;    // "Nome apparecchio" of the board
  const char* Number;  // the board's product code
  double Length;       // module length, mm
  int Lamps;           // one per 280 mm
  const char* LampType;
  double Flux;   // lamps x lamp flux
  double Watts;  // lamps x lamp power + 0.5 W losses
  const char* Colour;
  double (*Formula)(double, double);
  int GammaValues;
  double GammaStep;
};

class WriteSourceEulumdatFilesTest : public test::ExportDemoFixture {
 protected:
  test::TLdtFile Export(int n) { return test::TLdtReader::ReadFile((Temp() / ("SOURCE_" + std::to_string(n) + ".LDT")).string()); }

  void ExpectSource(int n, const TExpectedSource& e) {
    SCOPED_TRACE("source " + std::to_string(n));
    const test::TLdtFile f = Export(n);
    EXPECT_EQ(f.Ityp, 1);
    EXPECT_EQ(f.Isym, 0);
    EXPECT_EQ(f.Mc, 24);
    EXPECT_DOUBLE_EQ(f.Dc, 15);
    EXPECT_EQ(f.Ng, e.GammaValues);
    EXPECT_DOUBLE_EQ(f.Dg, e.GammaStep);
    EXPECT_EQ(f.Report, "EN 13032-1");
    EXPECT_EQ(f.LuminaireName, e.Name);
    EXPECT_EQ(f.LuminaireNumber, e.Number);
    EXPECT_EQ(f.FileName, "SOURCE_" + std::to_string(n) + ".LDT");
    // The ZO50 profile is 50 x 70; the luminous strip 20 mm shorter and 8 mm narrower.
    EXPECT_EQ(f.Length, e.Length);
    EXPECT_EQ(f.Width, 50);
    EXPECT_EQ(f.Height, 70);
    EXPECT_EQ(f.LuminousLength, e.Length - 20);
    EXPECT_EQ(f.LuminousWidth, 42);
    ASSERT_EQ(f.LampSets.size(), 1u);
    EXPECT_EQ(f.LampSets[0].LampCount, e.Lamps);
    EXPECT_EQ(f.LampSets[0].LampType, e.LampType);
    EXPECT_DOUBLE_EQ(f.LampSets[0].TotalFlux, e.Flux);
    EXPECT_EQ(f.LampSets[0].ColourAppearance, e.Colour);
    EXPECT_EQ(f.LampSets[0].ColourRendering, "1B/80");
    EXPECT_DOUBLE_EQ(f.LampSets[0].Wattage, e.Watts);
    // All the light goes down and leaves the luminaire: 1,000 lm per 1,000 lm.
    EXPECT_EQ(f.Dff, 100);
    EXPECT_EQ(f.Lorl, 100);
    for (double c : {0.0, 45.0, 90.0, 180.0, 285.0})
      for (int j = 0; j < f.Ng; ++j) {
        const double expected = e.Formula(c, j * e.GammaStep);
        const std::optional<double> read = f.At(c, j);
        ASSERT_TRUE(read.has_value()) << c;
        EXPECT_NEAR(*read, expected, PrintedPrecision(expected) + 1e-9) << "C" << c << " gamma " << j * e.GammaStep;
      }

    const TExportSource& record = context_.Source(n);
    EXPECT_EQ(record.FileName, "SOURCE_" + std::to_string(n) + ".LDT");
    ASSERT_FALSE(record.ProductCodes.empty());
    EXPECT_EQ(record.ProductCodes.front(), e.Number);  // the insert's code; the search may add its line
    EXPECT_EQ(record.LampCount, e.Lamps);
    EXPECT_DOUBLE_EQ(record.Flux, e.Flux);
    EXPECT_DOUBLE_EQ(record.Watts, e.Watts);
    EXPECT_EQ(record.Photometry.LampEntries[0].LampNumber, e.Lamps);
  }
};

TEST_F(WriteSourceEulumdatFilesTest, TheDefaultLuminaireHasOneOpalBoardOfFourLamps) {
  MarkActiveSources();
  WriteSourceEulumdatFiles(context_);
  ASSERT_EQ(context_.SourceCount, 1);
  EXPECT_FALSE(fs::exists(Temp() / "SOURCE_2.LDT"));
  ExpectSource(1, {"Zo 50 LED840 1120", "ZL50840112", 1120, 4, "LED Integrato 5W", 2960, 20.5, "nw/4000", Cosine, 37, 5});
  EXPECT_EQ(context_.Lamp(1).Code, "LED840");
  EXPECT_EQ(context_.TotalFluxText, "2960");
  EXPECT_EQ(context_.TotalWattsText, "20.5");
}

// 1,960 mm is cut into a 1,400 and a 560 module, each with its own board and
// source; the high-output boards name their lamp on the part itself.
TEST_F(WriteSourceEulumdatFilesTest, TwoHighOutputMicroprismaticModules) {
  Set("LUNGHEZZA", "1960");
  Set("OTTICA", "MPR");
  Set("SORGENTE", "LED840HO");
  Set("TIPOLAMP", "LEDMOD");
  ASSERT_EQ(Engine().Tables().Attrib(FindAttrib(Engine().Tables(), "TIPOLAMP")).CurrentValue, "LEDMOD");
  MarkActiveSources();
  WriteSourceEulumdatFiles(context_);
  ASSERT_EQ(context_.SourceCount, 2);
  ExpectSource(1, {"Zo 50 LED840HO 1400", "ZL50840HO140", 1400, 5, "LED Integrato 7.5W", 5300, 38, "nw/4000", Batwing,
                   19, 5});
  ExpectSource(2, {"Zo 50 LED840HO 560", "ZL50840HO056", 560, 2, "LED Integrato 7.5W", 2120, 15.5, "nw/4000", Batwing,
                   19, 5});
  EXPECT_EQ(context_.TotalFluxText, "7420");
  EXPECT_EQ(context_.TotalWattsText, "53.5");
  // One file for review beside the build.
  fs::copy_file(Temp() / "SOURCE_1.LDT", fs::path(ZO_BINARY_DIR) / "export-demo-SOURCE_1.LDT",
                fs::copy_options::overwrite_existing);

  // The second source again, alone: same number, the totals as they were.
  fs::remove(Temp() / "SOURCE_2.LDT");
  context_.TotalFluxText = "kept";
  const TLdsTables& tables = Engine().Tables();
  int second = 0;
  for (int s = 1, n = 0; s < tables.Counts.NextSource; ++s)
    if (tables.Source(s).Active && ++n == 2) second = s;
  WriteSourceEulumdatFiles(context_, second);
  EXPECT_TRUE(fs::exists(Temp() / "SOURCE_2.LDT"));
  EXPECT_EQ(context_.TotalFluxText, "kept");
}

// Every numeric line is written with "." whatever the locale of the process.
TEST_F(WriteSourceEulumdatFilesTest, AnItalianLocaleChangesNoNumber) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) GTEST_SKIP() << "no Italian locale installed";
  Set("SORGENTE", "LED830");
  MarkActiveSources();
  WriteSourceEulumdatFiles(context_);
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(context_.SourceCount, 1);
  const test::TLdtFile f = Export(1);  // the reader takes "." only
  EXPECT_DOUBLE_EQ(f.LampSets[0].TotalFlux, 2800);
  EXPECT_DOUBLE_EQ(f.LampSets[0].Wattage, 20.5);
  EXPECT_EQ(f.LampSets[0].ColourAppearance, "ww/3000");
  EXPECT_EQ(context_.TotalWattsText, "20.5");
}

}  // namespace
}  // namespace zo
