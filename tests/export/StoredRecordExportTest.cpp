// Curve records as the export loads them (filters on, values in cd/klm, an
// irregular curve at its stored angles) written and read back: the filters of
// the curve row on a measured curve, tilts that turn the light beside the
// axis or over, and records without light.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EulumdatFixtures.h"
#include "EulumdatReader.h"
#include "GridFlux.h"
#include "TempFolder.h"
#include "export/WriteEulumdatFile.h"
#include "photometry/HalfTurnedCurve.h"
#include "photometry/StoredRecord.h"
#include "photometry/TiltedLuminaire.h"

namespace zo {
namespace {

using test::kRad;

struct TRecord {
  int kind = 0;
  double spacing = 0;  // 0: uneven planes
  double step = 0;     // 0: uneven gamma angles
  std::vector<double> planes, gamma;
  std::vector<std::vector<double>> values;  // [plane][gamma]
  int filter = 0;
  std::string letter;
  double limit = 0;
};

TRecord Record(int kind, double spacing, double step, std::vector<double> planes, std::vector<double> gamma,
               const test::TDistribution& light) {
  TRecord r{kind, spacing, step, std::move(planes), std::move(gamma), {}, 0, "", 0};
  for (const double c : r.planes) {
    std::vector<double>& plane = r.values.emplace_back();
    for (const double g : r.gamma) plane.push_back(light(c, g));
  }
  return r;
}

std::vector<double> Steps(double from, double to, double step) {
  std::vector<double> angles;
  for (int k = 0; from + k * step <= to + 1e-9; ++k) angles.push_back(from + k * step);
  return angles;
}

int Load(const TRecord& r, double tilt, TLoadedCurve& curve) {
  test::TStoredRecord stored{r.kind, r.spacing, r.planes, test::Steps(r.planes.size(), r.step), r.gamma, r.letter,
                             r.filter, r.limit};
  stored.code = "REC";
  stored.downwardFlux = 85;
  TCurveLoadOptions options = test::StoredUnits(tilt);
  options.KeepStoredGrid = true;
  std::optional<TCurveHeader> header;
  const int loaded = test::LoadCurve(stored, options, header, curve.Table, curve.Failure, &r.values);
  if (header) curve.Header = std::move(*header);
  return loaded;
}

class StoredRecordExportTest : public ::testing::Test {
 protected:
  // The file of the record at the tilt; nullopt, and the reason in
  // `failure`, when the export refuses it.
  std::optional<test::TLdtFile> Export(const TRecord& r, double tilt) {
    TEulumdatSources sources = test::PlainSources();
    sources.LoadCurve = [&r](const std::string&, double, double, double t, TLoadedCurve& curve) {
      return Load(r, t, curve);
    };
    result = WriteEulumdatFile(sources, "REC", "SOURCE_1.LDT", path, 1, 1, 0, tilt, totals);
    if (result != kLdtWritten) {
      EXPECT_FALSE(std::filesystem::exists(path));
      return std::nullopt;
    }
    return test::TLdtReader::ReadFile(path);
  }

  test::TempFolder folder;
  const std::string path = (folder.path() / "SOURCE_1.LDT").string();
  TEulumdatTotals totals;
  int result = 0;
};

// An asymmetric luminaire: brighter towards C40, falling off from the nadir.
double Asymmetric(double c, double g) {
  return 200 * (1 + 0.5 * std::cos((c - 40) * kRad)) * std::exp(-std::pow(g / 40, 2)) + 5;
}

// The regular curve goes through the filters on the table's whole degrees;
// the same data stored as a measured curve (uneven planes and gamma angles
// that happen to fall on the same angles) must be written with the same
// filtered values, and its light output ratio must be its own file's.
TEST_F(StoredRecordExportTest, AMeasuredCurveIsFilteredLikeItsRegularTwin) {
  const struct {
    const char* what;
    int filter;
    const char* letter;
    double limit;
  } rows[] = {
      {"gamma limit 60", 0, "", 60},         {"gamma limit -20", 0, "", -20},
      {"smoothing over 5", 5, "", 0},         {"automatic smoothing", 10, "", 0},
      {"copied quadrant A", 0, "A", 0},       {"copied half C", 0, "C", 0},
      {"copied half D", 0, "D", 0},           {"copied half F", 0, "F", 0},
      {"copied half G", 0, "G", 0},           {"smoothing, C and limit 75", 3, "C", 75},
  };
  const std::vector<double> planes = Steps(0, 345, 15);
  const std::vector<double> gamma = Steps(0, 180, 1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TRecord regular = Record(0, 15, 1, planes, gamma, Asymmetric);
    regular.filter = row.filter;
    regular.letter = row.letter;
    regular.limit = row.limit;
    TRecord measured = regular;
    measured.spacing = 0;
    measured.step = 0;
    const std::optional<test::TLdtFile> twin = Export(regular, 0);
    ASSERT_TRUE(twin) << totals.Failure;
    const std::optional<test::TLdtFile> file = Export(measured, 0);
    ASSERT_TRUE(file) << totals.Failure;
    const test::TGrid expected = test::FileGrid(*twin);
    const test::TGrid written = test::FileGrid(*file);
    ASSERT_EQ(written.C, expected.C);
    ASSERT_EQ(written.Gamma, expected.Gamma);
    for (std::size_t p = 0; p < written.C.size(); ++p)
      for (std::size_t j = 0; j < written.Gamma.size(); ++j)
        ASSERT_NEAR(written.Values[p][j], expected.Values[p][j], 0.02 + 1e-4 * expected.Values[p][j])
            << "C " << written.C[p] << " gamma " << written.Gamma[j];
    // Values in cd/klm: the file's flux in lm per klm is its output ratio in tenths of a per cent.
    EXPECT_NEAR(file->Lorl, AngleGridFlux(written) / 10, 1.0);
  }
}

// What each filter does, on a measured curve of uneven planes and gamma
// angles, at the stored angles.
TEST_F(StoredRecordExportTest, TheFiltersActOnTheStoredAngles) {
  const std::vector<double> planes{0, 30, 60, 90, 120, 150, 210, 240, 300, 330};
  std::vector<double> gamma{0, 2.5, 5, 12.5, 20, 45, 55, 60, 62.5, 90, 135, 180};
  const TRecord stored = Record(0, 0, 0, planes, gamma, Asymmetric);
  const auto plane = [&](double c) {
    for (std::size_t p = 0; p < planes.size(); ++p)
      if (planes[p] == c) return stored.values[p];
    ADD_FAILURE() << "no stored plane " << c;
    return std::vector<double>{};
  };
  const struct {
    const char* letter;
    double limit;
    // Each written plane and the stored plane whose values it holds up to
    // the limit, 0 from the limit on.
    std::vector<std::pair<double, double>> from;
  } rows[] = {
      {"", 60, {{0, 0}, {30, 30}, {90, 90}, {210, 210}, {330, 330}}},
      {"C", 0, {{0, 0}, {30, 30}, {150, 150}, {210, 150}, {240, 120}, {300, 60}, {330, 30}}},
      {"A", 0, {{0, 0}, {60, 60}, {90, 90}, {120, 60}, {150, 30}, {210, 30}, {240, 60}, {300, 60}, {330, 30}}},
      {"E", 0, {{0, 0}, {30, 0}, {150, 0}, {210, 0}, {330, 0}}},
      {"C", 55, {{30, 30}, {150, 150}, {240, 120}, {330, 30}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("letter '") + row.letter + "', limit " + std::to_string(row.limit));
    TRecord r = stored;
    r.letter = row.letter;
    r.limit = row.limit;
    const std::optional<test::TLdtFile> file = Export(r, 0);
    ASSERT_TRUE(file) << totals.Failure;
    ASSERT_EQ(file->GammaAngles, gamma);
    for (const auto& [c, source] : row.from) {
      const std::vector<double> values = plane(source);
      for (std::size_t j = 0; j < gamma.size(); ++j) {
        const double expected = row.limit > 0 && gamma[j] >= row.limit ? 0 : values[j];
        EXPECT_NEAR(file->At(c, static_cast<int>(j)).value_or(-1), expected, 0.01) << "C " << c << " gamma "
                                                                                     << gamma[j];
      }
    }
  }
}

// cos^n about the axis: 2π·I0/(n + 1) lumens on the lower hemisphere.
double CosinePower(double n, double i0, double g) { return g < 90 ? i0 * std::pow(std::cos(g * kRad), n) : 0; }

// Sound records turned beside the axis, over it or on their side: the file
// holds the stored flux within 0.5 % and the peak within 1 %, from the
// figures of the light itself. A cos^300 spot (flux 2π·I0/301) stored every
// quarter degree to 45°, as a rotational record and as measured planes;
// a wide light falling straight from I0 at the nadir to 0.45 I0 at 90°, where
// the data stop (flux 2π·I0·(1 − 0.55·2/π), the integral of θ·sinθ over the
// quarter turn being 1).
TEST_F(StoredRecordExportTest, SoundRecordsExportAtEveryTilt) {
  const double spotPeak = 301 * 1000 / (2 * std::numbers::pi);
  const auto spot = [&](double, double g) { return CosinePower(300, spotPeak, g); };
  const double widePeak = 300;
  const auto wide = [&](double, double g) { return widePeak * (1 - 0.55 * g / 90); };
  const double spotFlux = 1000;
  const double wideFlux = 2 * std::numbers::pi * widePeak * (1 - 0.55 * 2 / std::numbers::pi);
  const std::vector<double> quarters = Steps(0, 45, 0.25);
  const std::vector<double> fives = Steps(0, 90, 5);
  const struct {
    const char* what;
    TRecord record;
    double flux, peak;
    std::vector<double> tilts;
  } rows[] = {
      {"rotational cos^300 spot", Record(1, 0, 0.25, {0}, quarters, spot), spotFlux, spotPeak,
       {0.5, 1, 2, 178, 179, 180, 181, 182, 90}},
      {"cos^300 spot on uneven planes", Record(0, 0, 0.25, {0, 80, 170, 260}, quarters, spot), spotFlux, spotPeak,
       {0.5, 1, 2, 178, 180, 182}},
      {"wide light to 90° on 24 planes", Record(0, 15, 5, Steps(0, 345, 15), fives, wide), wideFlux, widePeak,
       {90, 180, 0.5, 179}},
      {"wide light to 90°, rotational", Record(1, 0, 5, {0}, fives, wide), wideFlux, widePeak, {90, 180}},
      {"wide light to 90° on uneven planes", Record(0, 0, 0, {0, 45, 100, 200, 300}, fives, wide), wideFlux,
       widePeak, {90, 180}},
  };
  for (const auto& row : rows) {
    for (const double tilt : row.tilts) {
      SCOPED_TRACE(std::string(row.what) + " at tilt " + std::to_string(tilt));
      const std::optional<test::TLdtFile> file = Export(row.record, tilt);
      ASSERT_TRUE(file) << result << ": " << totals.Failure;
      const test::TGrid grid = test::FileGrid(*file);
      EXPECT_NEAR(AngleGridFlux(grid), row.flux, 0.005 * row.flux);
      EXPECT_NEAR(AngleGridPeak(grid), row.peak, 0.01 * row.peak);
    }
  }
}

// A half-turn lands every direction on its mirror image: the file holds the
// stored angles mirrored, gamma g at 180 - g, and at each the stored value
// of the direction the turned luminaire shows there.
TEST_F(StoredRecordExportTest, AHalfTurnWritesTheStoredAnglesMirrored) {
  const std::vector<double> fives = Steps(0, 90, 5);
  const TRecord r = Record(0, 15, 5, Steps(0, 345, 15), fives, Asymmetric);
  for (const double azimuth : {0.0, 30.0}) {
    SCOPED_TRACE(azimuth);
    // The turn itself is the frame's: the stored light read through it.
    const std::optional<TTiltedLuminaire> turned =
        TTiltedLuminaire::Make(azimuth, 180, [](double c, double g, double& value) {
          value = Asymmetric(c, g);
          return true;
        });
    ASSERT_TRUE(turned);
    const std::optional<TCurveHeader> curve = [&]() -> std::optional<TCurveHeader> {
      TLoadedCurve loaded;
      if (Load(r, 0, loaded) != 1) return std::nullopt;
      return HalfTurnedCurve(loaded.Header, azimuth, 180);
    }();
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->SectionCount, 24);
    for (int i = 1; i <= curve->SectionCount; ++i) {
      const TCurveSection& section = *curve->Section(i);
      ASSERT_EQ(section.ValueCount, fives.size());
      for (int k = 0; k < section.ValueCount; ++k) {
        EXPECT_DOUBLE_EQ(section.Data.Angle(k), 180 - fives[fives.size() - 1 - static_cast<std::size_t>(k)]);
        double expected = 0;
        ASSERT_TRUE(turned->Read(section.PlaneAngle, section.Data.Angle(k), expected));
        EXPECT_NEAR(section.Data.Value(k), expected, 1e-6 * expected)
            << "C " << section.PlaneAngle << " gamma " << section.Data.Angle(k);
      }
    }
  }
  // Written, the file holds those angles.
  const std::optional<test::TLdtFile> file = Export(r, 180);
  ASSERT_TRUE(file) << totals.Failure;
  std::vector<double> mirrored;
  for (auto g = fives.rbegin(); g != fives.rend(); ++g) mirrored.push_back(180 - *g);
  EXPECT_EQ(file->GammaAngles, mirrored);
  EXPECT_EQ(file->CAngles, Steps(0, 345, 15));
}

// One value per section holds no flux: no file of zeros is reported
// written, at any tilt, and the refusal says why.
TEST_F(StoredRecordExportTest, ARecordWithoutFluxIsRefused) {
  TRecord r = Record(0, 90, 5, {0, 90, 180, 270}, {0}, [](double, double) { return 632.0; });
  for (const double tilt : {0.0, 45.0, 90.0, 120.0, 179.6, 180.0}) {
    SCOPED_TRACE(tilt);
    EXPECT_FALSE(Export(r, tilt));
    EXPECT_NE(result, kLdtWritten);
    EXPECT_FALSE(totals.Failure.empty());
  }
}

}  // namespace
}  // namespace zo
