/*
 * Writes EULUMDAT files from sources built in memory and reads them back with a separate test
 * reader, comparing the parsed fields and, where the printed form matters, the raw lines. Most
 * tests start from the plain sources, change one thing, often the function that loads the curve,
 * and go through a shared helper that expects the writer's success code 1. Tests of fallbacks,
 * failures and locale call the writer directly, to see its return code or what it asks of the
 * loader. Raw lines are counted from zero, so index 23 is the file's 24th line.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "EulumdatFixtures.h"
#include "EulumdatReader.h"
#include "TempFolder.h"
#include "export/EulumdatReader.h"
#include "export/WriteEulumdatFile.h"
#include "photometry/OrientCurve.h"
#include "photometry/ReadCurveRecords.h"

namespace zo {
namespace {

using test::TLdtFile;
using test::TLdtReader;

// Half a unit of the last decimal the writer prints for a value of this size.
double PrintedTolerance(double value) {
  // The number of decimals falls as the value grows: 99.99 has three, so the tolerance is 0.0005,
  // while 1234.56 has one and gets 0.05. The added 1e-9 absorbs binary rounding when a value lies
  // on a printed half.
  const double m = std::fabs(value);
  const int decimals = m < 10 ? 4 : m < 100 ? 3 : m < 1000 ? 2 : m < 10000 ? 1 : 0;
  return 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// GoogleTest builds a new fixture for each test, so no file or total carries over from one test to
// another. Within one test, repeated writes go to the same path and replace the file.
class WriteEulumdatFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "SOURCE_1.LDT") const { return (folder_.path() / name).string(); }

  // Writes with the given sources and reads the file back.
  TLdtFile WriteAndRead(const TEulumdatSources& sources, double bodyCoefficient = 1.0,
                        const std::string& curveCode = "CURVE") {
    // The 1.0 is the curve coefficient and the two zeros are the turning angles. The file name is
    // passed in lower case on purpose: the header test expects it in capitals.
    const int result =
        WriteEulumdatFile(sources, curveCode, "source_1.ldt", Path(), 1.0, bodyCoefficient, 0, 0, totals_);
    // ASSERT cannot be used in a function that returns a value, so a failed write is recorded and
    // the read is still tried.
    EXPECT_EQ(result, 1);
    return TLdtReader::ReadFile(Path());
  }

  test::TempFolder folder_;
  // Filled by the writer with the lamp count, flux and watts that it also prints. The header test
  // compares the two.
  TEulumdatTotals totals_;
};

TEST_F(WriteEulumdatFileTest, RegularGridsOfEverySymmetryReadBackAtEveryCAngle) {
  const double pi = std::acos(-1.0);
  const auto rad = [pi](double d) { return d * pi / 180; };
  struct Case {
    const char* name;
    std::uint8_t kind;
    // Planes counts the whole circle, sections only those stored for the symmetry. With 24 planes
    // 15° apart, symmetry about C0-C180 stores 0° to 180°, which is 13. About C90-C270 the 13
    // start at 270° and run through 0° to 90°.
    int planes, sections;
    double first, gammaStep;
    // Each grid must reach gamma 180°: 73 values at 2.5° give 72 steps, and 13 values at 15° give
    // 12.
    int values;
    test::TDistribution distribution;
  };
  // Each distribution has exactly the symmetry of its kind and no more, so a
  // plane written at the wrong angle reads back wrong.
  const std::vector<Case> cases = {
      {"none", 0, 24, 24, 0, 10, 19,
       [&](double c, double g) { return test::Falloff(g) * (1.5 + 0.5 * std::cos(rad(c)) + 0.3 * std::sin(rad(c))); }},
      {"rotational", 1, 1, 1, 0, 5, 37, [](double, double g) { return test::Falloff(g); }},
      {"about C0-C180", 2, 24, 13, 0, 2.5, 73,
       [&](double c, double g) { return test::Falloff(g) * (1.5 + std::cos(rad(c))); }},
      {"about C90-C270", 3, 24, 13, 270, 10, 19,
       [&](double c, double g) { return test::Falloff(g) * (1.5 + std::sin(rad(c))); }},
      {"about C90-C270, 36 planes", 3, 36, 19, 270, 15, 13,
       [&](double c, double g) { return test::Falloff(g) * (1.2 + std::sin(rad(c)) * std::cos(rad(g))); }},
      {"about both planes", 4, 36, 10, 0, 10, 19,
       [&](double c, double g) { return test::Falloff(g) * (1.5 + std::cos(rad(2 * c))); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sources = test::PlainSources();
    sources.LoadCurve = test::LoaderOf(
        test::RegularCurve(c.kind, c.planes, c.sections, c.first, c.gammaStep, c.values, c.distribution),
        c.distribution);
    const TLdtFile f = WriteAndRead(sources);
    EXPECT_EQ(f.Isym, c.kind);
    EXPECT_EQ(f.Mc, c.planes);
    // A single plane has no spacing, so 0 is expected for it. Twenty-four planes give 15.
    EXPECT_NEAR(f.Dc, c.planes > 1 ? 360.0 / c.planes : 0.0, 0.05);
    EXPECT_EQ(f.Ng, c.values);
    EXPECT_NEAR(f.Dg, c.gammaStep, 0.05);
    // Every plane of the circle has its angle listed, even when symmetry leaves fewer planes with
    // intensities. The loops below index by this count, so a shorter list must stop the test here.
    ASSERT_EQ(f.CAngles.size(), static_cast<std::size_t>(c.planes));
    for (int i = 0; i < c.planes; ++i) EXPECT_NEAR(f.CAngles[static_cast<std::size_t>(i)], i * f.Dc, 0.05);
    for (int j = 0; j < c.values; ++j) EXPECT_NEAR(f.GammaAngles[static_cast<std::size_t>(j)], j * c.gammaStep, 0.05);
    for (const double angle : f.CAngles)
      for (int j = 0; j < f.Ng; ++j) {
        // The expected value is taken at the angles read from the file, so a wrong angle in the
        // header shows up as a wrong intensity.
        const double expected = c.distribution(angle, f.GammaAngles[static_cast<std::size_t>(j)]);
        const std::optional<double> read = f.At(angle, j);
        // The lookup is empty when no written plane answers for this angle under the file's
        // symmetry. Stopping here keeps the next line from reading an empty optional.
        ASSERT_TRUE(read.has_value()) << "C " << angle;
        EXPECT_NEAR(*read, expected, PrintedTolerance(expected)) << "C " << angle << " gamma index " << j;
      }
  }
}

TEST_F(WriteEulumdatFileTest, OneStoredSectionIsWrittenRotational) {
  auto sources = test::PlainSources();
  const auto distribution = [](double, double g) { return test::Falloff(g); };
  // The header claims no symmetry and 24 planes but holds one section, so the writer has to take
  // the symmetry from what is stored.
  sources.LoadCurve = test::LoaderOf(test::RegularCurve(0, 24, 1, 0, 10, 19, distribution), distribution);
  const TLdtFile f = WriteAndRead(sources);
  EXPECT_EQ(f.Isym, 1);
  ASSERT_EQ(f.Planes.size(), 1u);
  for (int j = 0; j < f.Ng; ++j) EXPECT_NEAR(*f.At(0, j), test::Falloff(j * 10.0), PrintedTolerance(test::Falloff(j * 10.0)));
}

TEST_F(WriteEulumdatFileTest, MeasuredSectionsKeepTheirOwnAnglesAndPrintByMagnitude) {
  const std::vector<double> planeAngles = {0, 20, 90, 180, 270};
  const std::vector<double> gammas = {0, 5, 10, 30, 60, 90};
  const std::vector<double> values = {9.87654, 12345.6, 0.5, 99.99, 999.994, 1234.56};
  // Paired with the values above for the first plane: 12345.6 loses its decimals, 99.99 gains a
  // zero to reach three, and 1234.56 keeps one and rounds up to 1234.6.
  const std::vector<std::string> printed = {"9.8765", "12346", "0.5000", "99.990", "999.99", "1234.6"};
  TCurveHeader curve = AllocCurve(5).value();
  // The two flags mark planes and gammas without an even step, which the file shows as a spacing
  // of 0 in both directions.
  curve.GridFlags = kUnevenPlanes | kNoCommonGammaStep;
  curve.PhotometryType = 1;
  curve.LuminaireType = 2;
  curve.PlaneCount = 5;
  curve.StoredPlaneCount = 5;
  curve.MaxValueCount = 6;
  for (int i = 1; i <= 5; ++i) {
    // Sections are counted from 1, but the angles and values inside a section from 0.
    TCurveSection& s = *curve.Section(i);
    s.PlaneAngle = planeAngles[static_cast<std::size_t>(i - 1)];
    s.ValueCount = 6;
    for (int k = 0; k < 6; ++k) {
      s.Data.SetAngle(k, gammas[static_cast<std::size_t>(k)]);
      // Scaling by the section number makes the planes differ, so planes written in the wrong
      // order are noticed.
      s.Data.SetValue(k, values[static_cast<std::size_t>(k)] * i);
    }
  }
  auto sources = test::PlainSources();
  // No intensity table is given, so the values in the file can come only from the measured
  // sections.
  sources.LoadCurve = test::LoaderOf(curve, nullptr);
  const TLdtFile f = WriteAndRead(sources);
  EXPECT_EQ(f.Ityp, 2);
  EXPECT_EQ(f.Isym, 0);
  EXPECT_EQ(f.Mc, 5);
  EXPECT_EQ(f.Dc, 0);
  EXPECT_EQ(f.Ng, 6);
  EXPECT_EQ(f.Dg, 0);
  EXPECT_EQ(f.CAngles, planeAngles);
  EXPECT_EQ(f.GammaAngles, gammas);
  for (std::size_t p = 0; p < 5; ++p)
    for (std::size_t j = 0; j < 6; ++j) {
      const double expected = values[j] * static_cast<double>(p + 1);
      EXPECT_NEAR(f.Planes[p][j], expected, PrintedTolerance(expected)) << p << " " << j;
    }
  // The intensities end the file, 5 planes of 6 values, so the first plane starts 30 lines before
  // the end. Its factor is 1, which is why the printed list applies to it unscaled.
  const std::size_t firstIntensity = f.Lines.size() - 5 * 6;
  for (std::size_t j = 0; j < 6; ++j) EXPECT_EQ(f.Lines[firstIntensity + j], printed[j]);
}

TEST_F(WriteEulumdatFileTest, HeaderLinesComeFromTheProductRow) {
  auto sources = test::PlainSources();
  TProductPhotometry p;
  p.Version = "V3";
  p.Format = "F1";
  p.MeasurementReport = "  PR-12 ";
  p.LuminaireName = "Linea 1200";
  p.LuminaireNumber = "LN-4";
  p.MeasurementDate = "01/02/2020";
  p.Responsible = "";
  p.Length = 1200.4;
  p.Width = 80.5;  // a half rounds to even
  p.Height = 81.5;
  p.LuminousLength = 1000;
  p.LuminousWidth = 60;
  p.LuminousHeightC0 = 1;
  p.LuminousHeightC90 = 2;
  p.LuminousHeightC180 = 3;
  p.LuminousHeightC270 = 4;
  p.ConversionFactor = 1.25;
  p.Tilt = 15;
  // Each row is a lamp id, a number of lamps and the losses in watts. The row for another lamp
  // comes first, so taking the first row instead of the matching one would print 3 lamps.
  p.LampRows = {{3, 5, 9}, {7, 2, 4}};
  sources.Product = p;
  const TLdtFile f = WriteAndRead(sources, 1.5);
  EXPECT_EQ(f.Company, "Zo Lighting - Fittavilla - Italy/Lab/V3/F1");
  // The blanks around the report number are trimmed.
  EXPECT_EQ(f.Report, "PR-12");
  EXPECT_EQ(f.LuminaireName, "Linea 1200");
  EXPECT_EQ(f.LuminaireNumber, "LN-4");
  EXPECT_EQ(f.FileName, "SOURCE_1.LDT");
  // With no responsible person in the product, the date stands alone. The default line has a
  // second part after a slash.
  EXPECT_EQ(f.DateUser, "01/02/2020");
  const std::vector<double> dims = {f.Length,     f.Width,    f.Height,     f.LuminousLength, f.LuminousWidth,
                                    f.HeightC0, f.HeightC90, f.HeightC180, f.HeightC270};
  // The body coefficient of 1.5 stretches the lengths only: 1200.4 becomes 1800.6 and prints as
  // 1801, and 1000 becomes 1500. Widths and heights are only rounded, 80.5 down to 80 and 81.5 up
  // to 82.
  EXPECT_EQ(dims, (std::vector<double>{1801, 80, 82, 1500, 60, 1, 2, 3, 4}));
  EXPECT_EQ(f.ConversionFactor, 1.25);
  // The raw text is checked because a parsed number would hide the two fixed decimals.
  EXPECT_EQ(f.Lines[23], "1.25");
  EXPECT_EQ(f.Lines[24], "15.00");
  ASSERT_EQ(f.LampSets.size(), 1u);
  // The row of this lamp's id: 2 lamps of 28 W x 1.5 and 4 W of losses.
  EXPECT_EQ(f.LampSets[0].LampCount, 2);
  EXPECT_EQ(f.LampSets[0].LampType, "LED 42W");
  // Two lamps of 1000 lm times the body coefficient 1.5.
  EXPECT_EQ(f.LampSets[0].TotalFlux, 3000);
  EXPECT_EQ(f.LampSets[0].ColourAppearance, "ww/3000");
  EXPECT_EQ(f.LampSets[0].ColourRendering, "1B/85");
  EXPECT_EQ(f.Lines[31], "88.00");
  EXPECT_EQ(totals_.LampCount, 2);
  EXPECT_DOUBLE_EQ(totals_.Flux, 3000);
  EXPECT_DOUBLE_EQ(totals_.Watts, 88);
}

TEST_F(WriteEulumdatFileTest, DefaultsWithoutAProductAndPartialCompanyLines) {
  struct Case {
    std::optional<std::string> version, format;
    const char* company;
  };
  // A case without a version has no product at all. An empty version also drops the format after
  // it, so F1 does not appear, while a version without a format stands alone.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Zo Lighting - Fittavilla - Italy/Lab/Ver. 2.05"},
      {"", "F1", "Zo Lighting - Fittavilla - Italy/Lab"},
      {"V3", std::nullopt, "Zo Lighting - Fittavilla - Italy/Lab/V3"},
  };
  for (const auto& c : cases) {
    auto sources = test::PlainSources();
    if (c.version) {
      sources.Product = TProductPhotometry{};
      sources.Product->Version = c.version;
      sources.Product->Format = c.format;
    }
    const TLdtFile f = WriteAndRead(sources);
    EXPECT_EQ(f.Company, c.company);
    if (!c.version) {
      // Without a product the curve code serves as report and luminaire name, and the file name as
      // luminaire number.
      EXPECT_EQ(f.Report, "CURVE");
      EXPECT_EQ(f.LuminaireName, "CURVE");
      EXPECT_EQ(f.LuminaireNumber, "SOURCE_1.LDT");
      EXPECT_EQ(f.DateUser, "11/12/2005/Tavrel");
      EXPECT_EQ(f.Lines[23], "1.00");
      EXPECT_EQ(f.Lines[24], "0.00");
      EXPECT_EQ(f.LampSets[0].LampCount, 1);
      EXPECT_EQ(f.LampSets[0].LampType, "LED 28W");
      EXPECT_EQ(f.Lines[31], "28.00");
    }
  }
}

TEST_F(WriteEulumdatFileTest, LampTypeAndFluxPicturesDropTrailingZeros) {
  struct Case {
    std::string type, base;
    double power, flux, body;
    const char* lampType;
    const char* fluxLine;
  };
  // Power and flux are both multiplied by the body coefficient before printing: 10 W times 1.5
  // gives 15W, and 333.3 lm gives 499.95. Zero power leaves out the watts but keeps the blank
  // after the type. 1200.125 is exact in binary and prints as 1200.13, so a half goes up here,
  // unlike in the dimensions, where it goes to even.
  const Case cases[] = {
      {"LED", "", 28, 1000, 1, "LED 28W", "1000"},
      {"", "G13", 18.5, 1350.25, 1, "G13 18.5W", "1350.25"},
      {"T5", "G5", 14, 1200.125, 1, "T5 G5 14W", "1200.13"},
      {"LED", "", 0, 800, 2, "LED ", "1600"},
      {"LED", "", 10, 333.3, 1.5, "LED 15W", "499.95"},
  };
  for (const auto& c : cases) {
    auto sources = test::PlainSources();
    sources.Lamp->Type = c.type;
    sources.Lamp->Base = c.base;
    sources.Lamp->Power = c.power;
    sources.Lamp->Flux = c.flux;
    const TLdtFile f = WriteAndRead(sources, c.body);
    EXPECT_EQ(f.LampSets[0].LampType, c.lampType) << c.lampType;
    // Compared as text, since 1000 and 1000.00 would parse to the same number.
    EXPECT_EQ(f.Lines[28], c.fluxLine) << c.lampType;
  }
}

TEST_F(WriteEulumdatFileTest, ColourAppearanceAndRenderingLines) {
  struct Colour {
    int k;
    std::string chromaticity;
    std::optional<std::vector<double>> led;
    const char* line;
  };
  // The pairs sit on the band limits: below 3300 is ww, 3300 to 5000 is nw, and above 5000 is tw.
  // At temperature 0 a single LED wavelength above zero is printed, rounded, but only while the
  // chromaticity is empty. No wavelength, two of them, or one of 0 give a dash. A temperature of
  // -1 is accepted as unknown, while -2 is refused in the test of bad input.
  const Colour colours[] = {
      {3000, "", std::nullopt, "ww/3000"}, {3299, "", std::nullopt, "ww/3299"},
      {3300, "", std::nullopt, "nw/3300"}, {4000, "", std::nullopt, "nw/4000"},
      {5000, "", std::nullopt, "nw/5000"}, {5001, "", std::nullopt, "tw/5001"},
      {6500, "x", std::nullopt, "tw/6500"}, {-1, "", std::nullopt, "-"},
      {0, "Blu", std::vector<double>{470}, "-"}, {0, "", std::vector<double>{525.5}, "526"},
      {0, "", std::vector<double>{}, "-"},       {0, "", std::vector<double>{520, 530}, "-"},
      {0, "", std::vector<double>{0}, "-"},       {0, "", std::nullopt, "-"},
  };
  for (const auto& c : colours) {
    auto sources = test::PlainSources();
    sources.Lamp->ColourTemperature = c.k;
    sources.Lamp->Chromaticity = c.chromaticity;
    sources.LedWavelengths = c.led;
    EXPECT_EQ(WriteAndRead(sources).LampSets[0].ColourAppearance, c.line) << c.k;
  }
  // The group before the slash changes between 39 and 40 and between 59 and 60. An index of 0
  // means no figure and prints a dash.
  const std::pair<int, const char*> renderings[] = {{0, "-"},      {39, "4/39"},   {40, "3/40"},  {59, "3/59"},
                                                    {60, "2B/60"}, {70, "2A/70"}, {85, "1B/85"}, {90, "1A/90"}};
  for (const auto& [r, line] : renderings) {
    auto sources = test::PlainSources();
    sources.Lamp->ColourRendering = r;
    EXPECT_EQ(WriteAndRead(sources).LampSets[0].ColourRendering, line) << r;
  }
}

TEST_F(WriteEulumdatFileTest, DimensionsFollowThePlacement) {
  struct Case {
    const char* name;
    bool withProduct;
    double length, width, luminousLength, luminousWidth;  // of the product
    const char* curveCode;
    bool quarterTurned, ruleBased;
    double x, y;
    std::vector<double> expected;  // length, width, luminous length, luminous width
  };
  // Normally the length follows the Y extent and the width the X extent. A quarter turn without
  // the rule swaps them, so 80 by 1200 gives length 80. Equal extents leave the product's own
  // sizes. With a product, a turn takes the outer sizes from the extents but swaps the product's
  // luminous pair, 1000 by 60 to 60 by 1000. A luminous width of 0 marks a circle and keeps all
  // four as the product has them.
  const std::vector<Case> cases = {
      {"turned, extents", false, 0, 0, 0, 0, "CURVE", true, false, 80, 1200, {80, 1200, 80, 1200}},
      {"turned, rule-based", false, 0, 0, 0, 0, "CURVE", true, true, 80, 1200, {1200, 80, 1200, 80}},
      {"not turned, long in Y", false, 0, 0, 0, 0, "CURVE", false, false, 80, 1200, {1200, 80, 1200, 80}},
      {"not turned, long in X", false, 0, 0, 0, 0, "CURVE", false, false, 1200, 80, {80, 1200, 80, 1200}},
      {"equal extents", true, 1200, 80, 1000, 60, "CURVE", false, false, 500, 500, {1200, 80, 1000, 60}},
      {"fixed curve", false, 0, 0, 0, 0, "DL_FOTOM01", true, false, 80, 1200, {0, 0, 0, 0}},
      {"product, turned", true, 1200, 80, 1000, 60, "CURVE", true, false, 80, 1200, {80, 1200, 60, 1000}},
      {"circular area", true, 1200, 80, 150, 0, "CURVE", true, false, 80, 1200, {1200, 80, 150, 0}},
  };
  for (const auto& c : cases) {
    auto sources = test::PlainSources();
    if (c.curveCode != std::string("CURVE")) {
      // Copied before the member is replaced. The new function calls the copy, and calling the
      // member would make it call itself without end.
      auto load = sources.LoadCurve;
      sources.LoadCurve = [load](const std::string&, double k, double a, double b, TLoadedCurve& curve) {
        // The plain curve is loaded whatever code is asked for, so the writer sees the fixed
        // curve's code while the light stays the same.
        return load("CURVE", k, a, b, curve);
      };
    }
    if (c.withProduct) {
      sources.Product = TProductPhotometry{};
      sources.Product->Length = c.length;
      sources.Product->Width = c.width;
      sources.Product->LuminousLength = c.luminousLength;
      sources.Product->LuminousWidth = c.luminousWidth;
    }
    sources.QuarterTurned = c.quarterTurned;
    sources.RuleBased = c.ruleBased;
    sources.CompositionExtentX = c.x;
    sources.CompositionExtentY = c.y;
    const TLdtFile f = WriteAndRead(sources, 1.0, c.curveCode);
    EXPECT_EQ((std::vector<double>{f.Length, f.Width, f.LuminousLength, f.LuminousWidth}), c.expected) << c.name;
  }
}

TEST_F(WriteEulumdatFileTest, ClassificationGivesDownwardFluxAndOutputRatio) {
  // By integration: 700 lm below and 300 lm above the horizon out of 1000 lm
  // lamp flux; a Lambertian downlight of 800 lm.
  struct Case {
    test::TDistribution table;
    // Percentages: the share of the flux that goes below the horizon, and the luminaire's flux
    // over the lamp's. The split curve gives 700 of 1000 lm downward, and the scaled downlight 800
    // of 1000 lm in all.
    double dff, lorl;
  };
  const Case cases[] = {
      {test::SplitSeventyThirty, 70, 100},
      {[](double c, double g) { return 0.8 * test::CosineDownlight(c, g); }, 100, 80},
  };
  for (const auto& c : cases) {
    auto sources = test::PlainSources();
    sources.LoadCurve = test::LoaderOf(test::RegularCurve(1, 1, 1, 0, 10, 19, c.table), c.table);
    const TLdtFile f = WriteAndRead(sources);
    EXPECT_EQ(f.Dff, c.dff);
    EXPECT_EQ(f.Lorl, c.lorl);
    for (const double ratio : f.DirectRatios) {
      EXPECT_GE(ratio, 0);
      // The slack is half a unit of the sixth decimal, the last one printed for these ratios.
      EXPECT_LE(ratio, 1.0000005);
    }
  }
  // Without an intensity table the curve's own figures are written; the
  // output ratio is capped at 100.
  TCurveHeader curve = test::RegularCurve(1, 1, 1, 0, 10, 19, [](double, double g) { return test::Falloff(g); });
  // Percentages are written whole, so 63.4 becomes 63.
  curve.DownwardFluxPercent = 63.4;
  curve.EfficiencyPercent = 120;
  curve.DirectRatios = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  auto sources = test::PlainSources();
  sources.LoadCurve = test::LoaderOf(curve, nullptr);
  const TLdtFile f = WriteAndRead(sources);
  EXPECT_EQ(f.Dff, 63);
  EXPECT_EQ(f.Lorl, 100);
  // The ten ratios take indexes 32 to 41, after the watts of the only lamp set, so the first and
  // the last are checked.
  EXPECT_EQ(f.Lines[32], "0.100000");
  EXPECT_EQ(f.Lines[41], "1.000000");
}

// The flux a reader finds in a file of a full circle: the mean over the
// planes of the integral of I·sin gamma by trapezoids over the gamma angles.
double IntegratedFlux(const TLdtFile& f) {
  double flux = 0;
  for (const std::vector<double>& plane : f.Planes) {
    for (std::size_t j = 1; j < f.GammaAngles.size(); ++j) {
      const double g0 = f.GammaAngles[j - 1] * kDegToRad;
      const double g1 = f.GammaAngles[j] * kDegToRad;
      // The sine weights each intensity by the size of its ring on the sphere. Starting the index
      // at 1 leaves a plane with fewer than two angles at zero.
      flux += (plane[j - 1] * std::sin(g0) + plane[j] * std::sin(g1)) / 2 * (g1 - g0);
    }
  }
  // Dividing by the number of planes gives them equal weight, which holds only for evenly spaced
  // planes that cover the full circle.
  return flux * kTwoPi / static_cast<double>(f.Planes.size());
}

// A narrow spot (a cos^1000 beam stored every degree) turned by 30° and 60°
// is written with the flux it had, within 0.5 %, and all of it below the
// horizon. What it had is the flux of its stored values read along straight
// lines, as every path reads them: 1,025 lm of the beam's 1,000.
TEST_F(WriteEulumdatFileTest, ATiltedNarrowSpotKeepsItsFlux) {
  const test::TDistribution spot = test::CosinePowerBeam(1000);
  std::vector<double> stored;
  for (int g = 0; g <= 180; ++g) stored.push_back(spot(0, g));
  // The straight-line flux of the stored values is the reference, because the beam's exact 1000 lm
  // is not what the degree grid holds.
  const double storedFlux = test::StraightLineFlux(stored, 1);
  for (const double tilt : {30.0, 60.0}) {
    auto sources = test::PlainSources();
    // The loader ignores the writer's arguments and turns the curve itself, which is why the
    // writer is called with angles of zero. It returns 1 for success and -21 for a curve that
    // cannot be turned, as loaders do.
    sources.LoadCurve = [&](const std::string&, double, double, double, TLoadedCurve& curve) {
      curve.Header = test::RegularCurve(1, 1, 1, 0, 1, 181, spot);
      // The table must exist before the next line dereferences it.
      curve.Table = std::make_unique<TIntensityTable>();
      return OrientCurve(curve.Header, *curve.Table, 0, tilt) ? 1 : -21;
    };
    const TLdtFile f = WriteAndRead(sources);
    // A turned spot has lost its rotational symmetry. This check and the next guarantee the full
    // circle that IntegratedFlux relies on.
    ASSERT_EQ(f.Isym, 0) << tilt;
    ASSERT_EQ(f.Planes.size(), static_cast<std::size_t>(f.Mc)) << tilt;
    EXPECT_NEAR(IntegratedFlux(f), storedFlux, 0.005 * storedFlux) << tilt;
    // Even at 60° the axis is still 30° below the horizon, and the beam is narrow enough that no
    // share that counts goes above it.
    EXPECT_EQ(f.Dff, 100) << tilt;
    // About 1025 lm from a lamp of 1000 lm would be 102.5 %, so the cap sets this figure.
    EXPECT_EQ(f.Lorl, 100) << tilt;
  }
}

// The curve's own direct ratios, written when there is no table to classify,
// are shares of the flux as well.
TEST_F(WriteEulumdatFileTest, StoredDirectRatiosStayWithinZeroAndOne) {
  TCurveHeader curve = test::RegularCurve(1, 1, 1, 0, 10, 19, [](double, double g) { return test::Falloff(g); });
  // One ratio below 0, one slightly above 1 and one far above it. Each is drawn to the nearer
  // limit, while 0.5 passes unchanged.
  curve.DirectRatios = {-0.2, 0.5, 1.0030, 1.2, 0, 0, 0, 0, 0, 0};
  auto sources = test::PlainSources();
  sources.LoadCurve = test::LoaderOf(curve, nullptr);
  const TLdtFile f = WriteAndRead(sources);
  EXPECT_EQ(f.Lines[32], "0.000000");
  EXPECT_EQ(f.Lines[33], "0.500000");
  EXPECT_EQ(f.Lines[34], "1.000000");
  EXPECT_EQ(f.Lines[35], "1.000000");
}

TEST_F(WriteEulumdatFileTest, CurveFallsBackToItsInteriorAndExteriorCodes) {
  std::vector<std::string> asked;
  std::vector<double> coefficients;
  auto sources = test::PlainSources();
  const auto known = sources.LoadCurve;
  sources.LoadCurve = [&](const std::string& code, double k, double a, double b, TLoadedCurve& curve) {
    asked.push_back(code);
    // Three numbers for each attempt, the coefficient and the two angles, so the order of the
    // calls can be checked as well.
    coefficients.insert(coefficients.end(), {k, a, b});
    // Only the interior code loads, and it is passed on under the code that the plain loader
    // knows. The -3 of the others is what sends the writer to the next code.
    return code == "CURVE_I" ? known("CURVE", k, a, b, curve) : -3;
  };
  ASSERT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), 2.5, 1, 0, 30, totals_), 1);
  // The code that loaded is loaded once more unturned, for the flux the
  // turned file must hold.
  EXPECT_EQ(asked, (std::vector<std::string>{"CURVE", "CURVE_I", "CURVE_I"}));
  EXPECT_EQ(coefficients, (std::vector<double>{2.5, 0, 30, 2.5, 0, 30, 2.5, 0, 0}));
  // The file carries the code that was asked for, not the interior one that supplied the light.
  EXPECT_EQ(TLdtReader::ReadFile(Path()).LuminaireName, "CURVE");

  // Every code missing: the last attempt's code, and no file.
  asked.clear();
  sources.LoadCurve = [&](const std::string& code, double, double, double, TLoadedCurve&) {
    asked.push_back(code);
    // The two codes differ so that the result shows which attempt it came from: -8 belongs to the
    // last, the exterior one.
    return code == "CURVE_E" ? -8 : -3;
  };
  EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), 1, 1, 0, 0, totals_), -8);
  EXPECT_EQ(asked, (std::vector<std::string>{"CURVE", "CURVE_I", "CURVE_E"}));
  // The successful write above left a file at this path, so the failed run must have removed it.
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

// A curve refused for its values gives its own code, not the code of a
// fallback that does not exist, and no file.
TEST_F(WriteEulumdatFileTest, ACurveRefusedForItsValuesGivesItsCode) {
  auto sources = test::PlainSources();
  sources.LoadCurve = [](const std::string& code, double, double, double, TLoadedCurve&) {
    // The fallback codes answer -3 here. Had the writer gone on to them and returned the last
    // answer, the reason for the refusal would be lost.
    return code == "CURVE" ? static_cast<int>(kCurveNegativeLight) : -3;
  };
  EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), 1, 1, 0, 0, totals_), kCurveNegativeLight);
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

// Negative values within the noise that the loader lets through are written
// as no light, on the regular grid and from measured sections alike, so the
// project's own reader takes the file.
TEST_F(WriteEulumdatFileTest, NoNegativeIntensityIsWritten) {
  // The noise is 0.5 against a peak of 100 and starts at the horizon, so every plane ends on a
  // negative value.
  const auto noisy = [](double, double g) { return g < 90 ? 100 * std::cos(g * kDegToRad) : -0.5; };
  TCurveHeader measured = test::RegularCurve(0, 4, 4, 0, 10, 19, noisy);
  // The flag alone sends the same values through the path for measured sections, so both ways of
  // writing get the same input.
  measured.GridFlags = kNoCommonGammaStep;
  for (const TCurveHeader& curve : {test::RegularCurve(0, 4, 4, 0, 10, 19, noisy), measured}) {
    auto sources = test::PlainSources();
    sources.LoadCurve = test::LoaderOf(curve, nullptr);
    const TLdtFile f = WriteAndRead(sources);
    ASSERT_EQ(f.Planes.size(), 4u);
    for (const auto& plane : f.Planes) {
      EXPECT_NEAR(plane[0], 100, 1e-3);
      // Index 18 is gamma 180°, where the curve holds -0.5.
      EXPECT_EQ(plane[18], 0);
    }
    std::ifstream in(Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader of the project itself is used here, not the test reader, because it is the one
    // that must accept the result.
    EXPECT_NO_THROW(ReadEulumdat(bytes)) << curve.GridFlags;
  }
}

TEST_F(WriteEulumdatFileTest, CoefficientOfOneAsksForTheProductsOwn) {
  struct Case {
    double given;
    std::optional<double> own;
    double used;
  };
  // A coefficient of 1 or -1 gives way to the product's own, unless that is absent or 0, which
  // leaves 1. Any other value wins over the product's and loses its sign, so -2.5 is used as 2.5.
  const Case cases[] = {{2.5, 0.8, 2.5}, {-2.5, std::nullopt, 2.5}, {1, 0.8, 0.8}, {-1, 0.8, 0.8},
                        {1, 0.0, 1},     {1, std::nullopt, 1},      {-1, std::nullopt, 1}};
  for (const auto& c : cases) {
    auto sources = test::PlainSources();
    sources.Product = TProductPhotometry{};
    sources.Product->OwnCoefficient = c.own;
    // A value that no case expects, so a loader that was never called cannot pass.
    double used = -99;
    const auto known = sources.LoadCurve;
    sources.LoadCurve = [&](const std::string& code, double k, double a, double b, TLoadedCurve& curve) {
      used = k;
      return known(code, k, a, b, curve);
    };
    EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), c.given, 1, 0, 0, totals_), 1);
    EXPECT_EQ(used, c.used) << c.given;
  }
}

TEST_F(WriteEulumdatFileTest, BadInputGivesItsCodeAndLeavesNoFile) {
  struct Case {
    const char* name;
    // Changes either the curve or the sources, and runs before the loader is made, so the loader
    // hands out the spoiled curve.
    std::function<void(TCurveHeader&, TEulumdatSources&)> spoil;
    int code;
  };
  const std::vector<Case> cases = {
      {"tables closed", [](TCurveHeader&, TEulumdatSources& s) { s.TablesOpen = false; }, -1},
      {"photometry type 0", [](TCurveHeader& h, TEulumdatSources&) { h.PhotometryType = 0; }, -4},
      {"photometry type 4", [](TCurveHeader& h, TEulumdatSources&) { h.PhotometryType = 4; }, -4},
      {"luminaire type 4", [](TCurveHeader& h, TEulumdatSources&) { h.LuminaireType = 4; }, -4},
      {"symmetry 5", [](TCurveHeader& h, TEulumdatSources&) { h.SymmetryKind = 5; }, -5},
      {"no planes", [](TCurveHeader& h, TEulumdatSources&) { h.PlaneCount = 0; }, -6},
      {"361 planes", [](TCurveHeader& h, TEulumdatSources&) { h.PlaneCount = 361; }, -6},
      {"no plane spacing", [](TCurveHeader& h, TEulumdatSources&) { h.PlaneSpacing = 0; }, -7},
      {"no output ratio", [](TCurveHeader& h, TEulumdatSources&) { h.EfficiencyPercent = -1; }, -12},
      {"downward flux 101", [](TCurveHeader& h, TEulumdatSources&) { h.DownwardFluxPercent = 101; }, -11},
      {"negative conversion factor",
       [](TCurveHeader&, TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         s.Product->ConversionFactor = -1;
       },
       -13},
      {"lamp not in the table", [](TCurveHeader&, TEulumdatSources& s) { s.Lamp.reset(); }, -16},
      {"no lamps",
       [](TCurveHeader&, TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         // Lamp id 7 matches the lamp of the plain sources, so its row is found and fails only for
         // having no lamps.
         s.Product->LampRows = {{7, 0, 0}};
       },
       -17},
      {"zero flux", [](TCurveHeader&, TEulumdatSources& s) { s.Lamp->Flux = 0; }, -18},
      {"negative colour temperature", [](TCurveHeader&, TEulumdatSources& s) { s.Lamp->ColourTemperature = -2; },
       -19},
      {"negative rendering index", [](TCurveHeader&, TEulumdatSources& s) { s.Lamp->ColourRendering = -1; }, -20},
      // The writer's own code: -21 is the loader's for a curve that cannot be turned.
      {"no gamma step", [](TCurveHeader& h, TEulumdatSources&) { h.GammaStep = 0; }, kLdtBadGammaStep},
  };
  for (const auto& c : cases) {
    // A symmetric curve on 24 planes with no intensity table, so the curve's
    // own percentages are checked.
    TCurveHeader curve =
        test::RegularCurve(2, 24, 13, 0, 10, 19, [](double, double g) { return test::Falloff(g); });
    // Both percentages start out valid, so the spoiled field is the only reason for the code that
    // comes back.
    curve.DownwardFluxPercent = 100;
    curve.EfficiencyPercent = 80;
    auto sources = test::PlainSources();
    c.spoil(curve, sources);
    const bool open = sources.TablesOpen;
    sources.LoadCurve = test::LoaderOf(curve, nullptr);
    sources.TablesOpen = open;
    // An old file at the target shows that a failed run removes what was there and does not merely
    // write nothing.
    std::ofstream(Path()) << "left by an earlier run";
    EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), 1, 1, 0, 0, totals_), c.code) << c.name;
    EXPECT_FALSE(std::filesystem::exists(Path())) << c.name;
  }
  const auto sources = test::PlainSources();
  // An empty file name and a folder that does not exist share the code -2. The sources are sound
  // here, so nothing else can fail.
  EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "", Path(), 1, 1, 0, 0, totals_), -2);
  EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "S.LDT", Path("missing/S.LDT"), 1, 1, 0, 0, totals_), -2);
}

TEST_F(WriteEulumdatFileTest, NumbersUseAPointInAnItalianLocale) {
  // Copied into a string because the next call to setlocale may overwrite the text that the
  // pointer refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) GTEST_SKIP() << "no Italian locale installed";
  // A locale with a point would let the test pass without proving anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  auto sources = test::PlainSources();
  sources.Product = TProductPhotometry{};
  sources.Product->ConversionFactor = 1.25;
  // The numbers are chosen to have decimals after the body coefficient of 1.5: 333.3 lm becomes
  // 499.95 and 18.5 W becomes 27.75.
  sources.Lamp->Flux = 333.3;
  sources.Lamp->Power = 18.5;
  const auto distribution = [](double, double g) { return test::Falloff(g); };
  sources.LoadCurve = test::LoaderOf(test::RegularCurve(2, 24, 13, 0, 2.5, 73, distribution), distribution);
  const int result = WriteEulumdatFile(sources, "CURVE", "S.LDT", Path(), 1, 1.5, 0, 0, totals_);
  // The old locale is back before the result is checked and the file is read, so a failed write
  // does not leave the comma in force for later tests, and the reader parses with a point.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(result, 1);
  const TLdtFile f = TLdtReader::ReadFile(Path());  // every numeric line parses with "."
  EXPECT_EQ(f.LampSets[0].TotalFlux, 499.95);
  EXPECT_EQ(f.LampSets[0].LampType, "LED 27.75W");
  EXPECT_EQ(f.Dg, 2.5);
  // No line of this file needs a comma as text, so one found anywhere is a decimal sign.
  for (const std::string& line : f.Lines) EXPECT_EQ(line.find(','), std::string::npos) << line;
}

TEST_F(WriteEulumdatFileTest, TextIsWindows1252) {
  auto sources = test::PlainSources();
  sources.Product = TProductPhotometry{};
  sources.Product->LuminaireName = "Plafoniera è ø";
  // The accented letters take one byte each in the file, E8 and F8, and two each in UTF-8.
  WriteAndRead(sources);
  std::ifstream in(Path(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line ends on both sides make sure that the name fills a whole line. The raw bytes are
  // searched, so no conversion by a reader can hide a wrong encoding.
  EXPECT_NE(bytes.find("\r\nPlafoniera \xE8 \xF8\r\n"), std::string::npos);
}

// A file of a realistic luminaire into the build folder, for a look at it.
TEST_F(WriteEulumdatFileTest, DemoFileForReview) {
  TEulumdatSources sources;
  sources.Lamp = test::Lamp();
  sources.Lamp->Flux = 4200;
  sources.Lamp->Power = 34;
  sources.Lamp->ColourTemperature = 4000;
  TProductPhotometry p;
  p.Version = "Ver. 2.05";
  p.MeasurementReport = "LAB-2024-117";
  p.LuminaireName = "Linea suspended 1200 batwing";
  p.LuminaireNumber = "LS1200-BW";
  p.MeasurementDate = "14/03/2024";
  p.Responsible = "Test lab";
  p.Length = 1200;
  p.Width = 60;
  p.Height = 45;
  p.LuminousLength = 1150;
  p.LuminousWidth = 50;
  p.LampRows = {{7, 1, 3.5}};
  sources.Product = p;
  // The third argument is the code this loader answers to, and it must match the one passed to the
  // writer below.
  sources.LoadCurve = test::LoaderOf(test::RegularCurve(4, 24, 7, 0, 5, 37, test::Batwing), test::Batwing, "BW1200");
  // Outside the temporary folder, so the file is still there after the test. Each run replaces it.
  const std::filesystem::path folder = std::filesystem::path(ZO_BINARY_DIR) / "export-demo";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "SOURCE_1.LDT").string();
  ASSERT_EQ(WriteEulumdatFile(sources, "BW1200", "SOURCE_1.LDT", path, 1, 1, 0, 0, totals_), 1);
  const TLdtFile f = TLdtReader::ReadFile(path);
  EXPECT_EQ(f.Isym, 4);
  // Symmetry about both planes needs only 0° to 90°, which at 15° steps is 7 of the 24 planes.
  EXPECT_EQ(f.Planes.size(), 7u);
  EXPECT_EQ(f.Lorl, 100);
  EXPECT_EQ(f.Dff, 100);
}

}  // namespace
}  // namespace zo
