// A file the writer leaves is one the luminaire-data component's reader
// takes: text fields that hold line breaks are written on their one line,
// angles keep the decimals that tell them apart, and a record the format
// cannot carry (more lamps than a lamp set holds, planes closer than any
// written precision, a figure that is not a number) writes no file and says
// why.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "EulumdatFixtures.h"
#include "EulumdatReader.h"
#include "TempFolder.h"
#include "export/EulumdatReader.h"
#include "export/WriteEulumdatFile.h"
#include "photometry/ReadCurveRecords.h"

namespace zo {
namespace {

using test::TLdtFile;
using test::TLdtReader;

// Line k (0-based) of the file of one lamp set where the C angles begin.
constexpr std::size_t kFirstCAngleLine = 42;

// Five measured sections at the plane angles, six values at the gamma angles.
TCurveHeader Measured(const std::vector<double>& planes, const std::vector<double>& gammas) {
  const int n = static_cast<int>(planes.size());
  TCurveHeader curve = AllocCurve(n).value();
  curve.GridFlags = kUnevenPlanes | kNoCommonGammaStep;
  curve.PhotometryType = 1;
  curve.LuminaireType = 1;
  curve.PlaneCount = curve.StoredPlaneCount = n;
  curve.MaxValueCount = static_cast<int>(gammas.size());
  for (int i = 1; i <= n; ++i) {
    TCurveSection& s = *curve.Section(i);
    s.PlaneAngle = planes[static_cast<std::size_t>(i - 1)];
    s.ValueCount = static_cast<std::uint8_t>(gammas.size());
    for (std::size_t k = 0; k < gammas.size(); ++k) {
      s.Data.SetAngle(static_cast<int>(k), gammas[k]);
      s.Data.SetValue(static_cast<int>(k), 500.0 - gammas[k]);
    }
  }
  return curve;
}

class WrittenFileReadsBackTest : public ::testing::Test {
 protected:
  std::string Path() const { return (folder_.path() / "SOURCE_1.LDT").string(); }

  int Write(const TEulumdatSources& sources) {
    return WriteEulumdatFile(sources, "CURVE", "SOURCE_1.LDT", Path(), 1, 1, 0, 0, totals_);
  }

  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  test::TempFolder folder_;
  TEulumdatTotals totals_;
};

TEST_F(WrittenFileReadsBackTest, ARecordTheFileCannotCarryWritesNoFileAndSaysWhy) {
  const auto lamps = [](int count) {
    return [count](TEulumdatSources& s) {
      s.Product = TProductPhotometry{};
      s.Product->LampRows = {{7, count, 0}};
    };
  };
  const auto length = [](double millimetres) {
    return [millimetres](TEulumdatSources& s) {
      s.Product = TProductPhotometry{};
      s.Product->Length = millimetres;
    };
  };
  const struct {
    const char* what;
    std::function<void(TEulumdatSources&)> change;
    int code;
    std::string failure;
  } cases[] = {
      {"1,200 lamps", lamps(1200), kLdtBadLampCount, "1200 lamps, more than the 1000 a lamp set of the file can hold"},
      {"1,001 lamps", lamps(1001), kLdtBadLampCount, "1001 lamps, more than the 1000 a lamp set of the file can hold"},
      {"planes 3e-7° apart",
       [](TEulumdatSources& s) {
         s.LoadCurve = test::LoaderOf(Measured({0, 10.0000001, 10.0000004, 180, 270}, {0, 45, 90}), nullptr);
       },
       kLdtCloseAngles, "C angles 10.000000 and 10.000000 cannot be told apart"},
      {"gamma angles 2e-7° apart",
       [](TEulumdatSources& s) {
         s.LoadCurve = test::LoaderOf(Measured({0, 90, 180, 270}, {0, 1e-7, 3e-7, 90}), nullptr);
       },
       kLdtCloseAngles, "gamma angles 0.000000 and 0.000000 cannot be told apart"},
      // No check of the writer's own guards this figure; the reader's refusal
      // keeps it from the luminaire.
      {"an endless conversion factor",
       [](TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         s.Product->ConversionFactor = std::numeric_limits<double>::infinity();
       },
       kLdtUnreadable, "the file written does not read back: line 24: conversion factor: not a number"},
      {"a tilt that is not a number",
       [](TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         s.Product->Tilt = std::numeric_limits<double>::quiet_NaN();
       },
       kLdtUnreadable, "the file written does not read back: line 25: tilt: not a number"},
      {"a length of 1e30 mm", length(1e30), kLdtBadDimension, "a length of 1E30 mm, more than the file can hold"},
      {"an endless length", length(std::numeric_limits<double>::infinity()), kLdtBadDimension,
       "a length of INF mm, more than the file can hold"},
      {"a luminous width that is not a number",
       [](TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         s.Product->LuminousWidth = std::numeric_limits<double>::quiet_NaN();
       },
       kLdtBadDimension, "a luminous width of NAN mm, more than the file can hold"},
      {"a height of -3e9 mm",
       [](TEulumdatSources& s) {
         s.Product = TProductPhotometry{};
         s.Product->Height = -3e9;
       },
       kLdtBadDimension, "a height of -3000000000 mm, more than the file can hold"},
      // A record of one value per section holds no flux: no file of zeros.
      {"one value per section",
       [](TEulumdatSources& s) {
         s.LoadCurve =
             test::LoaderOf(test::RegularCurve(0, 4, 4, 0, 5, 1, [](double, double) { return 632.0; }), nullptr);
       },
       kLdtNoLight, "the curve carries no light: its stored values hold no flux"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEulumdatSources sources = test::PlainSources();
    c.change(sources);
    std::ofstream(Path()) << "left by an earlier run";
    EXPECT_EQ(Write(sources), c.code);
    EXPECT_EQ(totals_.Failure, c.failure);
    EXPECT_FALSE(std::filesystem::exists(Path()));
  }
  // The format's own limit is a lamp set of 1,000 lamps.
  TEulumdatSources most = test::PlainSources();
  lamps(1000)(most);
  ASSERT_EQ(Write(most), kLdtWritten) << totals_.Failure;
  EXPECT_EQ(ReadEulumdat(Bytes()).LampSets.at(0).LampCount, 1000);
  // Lengths up to the largest whole number a reader takes are written as they are.
  const struct {
    double millimetres;
    const char* line;
  } lengths[] = {{0, "0"}, {1200, "1200"}, {-0.4, "0"}, {12345678.5, "12345678"}, {2147483647, "2147483647"}};
  for (const auto& l : lengths) {
    TEulumdatSources sources = test::PlainSources();
    length(l.millimetres)(sources);
    ASSERT_EQ(Write(sources), kLdtWritten) << totals_.Failure;
    EXPECT_EQ(TLdtReader::Read(Bytes()).Lines.at(12), l.line) << l.millimetres;
  }
}

// Every result the writer gives of its own names one cause: none is a code
// the curve loader gives, which the writer hands on as it is.
TEST_F(WrittenFileReadsBackTest, TheWritersOwnResultsAreNoLoaderResults) {
  for (const int own : {kLdtBadGammaStep, kLdtUnreadable, kLdtCloseAngles, kLdtFluxDiffers, kLdtNoLight,
                        kLdtBadDimension})
    EXPECT_TRUE(CurveLoadResultText(own).starts_with("result ")) << own << ": " << CurveLoadResultText(own);
}

// The reason for a flux that differs shows the difference with the digits
// that put it beyond the tolerance. The loader here turns nothing: the file
// of the "turned" curve is the stored one scaled.
TEST_F(WrittenFileReadsBackTest, AFluxBeyondTheToleranceReadsBeyondIt) {
  const struct {
    double scale;
    const char* difference;
  } cases[] = {{0.99497, "by -0.503 %, more than 0.5 %"}, {1.0052, "by +0.52 %, more than 0.5 %"},
               {0.9, "by -10.0 %, more than 0.5 %"}};
  for (const auto& c : cases) {
    TEulumdatSources sources = test::PlainSources();
    const TEulumdatCurveLoader plain = sources.LoadCurve;
    sources.LoadCurve = [&](const std::string& code, double k, double a, double b, TLoadedCurve& curve) {
      const int loaded = plain(code, k, 0, 0, curve);
      for (int i = 1; a != 0 && i <= curve.Header.SectionCount; ++i)
        for (int j = 0; j < curve.Header.Section(i)->ValueCount; ++j)
          curve.Header.Section(i)->Data.SetValue(j, curve.Header.Section(i)->Data.Value(j) * c.scale);
      (void)b;
      return loaded;
    };
    TEulumdatTotals totals;
    EXPECT_EQ(WriteEulumdatFile(sources, "CURVE", "SOURCE_1.LDT", Path(), 1, 1, 30, 0, totals), kLdtFluxDiffers);
    EXPECT_NE(totals.Failure.find(c.difference), std::string::npos) << totals.Failure;
  }
}

TEST_F(WrittenFileReadsBackTest, TextFieldsStayOnTheirLine) {
  TEulumdatSources sources = test::PlainSources();
  TProductPhotometry p;
  p.Version = "V\r\n3";
  p.MeasurementReport = "PR-12\r\nsecond page";
  p.LuminaireName = "Zo 50\nLED 840";
  p.LuminaireNumber = "\r\nLN-4\t/ 7";
  p.MeasurementDate = "01/02/2020";
  p.Responsible = "Mario\rRossi\x1a";
  sources.Product = p;
  sources.Lamp->Type = "LED\r\nstrip";
  ASSERT_EQ(Write(sources), kLdtWritten) << totals_.Failure;
  const std::string bytes = Bytes();
  ASSERT_NO_THROW(static_cast<void>(ReadEulumdat(bytes)));
  const TLdtFile f = TLdtReader::Read(bytes);
  EXPECT_EQ(f.Company, "Zo Lighting - Fittavilla - Italy/Lab/V 3");
  EXPECT_EQ(f.Report, "PR-12 second page");
  EXPECT_EQ(f.LuminaireName, "Zo 50 LED 840");
  EXPECT_EQ(f.LuminaireNumber, "LN-4 / 7");
  EXPECT_EQ(f.DateUser, "01/02/2020/Mario Rossi");
  EXPECT_EQ(f.LampSets.at(0).LampType, "LED strip 28W");
}

TEST_F(WrittenFileReadsBackTest, AnglesKeepTheDecimalsThatTellThemApart) {
  const struct {
    const char* what;
    TCurveHeader curve;
    std::string dc, dg;
    std::vector<std::string> c, gamma;  // the first angles written
  } cases[] = {
      {"planes 0.03° apart", Measured({0, 10.01, 10.04, 180, 270}, {0, 0.25, 0.5, 45, 90}), "0.00", "0.00",
       {"0.00", "10.01", "10.04", "180.00", "270.00"}, {"0.00", "0.25", "0.50", "45.00", "90.00"}},
      {"whole angles", Measured({0, 90, 180, 270}, {0, 45, 90}), "0.0", "0.0", {"0.0", "90.0", "180.0", "270.0"},
       {"0.0", "45.0", "90.0"}},
      {"a gamma step of 1.25°",
       test::RegularCurve(0, 24, 24, 0, 1.25, 5, [](double, double g) { return 300 - g; }), "15.0", "1.25",
       {"0.0", "15.0", "30.0"}, {"0.00", "1.25", "2.50", "3.75", "5.00"}},
      {"planes of 7.5° and a step of 0.5°",
       test::RegularCurve(0, 48, 48, 0, 0.5, 3, [](double, double g) { return 300 - g; }), "7.5", "0.5",
       {"0.0", "7.5", "15.0"}, {"0.0", "0.5", "1.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEulumdatSources sources = test::PlainSources();
    sources.LoadCurve = test::LoaderOf(c.curve, nullptr);
    ASSERT_EQ(Write(sources), kLdtWritten) << totals_.Failure;
    const TLdtFile f = TLdtReader::Read(Bytes());
    EXPECT_EQ(f.Lines.at(4), c.dc);
    EXPECT_EQ(f.Lines.at(6), c.dg);
    for (std::size_t i = 0; i < c.c.size(); ++i) EXPECT_EQ(f.Lines.at(kFirstCAngleLine + i), c.c[i]);
    const std::size_t firstGamma = kFirstCAngleLine + static_cast<std::size_t>(f.Mc);
    for (std::size_t j = 0; j < c.gamma.size(); ++j) EXPECT_EQ(f.Lines.at(firstGamma + j), c.gamma[j]);
  }
}

}  // namespace
}  // namespace zo
