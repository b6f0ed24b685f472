// The whole way of a light source's photometry through the export, over
// seeded random cases: a stored curve record of any symmetry, plane spacing
// and count (also uneven planes and uneven gamma angles, narrow beams among
// them), loaded at a tilt, written with random product texts (line breaks
// and separators in them) and a random lamp count, then loaded by the
// luminaire-data component; the curve row names filters now and then (a
// copying symmetry letter, a gamma limit). Each case either fails with its
// reason and leaves no file, or gives a file the component takes whose flux
// is within 0.5 % and whose peak is within 1 % of the stored data's,
// filtered and integrated here over the stored planes and their mirror
// images, at every tilt, beside the axis and over it among them. An untilted
// record stored on a regular grid that exports exports as well stored as
// measured planes (a turned file costs a sanitizer run dearly). A table of
// tilted narrow beams holds the file to a flux and a peak worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EulumdatFixtures.h"
#include "EulumdatReader.h"
#include "GridFlux.h"
#include "TempFolder.h"
#include "export/DlxWrappers.h"
#include "export/UldRecorder.h"
#include "export/WriteEulumdatFile.h"
#include "photometry/StoredRecord.h"

namespace zo {
namespace {

using test::kRad;
using test::TGrid;

struct TCase {
  int kind = 0;
  double spacing = 0;          // 0 for uneven planes
  std::vector<double> planes;  // C angle of each stored section
  std::vector<double> gamma;   // gamma angles of every section
  double step = 0;             // 0 for uneven gamma angles
  std::vector<std::vector<double>> values;
  double tilt = 0;
  int lamps = 1;
  TProductPhotometry product;
  std::string letter;   // "Ribaltamento": a copying symmetry letter or none
  double limit = 0;     // "FLDF001": gamma limit, 0 for none
  bool refused = false;  // a record or a lamp count the export must refuse
  bool narrow = false;   // a beam of a few degrees at most carries most of the light
};

// The planes a symmetry mirrors each stored plane to.
std::vector<double> Images(int kind, double c) {
  const auto circle = [](double a) { return std::fmod(a + 720, 360); };
  switch (kind) {
    case 2: return {c, circle(360 - c)};
    case 3: return {c, circle(180 - c)};
    case 4: return {c, circle(180 - c), circle(180 + c), circle(360 - c)};
    default: return {c};
  }
}

// The stored data over the full circle: each stored plane and its images,
// one plane per angle, in C order; a rotational record is its one plane.
TGrid StoredGrid(const TCase& r) {
  struct TPlane {
    double c;
    std::size_t section;
  };
  std::vector<TPlane> planes;
  if (r.kind == 1 || r.planes.size() == 1) return {{0}, r.gamma, {r.values[0]}};
  if (r.spacing > 0) {
    // A regular grid: plane p of the circle reads the stored plane its
    // symmetry folds it onto.
    const int count = static_cast<int>(std::lround(360 / r.spacing));
    for (int p = 0; p < count; ++p) {
      const double c = p * r.spacing;
      for (std::size_t s = 0; s < r.planes.size(); ++s)
        for (const double image : Images(r.kind, r.planes[s]))
          if (std::fabs(image - c) < 1e-6) planes.push_back({c, s});
    }
  } else {
    for (std::size_t s = 0; s < r.planes.size(); ++s)
      for (const double image : Images(r.kind, r.planes[s])) planes.push_back({image, s});
  }
  std::ranges::stable_sort(planes, {}, &TPlane::c);
  TGrid grid{{}, r.gamma, {}};
  for (const TPlane& plane : planes) {
    if (!grid.C.empty() && plane.c - grid.C.back() < 1e-6) continue;
    grid.C.push_back(plane.c);
    grid.Values.push_back(r.values[plane.section]);
  }
  return grid;
}

// The grid read at C angle c along straight lines between its planes, the
// last back to the first at +360°.
std::vector<double> PlaneAt(const TGrid& grid, double c) {
  const std::size_t n = grid.C.size();
  if (n == 1) return grid.Values[0];
  std::size_t high = 0;
  while (high < n && grid.C[high] <= c) ++high;
  const std::size_t low = high == 0 ? n - 1 : high - 1;
  double from = grid.C[low], to = high < n ? grid.C[high] : grid.C[0] + 360;
  if (high == 0) from -= 360;
  const double share = (c - from) / (to - from);
  std::vector<double> plane;
  for (std::size_t j = 0; j < grid.Gamma.size(); ++j)
    plane.push_back(grid.Values[low][j] + share * (grid.Values[high % n][j] - grid.Values[low][j]));
  return plane;
}

// The angle a copying symmetry letter takes the plane at c from, as the
// curve row's letters are defined (t the whole degrees of c).
double LetterSource(char letter, double c) {
  const double t = std::trunc(c);
  double source = c;
  switch (letter) {
    case 'A':
      if (t >= 90 && t <= 270) source = std::fmod(180 - c + 360, 360);
      if (std::trunc(source) >= 180) source = 360 - source;
      break;
    case 'C': if (t >= 180) source = 360 - c; break;
    case 'D': if (t >= 90 && t <= 270) source = 180 - c; break;
    case 'F': if (t <= 180) source = 360 - c; break;
    case 'G': if (t <= 90 || t >= 270) source = 180 - c; break;
    default: break;
  }
  return std::fmod(source + 720, 360);
}

// The stored data as the curve row's filters leave them. A regular record
// is filtered on whole degrees of gamma (the table's), a measured one at its
// stored angles; the copying letters take each plane from another, the gamma
// limit clears the angles from it on.
TGrid Filtered(const TCase& r, TGrid grid) {
  const bool letter = r.letter.size() == 1 && std::string_view("ACDFG").find(r.letter[0]) != std::string_view::npos;
  if (!letter && r.limit == 0) return grid;
  if (r.spacing > 0 && r.step > 0) {
    TGrid degrees{grid.C, {}, {}};
    for (int g = 0; g <= 180; ++g) degrees.Gamma.push_back(g);
    for (const std::vector<double>& plane : grid.Values) {
      std::vector<double>& whole = degrees.Values.emplace_back();
      for (int g = 0; g <= 180; ++g) {
        const double at = g / r.step;
        const auto k = static_cast<std::size_t>(std::floor(at));
        whole.push_back(k + 1 < plane.size() ? plane[k] + (at - static_cast<double>(k)) * (plane[k + 1] - plane[k])
                        : k + 1 == plane.size() && at == static_cast<double>(k) ? plane[k]
                                                                                 : 0.0);
      }
    }
    grid = degrees;
  }
  if (letter && grid.C.size() > 1) {
    TGrid copied{grid.C, grid.Gamma, {}};
    for (const double c : grid.C) copied.Values.push_back(PlaneAt(grid, LetterSource(r.letter[0], c)));
    grid = copied;
  }
  for (std::vector<double>& plane : grid.Values)
    for (std::size_t j = 0; j < grid.Gamma.size(); ++j)
      if (r.limit > 0 && grid.Gamma[j] >= r.limit) plane[j] = 0;
  return grid;
}

// A smooth luminaire: a beam of random width and aim, some spill, a C
// dependence, and no light past the last gamma angle stored.
double Luminaire(double c, double g, double peak, double width, double aim, double spill, double lastGamma) {
  const double beam = std::exp(-std::pow((g - aim) / width, 2));
  const double spread = spill * std::max(0.0, std::cos(g * kRad / 2));
  const double side = 1 + 0.4 * std::cos((c - 30) * kRad);
  return peak * (beam + spread) * side * std::clamp((lastGamma - g) / 10, 0.0, 1.0);
}

// In a list of tilts: a tilt drawn from 0..180°.
constexpr double kAnyTilt = -1;

class TCaseMaker {
 public:
  TCaseMaker(unsigned seed, std::vector<double> tilts, double narrowShare)
      : random_(seed), tilts_(std::move(tilts)), narrowShare_(narrowShare) {}

  TCase Make() {
    TCase r;
    r.kind = Int(0, 4);
    const bool unevenPlanes = Chance(0.3) && r.kind != 1;
    const bool unevenGamma = Chance(0.35);
    double lastGamma = Chance(0.3) ? 90 : 180;
    double peak = Uniform(5, 5000), width = Uniform(1.5, 60), aim = Uniform(0, 60), spill = Uniform(0, 0.3);
    if (Chance(narrowShare_)) {
      // A beam of 0.5° to 4° on the axis or on a cone around it, and so
      // little spill that the beam carries most of the flux, stored at
      // angles half a degree apart around it.
      r.narrow = true;
      width = Uniform(0.5, 4);
      aim = Chance(0.5) ? 0 : std::round(aim * 2) / 2;
      spill = Uniform(0, 0.2) * std::pow(width * kRad, 2);
    }
    MakeGamma(r, unevenGamma, lastGamma, aim);
    lastGamma = std::min(lastGamma, r.gamma.back());
    if (unevenPlanes) {
      MakeUnevenPlanes(r);
    } else {
      MakeRegularPlanes(r);
    }
    for (const double c : r.planes) {
      std::vector<double>& plane = r.values.emplace_back();
      for (const double g : r.gamma) plane.push_back(Luminaire(c, g, peak, width, aim, spill, lastGamma));
    }
    if (Chance(0.3)) {
      const char* const letters[] = {"A", "C", "D", "F", "G", "B"};
      r.letter = letters[Int(0, 5)];
    }
    if (Chance(0.25)) r.limit = Int(10, 170);
    r.tilt = tilts_[static_cast<std::size_t>(Int(0, static_cast<int>(tilts_.size()) - 1))];
    if (r.tilt == kAnyTilt) r.tilt = std::round(Uniform(0, 180) * 10) / 10;
    r.lamps = Chance(0.1) ? Int(900, 1500) : Int(1, 40);
    if (r.lamps > 1000) r.refused = true;
    r.product.LuminaireName = Text();
    r.product.MeasurementReport = Text();
    r.product.LuminaireNumber = Text();
    r.product.Responsible = Text();
    r.product.MeasurementDate = Text();
    r.product.LampRows = {{7, r.lamps, 1.5}};
    return r;
  }

 private:
  void MakeGamma(TCase& r, bool uneven, double lastGamma, double aim) {
    if (!uneven) {
      const double steps[] = {0.5, 1, 2.5, 5, 10};
      r.step = steps[Int(0, r.narrow ? 1 : 4)];
      for (double g = 0; g <= lastGamma + 1e-9 && r.gamma.size() < 181; g += r.step) r.gamma.push_back(g);
      return;
    }
    // Uneven angles, often finer than a degree near a narrow beam.
    r.gamma = {0, lastGamma};
    if (Chance(0.4))
      for (double g = 0.5; g <= 5; g += 0.5) r.gamma.push_back(g);
    if (r.narrow)
      for (double g = std::max(0.5, aim - 5); g <= aim + 5; g += 0.5) r.gamma.push_back(g);
    const auto count = static_cast<std::size_t>(Int(6, 60));
    while (r.gamma.size() < count) r.gamma.push_back(std::round(Uniform(1, lastGamma - 1) * 2) / 2);
    std::ranges::sort(r.gamma);
    r.gamma.erase(std::unique(r.gamma.begin(), r.gamma.end()), r.gamma.end());
  }

  void MakeRegularPlanes(TCase& r) {
    const double spacings[] = {2.5, 5, 7.5, 10, 15, 20, 22.5, 24, 30, 45, 60, 90};
    r.spacing = spacings[Int(0, 11)];
    const int planes = static_cast<int>(std::lround(360 / r.spacing));
    const int stored = r.kind == 0 ? planes : r.kind == 1 ? 1 : r.kind == 4 ? planes / 4 + 1 : planes / 2 + 1;
    // The mirror planes must be planes of the grid: C0 and C180, C90 and C270.
    const int multiple = r.kind == 4 || r.kind == 3 ? 4 : r.kind == 2 ? 2 : 1;
    if (planes % multiple != 0) r.refused = true;
    for (int i = 0; i < stored; ++i) r.planes.push_back(std::fmod((r.kind == 3 ? 270 : 0) + i * r.spacing, 360));
  }

  // Angles within the part of the circle the symmetry keeps, rising; now and
  // then two of them 0.03° apart.
  void MakeUnevenPlanes(TCase& r) {
    const auto count = static_cast<std::size_t>(Int(3, 30));
    while (r.planes.size() < count) {
      double c = std::round(Uniform(0, r.kind == 0 ? 359.5 : 180) * 2) / 2;
      if (r.kind == 4) c = std::round(c) / 2;
      if (r.kind == 3 && c > 90) c += 180;  // C270 through C0 to C90
      if (c < 360) r.planes.push_back(c);
    }
    if (Chance(0.1)) r.planes.push_back(r.planes.front() + 0.03);
    std::ranges::sort(r.planes);
    r.planes.erase(std::unique(r.planes.begin(), r.planes.end()), r.planes.end());
    if (r.planes.back() >= 360) r.planes.pop_back();
  }

  // Words with line breaks, tabs and the separators the lines use.
  std::string Text() {
    static const char* const pieces[] = {"Zo", "50", "LED 840", "\r\n", "\n", "\r", "/", ";", "\t", " ", "è"};
    std::string text;
    for (int n = Int(0, 6); n > 0; --n) text += pieces[Int(0, 10)];
    return text;
  }

  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random_); }
  double Uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(random_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  std::mt19937 random_;
  std::vector<double> tilts_;
  double narrowShare_;  // the share of cases with a narrow dominant beam
};

int Load(const TCase& r, std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table,
         std::string& reason) {
  test::TStoredRecord stored{r.kind, r.spacing, r.planes, test::Steps(r.planes.size(), r.step), r.gamma, r.letter,
                             0, r.limit};
  stored.code = "REC";
  stored.downwardFlux = 85;
  // As the export loads its curves.
  TCurveLoadOptions options = test::StoredUnits(r.tilt);
  options.KeepStoredGrid = true;
  return test::LoadCurve(stored, options, header, table, reason, &r.values);
}

std::string Describe(const TCase& r) {
  return "letter '" + r.letter + "', limit " + std::to_string(r.limit) + ", kind " + std::to_string(r.kind) + ", spacing " + std::to_string(r.spacing) + ", " +
         std::to_string(r.planes.size()) + " planes, step " + std::to_string(r.step) + ", " +
         std::to_string(r.gamma.size()) + " gamma angles, tilt " + std::to_string(r.tilt) + ", " +
         std::to_string(r.lamps) + " lamps";
}

// What the export made of a case: the file's grid as the test reader unfolds
// it, or the writer's refusal.
struct TWritten {
  std::optional<TGrid> File;
  std::string Failure;
};

TWritten WriteAndRead(const TCase& r, const std::string& path) {
  TEulumdatSources sources = test::PlainSources();
  sources.Product = r.product;
  // As the export's loader: the record at the tilt asked for.
  sources.LoadCurve = [&r](const std::string&, double, double, double tilt, TLoadedCurve& curve) {
    TCase atTilt = r;
    atTilt.tilt = tilt;
    std::optional<TCurveHeader> header;
    const int loaded = Load(atTilt, header, curve.Table, curve.Failure);
    if (header) curve.Header = std::move(*header);
    return loaded;
  };
  TEulumdatTotals totals;
  if (WriteEulumdatFile(sources, "REC", "SOURCE_1.LDT", path, 1, 1, 0, r.tilt, totals) != kLdtWritten) {
    EXPECT_FALSE(totals.Failure.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    return {std::nullopt, totals.Failure};
  }
  TUldRecorder recorder;
  std::string refusal;
  EXPECT_TRUE(DLX_LoadFileLEO(recorder.NewLightEmittingObject(), path, &refusal)) << refusal;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return {test::FileGrid(test::TLdtReader::Read(bytes)), {}};
}

// Why the export refuses a turned beam its file cannot hold.
constexpr const char* kTooNarrow = "the light turned to this tilt does not fit the file's 360 planes and 181 gamma angles";

struct TOutcome {
  int Written = 0;
  int Refused = 0;
  int NarrowWritten = 0;
  int TooNarrow = 0;  // narrow beams refused for the flux their file would lose or gain
  int Filtered = 0;   // files written from a record whose filters act
  int Twins = 0;      // regular records written again as measured planes
};

// The record stored as measured planes: the same sections at the same
// angles, read by their angles.
TCase MeasuredTwin(const TCase& r) {
  TCase twin = r;
  twin.spacing = 0;
  twin.step = 0;
  return twin;
}

TOutcome RunCases(unsigned seed, std::vector<double> tilts, int count, double narrowShare) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "SOURCE_1.LDT").string();
  TCaseMaker maker(seed, std::move(tilts), narrowShare);
  TOutcome outcome;
  for (int n = 0; n < count; ++n) {
    const TCase r = maker.Make();
    SCOPED_TRACE("case " + std::to_string(n) + ": " + Describe(r));
    const TWritten written = WriteAndRead(r, path);
    if (!written.File && r.narrow && r.tilt != 0 && written.Failure.starts_with(kTooNarrow)) {
      ++outcome.TooNarrow;
      continue;
    }
    if (!written.File) {
      EXPECT_TRUE(r.refused) << "refused a sound case: " << written.Failure;
      ++outcome.Refused;
      continue;
    }
    EXPECT_FALSE(r.refused) << "wrote a case it should refuse";
    ++outcome.Written;
    if (r.narrow) ++outcome.NarrowWritten;
    if (r.limit != 0 || (!r.letter.empty() && r.letter != "B")) ++outcome.Filtered;
    // Measured planes at the regular grid's angles are the same light.
    if (r.spacing > 0 && r.step > 0 && r.planes.size() > 1 && r.kind != 3 && r.tilt == 0) {
      const TWritten twin = WriteAndRead(MeasuredTwin(r), path);
      EXPECT_TRUE(twin.File) << "the measured twin was refused: " << twin.Failure;
      ++outcome.Twins;
    }
    const TGrid stored = Filtered(r, StoredGrid(r));
    const double storedFlux = AngleGridFlux(stored);
    EXPECT_NEAR(AngleGridFlux(*written.File), storedFlux, 0.005 * storedFlux);
    const double storedPeak = AngleGridPeak(stored);
    const double filePeak = AngleGridPeak(*written.File);
    EXPECT_NEAR(filePeak, storedPeak, 0.01 * storedPeak);
    if (::testing::Test::HasFailure()) break;
  }
  return outcome;
}

TEST(ExportReadBackProperty, AnUntiltedFileLoadsWithTheStoredFluxAndPeak) {
  const TOutcome outcome = RunCases(93, {0}, 400, 0.2);
  EXPECT_GT(outcome.Filtered, 50);
  EXPECT_GT(outcome.Twins, 50);
  // Both halves of the property were put to the test.
  EXPECT_GT(outcome.Written, 250) << outcome.Refused;
  EXPECT_GT(outcome.Refused, 50);
  // An untilted file keeps the stored angles: no beam is too narrow for it.
  EXPECT_GT(outcome.NarrowWritten, 50);
}

TEST(ExportReadBackProperty, ATiltedFileLoadsWithTheStoredFluxAndPeak) {
  // A turned file holds every plane over the circle: few cases, each large.
  const TOutcome outcome = RunCases(9393, {15, 30, 90, 180, 37.7, 136.8}, 20, 0.2);
  EXPECT_GT(outcome.Written, 12) << outcome.Refused;
  EXPECT_GT(outcome.Refused, 0) << outcome.Written;
}

TEST(ExportReadBackProperty, AFileTurnedBesideTheAxisOrOverItLoadsWithTheStoredFluxAndPeak) {
  // Half the cases narrow beams: a turned file must carry them too.
  const TOutcome outcome = RunCases(104, {0.5, 1, 2, 178, 179, 180, 181, 182, kAnyTilt}, 16, 0.5);
  EXPECT_GT(outcome.Written, 10) << outcome.Refused << " refused, " << outcome.TooNarrow << " too narrow";
  EXPECT_GT(outcome.NarrowWritten, 3);
  EXPECT_GT(outcome.Filtered, 2);
}

TEST(ExportReadBackProperty, ATiltedNarrowDominantBeamKeepsItsFluxAndPeak) {
  const TOutcome outcome = RunCases(939, {15, 30, 90, 179.6, 37.7, 136.8}, 10, 1);
  // Beams a file of whole degrees misses, turned onto angles that follow
  // them: every one is written.
  EXPECT_GT(outcome.NarrowWritten, 5) << outcome.TooNarrow;
  EXPECT_EQ(outcome.TooNarrow, 0) << outcome.NarrowWritten;
}

// A beam aimed down the axis, a cone falling straight from `beam` to 0 at
// `width` degrees, over a cosine spill: the same in every plane, so any
// symmetry stores it whole.
struct THandBeam {
  const char* name;
  int kind;
  double spacing;               // 0 for uneven planes
  std::vector<double> planes;
  double step;                  // 0 for the uneven gamma angles below
  double width, beam, spill;
  double tilt;
};

// Uneven gamma angles with a node at each width the table uses.
std::vector<double> UnevenGamma() {
  std::vector<double> gamma{0, 0.5, 1, 1.5, 2, 3, 4};
  for (double g = 5; g <= 90; g += 5) gamma.push_back(g);
  return gamma;
}

TCase HandCase(const THandBeam& row) {
  TCase r;
  r.kind = row.kind;
  r.spacing = row.spacing;
  r.planes = row.planes;
  r.step = row.step;
  if (row.step > 0) {
    for (int k = 0; k * row.step <= 90; ++k) r.gamma.push_back(k * row.step);
  } else {
    r.gamma = UnevenGamma();
  }
  for (std::size_t p = 0; p < r.planes.size(); ++p) {
    std::vector<double>& plane = r.values.emplace_back();
    for (const double g : r.gamma)
      plane.push_back(row.beam * std::max(0.0, 1 - g / row.width) + row.spill * std::cos(g * kRad));
  }
  r.tilt = row.tilt;
  return r;
}

// The flux of a hand beam: 2π·beam·(1 − sin w / w) for the cone of
// half-width w (radians) and π·spill for the cosine half.
double HandFlux(const THandBeam& row) {
  const double w = row.width * kRad;
  return 2 * std::numbers::pi * row.beam * (1 - std::sin(w) / w) + std::numbers::pi * row.spill;
}

TEST(ExportReadBackProperty, ATiltedNarrowBeamKeepsItsFluxAndPeak) {
  // A tilt turns the light, it neither adds nor takes any: the flux is
  // that of the untilted beam, 2π·beam·(1 − sin w / w) for the cone of
  // half-width w (radians) and π·spill for the cosine half, and the peak is
  // beam + spill, on the axis, wherever the tilt turns it.
  const THandBeam rows[] = {
      {"rotational cone of 1° in 0.5° steps", 1, 15, {0}, 0.5, 1, 1e5, 1000, 30.4},
      {"rotational cone of 0.5°", 1, 15, {0}, 0.5, 0.5, 1e5, 1000, 15.25},
      {"24 planes, cone of 1°", 0, 15, {0}, 0.5, 1, 1e5, 1000, 90.7},
      {"quarter of uneven planes and gamma, cone of 2°", 4, 0, {0, 10, 45, 80, 90}, 0, 2, 1e5, 1000, 137.35},
      {"half of 30° planes, cone of 1°, turned over", 2, 30, {0, 30, 60, 90, 120, 150, 180}, 0.5, 1, 1e5, 1000, 180},
      {"half about C90 of uneven planes, uneven gamma", 3, 0, {0, 45, 90, 270, 300}, 0, 1, 1e5, 1000, 45.55},
      {"four uneven planes, cone of 0.5°", 0, 0, {0, 90, 180, 270}, 0.5, 0.5, 5e4, 1000, 60.3},
      {"most of the light in a cone of 4°", 1, 15, {0}, 0.5, 4, 5e5, 50, 37.7},
      {"most of the light in a cone of 4°, tilted far", 0, 90, {0}, 0, 4, 5e5, 50, 136.8},
      {"most of the light in a cone of 8°", 2, 45, {0, 45, 90, 135, 180}, 0.5, 8, 5e5, 50, 90.45},
  };
  test::TempFolder folder;
  const std::string path = (folder.path() / "SOURCE_1.LDT").string();
  for (THandBeam row : rows) {
    if (row.kind == 0 && row.spacing > 0)
      for (double c = row.spacing; c < 360; c += row.spacing) row.planes.push_back(c);
    SCOPED_TRACE(row.name);
    const TWritten written = WriteAndRead(HandCase(row), path);
    ASSERT_TRUE(written.File) << written.Failure;
    const double flux = HandFlux(row);
    EXPECT_NEAR(AngleGridFlux(*written.File), flux, 0.005 * flux);
    EXPECT_NEAR(AngleGridPeak(*written.File), row.beam + row.spill, 0.01 * (row.beam + row.spill));
  }
}

TEST(ExportReadBackProperty, ATiltedBeamTooNarrowForTheOneDegreeGridIsWrittenOnAnglesThatFollowIt) {
  // Each cone carries about 80 % of the flux: at 1° 2π·4e5·5.08e-5 = 128 lm
  // against π·10 = 31 lm of spill, at 2° 2π·1e5·2.03e-4, at 4° 2π·2.5e4·8.12e-4.
  // Turned onto a grid of whole degrees, a cone of 1° half-width at a tilt
  // of 30° comes out a few per cent off its flux, one of 2° at 179.6°,
  // beside the pole, about 8 % above it; on angles that follow the light
  // each keeps its flux within 0.5 % and its peak within 1 %.
  const THandBeam rows[] = {
      {"rotational cone of 1° at 30°", 1, 15, {0}, 0.5, 1, 4e5, 10, 30},
      {"24 planes, cone of 1° at 30°", 0, 15, {0}, 0.5, 1, 4e5, 10, 30},
      {"quarter of uneven planes and gamma, cone of 1° at 30°", 4, 0, {0, 10, 45, 80, 90}, 0, 1, 4e5, 10, 30},
      {"rotational cone of 2° beside the pole", 1, 15, {0}, 0.5, 2, 1e5, 10, 179.6},
      {"half of 30° planes, cone of 2° beside the pole", 2, 30, {0, 30, 60, 90, 120, 150, 180}, 0.5, 2, 1e5, 10,
       179.6},
      {"rotational cone of 4° at 30°", 1, 15, {0}, 0.5, 4, 2.5e4, 10, 30},
      {"half of 30° planes, cone of 4° at 30°", 2, 30, {0, 30, 60, 90, 120, 150, 180}, 0.5, 4, 2.5e4, 10, 30},
  };
  test::TempFolder folder;
  const std::string path = (folder.path() / "SOURCE_1.LDT").string();
  for (THandBeam beam : rows) {
    if (beam.kind == 0 && beam.spacing > 0)
      for (double c = beam.spacing; c < 360; c += beam.spacing) beam.planes.push_back(c);
    SCOPED_TRACE(beam.name);
    const TWritten written = WriteAndRead(HandCase(beam), path);
    ASSERT_TRUE(written.File) << written.Failure;
    const double flux = HandFlux(beam);
    EXPECT_NEAR(AngleGridFlux(*written.File), flux, 0.005 * flux);
    EXPECT_NEAR(AngleGridPeak(*written.File), beam.beam + beam.spill, 0.01 * (beam.beam + beam.spill));
  }
}

TEST(ExportReadBackProperty, LightNoFileCanHoldTurnedIsRefusedWithItsReason) {
  // Rings a quarter of a degree apart, lit and dark by turns, around the
  // axis: turned by 30° they cross every plane and gamma angle a file can
  // list, and no 360 by 181 angles carry their flux. Unturned, the file
  // keeps the stored angles and is written.
  TCase rings;
  rings.kind = 1;
  rings.spacing = 15;
  rings.planes = {0};
  rings.step = 0.25;
  std::vector<double>& plane = rings.values.emplace_back();
  for (int k = 0; k < 181; ++k) {
    rings.gamma.push_back(k * 0.25);
    plane.push_back(k % 2 == 0 ? 0 : 1e4);
  }
  test::TempFolder folder;
  const std::string path = (folder.path() / "SOURCE_1.LDT").string();
  EXPECT_TRUE(WriteAndRead(rings, path).File);
  rings.tilt = 30;
  const TWritten turned = WriteAndRead(rings, path);
  EXPECT_FALSE(turned.File);
  EXPECT_TRUE(turned.Failure.starts_with(kTooNarrow)) << turned.Failure;
}

}  // namespace
}  // namespace zo
