// From a stored curve record to its EULUMDAT file, over seeded random
// records of every shape the database holds (symmetries, spacings and gamma
// steps, uneven planes, uneven gamma angles) and of the shapes that break a
// record (missing rows, spacings that do not divide 360, values past gamma
// 180, planes out of order, values that are not light): a record the loader
// accepts becomes a file the project's reader accepts, whose flux agrees
// with the stored data's within 0.5 %; a broken record is refused. Both
// fluxes come from one integration written here, exact for data read
// linearly between its angles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "EulumdatFixtures.h"
#include "EulumdatReader.h"
#include "GridFlux.h"
#include "TempFolder.h"
#include "photometry/CurveRecordRows.h"
#include "export/EulumdatReader.h"
#include "photometry/CurveRows.h"
#include "photometry/ReadCurveRecords.h"

namespace zo {
namespace {

using test::kRad;
using test::TGrid;

// A stored record as rows hold it, and what it should do.
struct TRecord {
  int kind = 0;            // symmetry kind
  double spacing = 0;      // "Distanza piani"
  int sectionCount = 0;    // "Numero sezioni"
  std::vector<double> c;   // the angle of each stored section
  std::vector<double> gamma;  // the gamma angles of every section
  double step = 0;            // "Passo": 0 for uneven gamma angles
  std::vector<std::vector<double>> values;
  std::vector<int> rows;  // the section numbers that have a row
  std::string breaks;     // what should make the loader refuse it; empty for a sound record
};

// The planes the loader keeps for a regular record, as the record defines
// them (PlanesForSymmetry written out).
int StoredPlanes(int kind, int planes) {
  return kind == 0 ? planes : kind == 1 ? 1 : kind == 4 ? planes / 4 + 1 : planes / 2 + 1;
}

// The stored section that holds C on a regular grid of the record's symmetry.
int SectionAt(const TRecord& r, double c, int planes) {
  switch (r.kind) {
    case 1: return 0;
    case 2: c = c > 180 ? 360 - c : c; break;
    case 3:
      if (c > 90 && c < 270) c = 180 - c;
      c = std::fmod(c - 270 + 720, 360);
      break;
    case 4:
      c = c > 180 ? 360 - c : c;
      c = c > 90 ? 180 - c : c;
      break;
    default: break;
  }
  return static_cast<int>(std::lround(c / (360.0 / planes)));
}

// The stored data over the full circle.
TGrid StoredGrid(const TRecord& r) {
  if (r.spacing == 0 && r.c.size() > 1) return {r.c, r.gamma, r.values};
  const int planes = r.sectionCount == 1 ? 1 : static_cast<int>(std::lround(360 / r.spacing));
  TGrid grid{{}, r.gamma, {}};
  for (int p = 0; p < planes; ++p) {
    grid.C.push_back(p * 360.0 / planes);
    grid.Values.push_back(r.values.at(static_cast<std::size_t>(SectionAt(r, grid.C.back(), planes))));
  }
  return grid;
}

// A smooth luminaire: a beam of random width and aim, some spill, a C
// dependence, and no light past the last gamma angle it is stored to.
double Luminaire(double c, double g, double peak, double power, double aim, double spill, double lastGamma) {
  const double beam = std::exp(-std::pow((g - aim) / power, 2));
  const double spread = spill * std::max(0.0, std::cos(g * kRad / 2));
  const double side = 1 + 0.4 * std::cos((c - 30) * kRad);
  return peak * (beam + spread) * side * std::min(1.0, std::max(0.0, (lastGamma - g) / 10));
}

TRecord RandomRecord(std::mt19937& random) {
  const auto pick = [&](auto... choices) {
    const double values[] = {static_cast<double>(choices)...};
    return values[std::uniform_int_distribution<std::size_t>(0, sizeof...(choices) - 1)(random)];
  };
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(random); };

  TRecord r;
  const bool unevenPlanes = chance(0.25), unevenGamma = chance(0.25);
  const double lastGamma = chance(0.3) ? 90 : 180;
  if (unevenGamma) {
    r.gamma = {0, lastGamma};
    const auto count = static_cast<std::size_t>(uniform(6, 40));
    while (r.gamma.size() < count)
      r.gamma.push_back(std::round(uniform(1, lastGamma - 1) * 2) / 2);
    std::ranges::sort(r.gamma);
    r.gamma.erase(std::unique(r.gamma.begin(), r.gamma.end()), r.gamma.end());
  } else {
    r.step = pick(1, 2.5, 5, 10);
    for (double g = 0; g <= lastGamma + 1e-9; g += r.step) r.gamma.push_back(g);
    if (chance(0.08)) {
      r.gamma.push_back(lastGamma + r.step);
      r.gamma.push_back(lastGamma + 2 * r.step);
      if (r.gamma.back() > 180) r.breaks = "values past gamma 180";
    }
  }
  if (unevenPlanes) {
    const auto count = static_cast<std::size_t>(uniform(3, 40));
    while (r.c.size() < count) r.c.push_back(std::round(uniform(0, 359.5) * 2) / 2);
    std::ranges::sort(r.c);
    r.c.erase(std::unique(r.c.begin(), r.c.end()), r.c.end());
    if (r.c.size() > 2 && chance(0.1)) {
      std::swap(r.c[0], r.c[1]);
      r.breaks = "planes out of order";
    }
    r.sectionCount = static_cast<int>(r.c.size());
  } else {
    r.kind = static_cast<int>(pick(0, 1, 2, 3, 4));
    r.spacing = pick(2.5, 5, 7.5, 10, 15, 22.5, 30, 45, 90, 11, 7);
    const int planes = static_cast<int>(std::lround(360 / r.spacing));
    r.sectionCount = StoredPlanes(r.kind, planes);
    if (std::fabs(planes * r.spacing - 360) > 1e-9 && r.sectionCount > 1) r.breaks = "a spacing that does not divide 360";
    // The half about C90-C270 is stored from C270 through C0 to C90, read
    // by its angles too when its gamma angles are uneven.
    for (int i = 0; i < r.sectionCount; ++i) r.c.push_back(std::fmod((r.kind == 3 ? 270 : 0) + i * r.spacing, 360));
  }
  for (int i = 1; i <= r.sectionCount; ++i) r.rows.push_back(i);
  if (r.sectionCount > 2 && chance(0.08)) {
    r.rows.erase(r.rows.begin() + 1);
    r.breaks = "a missing row";
  }

  const double peak = chance(0.05) ? 1e-30 : uniform(5, 5000);
  if (peak < 1) r.breaks = "no light";
  const double power = uniform(3, 60), aim = uniform(0, 60), spill = uniform(0, 0.3);
  const bool negative = chance(0.04);
  if (negative) r.breaks = "negative light";
  for (const double c : r.c) {
    std::vector<double>& plane = r.values.emplace_back();
    for (const double g : r.gamma) plane.push_back((negative ? -1 : 1) * Luminaire(c, g, peak, power, aim, spill, lastGamma));
  }
  return r;
}

int Load(const TRecord& r, std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table,
         std::string& reason) {
  using test::TRecordRow;
  const TRecordRow curve({{"Codice curva", "REC"}, {"Id", 1}, {"Numero sezioni", r.sectionCount},
                          {"Tipo fotometrica", 1}, {"Tipo apparecchio", 1}, {"Indicatore simmetria", r.kind},
                          {"Flusso catalogo", 1000.0}, {"Distanza piani", r.spacing}, {"Flusso inferiore", 85},
                          {"Rendimento", 80.0}});
  std::vector<TRecordRow> rows;
  for (const int number : r.rows) {
    const auto i = static_cast<std::size_t>(number - 1);
    TCurveData block;
    for (std::size_t k = 0; k < r.gamma.size() && k < 181; ++k) {
      block.SetAngle(static_cast<int>(k), r.gamma[k]);
      block.SetValue(static_cast<int>(k), r.values[i][k]);
    }
    rows.push_back(TRecordRow({{"Numero sezione", number}, {"Numero valori", static_cast<int>(r.gamma.size())},
                               {"Passo", r.step}, {"Angolo sezione", r.c[i]},
                               {"Dati", TBlob(block.Bytes().begin(), block.Bytes().end())}}));
  }
  test::TRecordSections sections(std::move(rows));
  test::TKeysAreValues lookups;
  TCurveLoadOptions options;
  options.KeepUnits = true;
  return ReadCurveRecords(curve, sections, lookups, options, header, table, reason);
}

TEST(CurveToEulumdatProperty, AnAcceptedRecordIsWrittenAsAReadableFileOfItsFlux) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "REC.LDT").string();
  std::mt19937 random(20261215);
  int accepted = 0, refused = 0;
  for (int n = 0; n < 600; ++n) {
    const TRecord record = RandomRecord(random);
    SCOPED_TRACE("record " + std::to_string(n) + ": kind " + std::to_string(record.kind) + ", spacing " +
                 std::to_string(record.spacing) + ", " + std::to_string(record.sectionCount) + " sections, step " +
                 std::to_string(record.step) + ", " + std::to_string(record.gamma.size()) + " values");
    std::optional<TCurveHeader> header;
    std::unique_ptr<TIntensityTable> table;
    std::string reason;
    const int loaded = Load(record, header, table, reason);
    if (!record.breaks.empty()) {
      EXPECT_NE(loaded, kCurveLoaded) << "loaded a record with " << record.breaks;
      ++refused;
      continue;
    }
    ASSERT_EQ(loaded, kCurveLoaded) << reason;
    ++accepted;

    TEulumdatSources sources = test::PlainSources();
    sources.LoadCurve = [&](const std::string&, double, double, double, TLoadedCurve& curve) {
      curve.Header = *header;
      curve.Table = std::make_unique<TIntensityTable>(*table);
      return 1;
    };
    TEulumdatTotals totals;
    ASSERT_EQ(WriteEulumdatFile(sources, "REC", "REC.LDT", path, 1, 1, 0, 0, totals), kLdtWritten) << totals.Failure;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NO_THROW(ReadEulumdat(bytes));
    const double stored = AngleGridFlux(StoredGrid(record));
    const double written = AngleGridFlux(test::FileGrid(test::TLdtReader::Read(bytes)));
    ASSERT_NEAR(written, stored, 0.005 * stored);
  }
  // Both halves of the property were put to the test.
  EXPECT_GT(accepted, 400);
  EXPECT_GT(refused, 40);
}

}  // namespace
}  // namespace zo
