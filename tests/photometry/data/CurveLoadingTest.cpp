// Loading curves through the data layer: the curve row, its section rows,
// raw and compressed blocks, the two lookups and the extremes write-back,
// on each engine (instantiated per engine by each test binary).

#include <zlib.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "DataFixture.h"
#include "photometry/CurveIntensity.h"
#include "photometry/IntensityAt.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/SixByteReal.h"
#include "photometry/PhotometryFixtures.h"
#include "photometry/data/BuildCurveCacheFile.h"
#include "photometry/data/LoadIntensityTable.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"
#include "photometry/data/LookupFieldValue.h"

namespace zo {
namespace {

// One stored curve: regular sections from C0 at the plane spacing.
struct TStoredCurve {
  std::string code;
  int id = 0;
  int sections = 1;
  double spacing = 0;
  int symmetryKey = 1;  // EU_SIMME.Codice
  std::string letter;
  double flux = 1000;
  double gammaStep = 5;
  int valueCount = 37;
  bool compressed = false;
  test::TDistribution intensity;
  double firstAngle = 0;  // of section 1; the others follow at the spacing
};

TBlob Compress(const TBlob& raw) {
  uLongf size = compressBound(raw.size());
  TBlob packed(size);
  EXPECT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
  packed.resize(size);
  return packed;
}

class CurveLoadingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    if (IsSkipped()) return;
    const std::string blob = engine == test::TEngine::PostgreSQL ? "BYTEA" : "BLOB";
    Admin("CREATE TABLE FOTOMETR (\"Codice curva\" VARCHAR(20) PRIMARY KEY, Id INTEGER UNIQUE,"
          " \"Numero sezioni\" INTEGER, \"Tipo fotometrica\" INTEGER, \"Tipo apparecchio\" INTEGER,"
          " \"Indicatore simmetria\" INTEGER, Ribaltamento VARCHAR(2), \"Flusso catalogo\" DOUBLE PRECISION,"
          " \"Distanza piani\" DOUBLE PRECISION, \"Flusso inferiore\" INTEGER, Rendimento DOUBLE PRECISION,"
          " DDR1 DOUBLE PRECISION, DDR2 DOUBLE PRECISION, Filtro INTEGER, FLDF001 DOUBLE PRECISION, BuildNo INTEGER)");
    Admin("CREATE TABLE FOTOSEZI (Id INTEGER NOT NULL, \"Numero sezione\" INTEGER NOT NULL, \"Numero valori\" INTEGER,"
          " Passo DOUBLE PRECISION, \"Angolo sezione\" DOUBLE PRECISION, Dati " + blob +
          ", Minimo DOUBLE PRECISION, Massimo DOUBLE PRECISION, Posminimo INTEGER, Posmassimo INTEGER,"
          " PRIMARY KEY (Id, \"Numero sezione\"))");
    Admin("CREATE TABLE EU_TIPOA (Codice INTEGER PRIMARY KEY, \"Tipo apparecchio\" INTEGER)");
    Admin("CREATE TABLE EU_SIMME (Codice INTEGER PRIMARY KEY, Simmetria INTEGER)");
    Admin("INSERT INTO EU_TIPOA VALUES (1, 11), (2, 12)");
    // Codes 10..14 name the kinds 0..4; 19 names a kind that does not exist.
    Admin("INSERT INTO EU_SIMME VALUES (10, 0), (11, 1), (12, 2), (13, 3), (14, 4), (19, 7)");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('FOTOMETR', 'Codice curva', 0, 'toco_query_on_demand'),"
          " ('FOTOSEZI', 'Id;Numero sezione', 0, 'toco_query_on_demand'),"
          " ('EU_TIPOA', 'Codice', 0, 'toco_memory'), ('EU_SIMME', 'Codice', 0, 'toco_memory')");
    ReloadCatalog();
  }

  static TCurveData Block(const TStoredCurve& curve, double c) {
    TCurveData data;
    for (int k = 0; k < curve.valueCount; ++k) {
      data.SetAngle(k, k * curve.gammaStep);
      data.SetValue(k, curve.intensity(c, k * curve.gammaStep));
    }
    return data;
  }

  void Insert(const TStoredCurve& curve) {
    Admin("INSERT INTO FOTOMETR VALUES (?, ?, ?, 1, 1, ?, ?, ?, ?, 85, 80, 0.5, 0.25, 0, 0, ?)",
          {curve.code, curve.id, curve.sections, curve.symmetryKey, curve.letter, curve.flux, curve.spacing,
           curve.compressed ? 20020903 : 20020902});
    for (int i = 1; i <= curve.sections; ++i) {
      const double c = NormalizeAngle360(curve.firstAngle + (i - 1) * curve.spacing);
      const TCurveData block = Block(curve, c);
      const TBlob raw(block.Bytes().begin(), block.Bytes().end());
      InsertSection(curve.id, i, curve.valueCount, curve.gammaStep, c, curve.compressed ? Compress(raw) : raw);
    }
  }

  void InsertSection(int id, int number, int valueCount, double step, double c, const TBlob& data) {
    Admin("INSERT INTO FOTOSEZI VALUES (?, ?, ?, ?, ?, ?, -1, -1, -1, -1)", {id, number, valueCount, step, c, data});
  }

  TCurveTables Tables() { return {Open("ZUZEZOV", "Fotometr.db"), Open("ZUZEZOV", "Fotosezi.db")}; }

  int Load(const std::string& code, const TCurveLoadOptions& options = {}) {
    return LoadPhotometryByCurveCode(layer, Tables(), code, options, header, table);
  }

  std::optional<TCurveHeader> header;
  std::unique_ptr<TIntensityTable> table;
  test::TempFolder cacheFiles;
};

TStoredCurve Cosine() {
  return {"COS", 1, 1, 0, 11, "", 2000, 5, 37, false, test::CosineDownlight};
}
TStoredCurve IsotropicCurve() {
  return {"ISO", 2, 1, 0, 11, "", 1000, 2.5, 73, true, test::Isotropic};
}
// Both planes of symmetry: C0..C90 in 15° steps, compressed.
TStoredCurve BatwingCurve() {
  return {"BAT", 3, 7, 15, 14, "", 3000, 5, 19, true, test::Batwing};
}

TEST_P(CurveLoadingTest, LoadsHeaderSectionsAndScaledIntensities) {
  for (const TStoredCurve& stored : {Cosine(), IsotropicCurve(), BatwingCurve()}) {
    SCOPED_TRACE(stored.code);
    Insert(stored);
    ASSERT_EQ(Load(stored.code), kCurveLoaded) << LogText();
    EXPECT_EQ(header->CurveCode, stored.code);
    EXPECT_EQ(header->SectionCount, stored.sections);
    EXPECT_EQ(header->LuminaireType, 11);
    EXPECT_EQ(header->SymmetryKind, stored.symmetryKey - 10);
    EXPECT_DOUBLE_EQ(header->CatalogueFlux, stored.flux);
    EXPECT_DOUBLE_EQ(header->GammaStep, stored.gammaStep);
    EXPECT_EQ(header->MaxValueCount, stored.valueCount);
    EXPECT_EQ(header->GridFlags, 0);
    EXPECT_DOUBLE_EQ(header->DownwardFluxPercent, 85);
    EXPECT_DOUBLE_EQ(header->EfficiencyPercent, 80);
    EXPECT_DOUBLE_EQ(header->DirectRatios[0], 0.5);
    EXPECT_DOUBLE_EQ(header->DirectRatios[1], 0.25);
    EXPECT_DOUBLE_EQ(header->DirectRatios[2], 0);
    // Values are scaled from cd/klm to the catalogue flux.
    const double scale = stored.flux / 1000;
    for (int i = 1; i <= stored.sections; ++i) {
      const TCurveSection& section = *header->Section(i);
      for (int k : {0, 6, stored.valueCount - 1})
        EXPECT_NEAR(section.Data.Value(k), scale * stored.intensity(section.PlaneAngle, k * stored.gammaStep),
                    1e-6);
    }
  }
}

TEST_P(CurveLoadingTest, PlaneCountsFollowSpacingAndSymmetry) {
  Insert(BatwingCurve());
  ASSERT_EQ(Load("BAT"), kCurveLoaded);
  EXPECT_EQ(header->PlaneCount, 24);        // 360 / 15
  EXPECT_EQ(header->StoredPlaneCount, 7);   // C0..C90
  EXPECT_DOUBLE_EQ(header->Section(7)->PlaneAngle, 90);
  // The batwing peaks off axis in C0: K·cos g·(1 + 3 sin² g) is largest at sin² g = 5/9, g = 48.19°.
  const TCurveSection& c0 = *header->Section(1);
  EXPECT_EQ(c0.MaxPosition, 10);  // gamma 50, the sample nearest the peak
  EXPECT_EQ(c0.MinPosition, 18);  // gamma 90
}

// Flux codes by hand. Cosine I0·cos g: the flux inside a cone of half-angle
// a is π·I0·sin² a; the cones of π/2, π and 3π/2 sr have cos a = 3/4, 1/2,
// 1/4, so N1..N3 = 7/16, 3/4, 15/16 and nothing goes up. Isotropic I0: the
// flux inside a cone is I0 times its solid angle.
TEST_P(CurveLoadingTest, FluxCodesOfTheCosineAndIsotropicCurves) {
  struct TCase {
    TStoredCurve stored;
    std::array<double, 5> code;
  };
  TStoredCurve cosine = Cosine();
  cosine.intensity = [](double, double g) { return g <= 90 ? 800 / kPi * std::cos(g * kDegToRad) : 0.0; };
  cosine.gammaStep = 2.5;
  cosine.valueCount = 73;
  TStoredCurve isotropic = IsotropicCurve();
  isotropic.intensity = [](double, double) { return 900 / (4 * kPi); };
  for (const TCase& c : {TCase{cosine, {44, 75, 94, 100, 80}}, TCase{isotropic, {25, 50, 75, 50, 90}}}) {
    SCOPED_TRACE(c.stored.code);
    Insert(c.stored);
    TCurveLoadOptions options;
    options.KeepUnits = true;
    TR8Table* curves = Open("ZUZEZOV", "Fotometr.db");
    TR8Table* sections = Open("ZUZEZOV", "Fotosezi.db");
    auto loaded = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(LoadIntensityTable(TCurveTables{curves, sections}, c.stored.code, options, *loaded)) << LogText();
    TPhotometricClasses classes;
    ASSERT_TRUE(ComputePhotometricClasses(*loaded, 1000, classes));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(classes.FluxCode[i], c.code[i]) << "N" << i + 1;
  }
}

// The cosine of 2000 lm in cd/klm, 1000/π·cos g, is written in candela for
// its flux: 2000/π at the nadir, 1000/π at gamma 60, 0 from gamma 90 down.
TEST_P(CurveLoadingTest, TheCacheFileOfAStoredCurve) {
  Insert(Cosine());
  ASSERT_EQ(BuildCurveCacheFile(layer, Tables(), "COS", cacheFiles.path(), false), 1);
  std::ifstream in(cacheFiles.path() / "COS", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 120u + 181 * 6);
  const auto real = [&](std::size_t i) { return DecodeSixByteReal(std::span<const std::uint8_t, 6>(&bytes[6 * i], 6)); };
  EXPECT_EQ(real(0), 1);
  EXPECT_EQ(real(2), 1);
  EXPECT_EQ(real(17), 2000);
  EXPECT_EQ(real(18), 300);   // 15 % up
  EXPECT_EQ(real(19), 1600);  // 80 % out
  EXPECT_NEAR(real(20), 2000 / kPi, 1e-6);
  EXPECT_NEAR(real(20 + 60), 1000 / kPi, 1e-6);
  EXPECT_EQ(real(20 + 120), 0);
  const std::optional<TCurveCacheHeader> cached = ReadCurveCacheHeader(cacheFiles.path() / "COS");
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->PlaneCount, 1);
}

TEST_P(CurveLoadingTest, ExtremesAreWrittenBackOnlyWhenAsked) {
  Insert(BatwingCurve());
  ASSERT_EQ(Load("BAT"), kCurveLoaded);
  EXPECT_EQ(AdminValue("SELECT Posmassimo FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = 1").AsInteger(), -1);
  tables.clear();
  TCurveLoadOptions options;
  options.UpdateExtremes = true;
  ASSERT_EQ(Load("BAT", options), kCurveLoaded);
  // Stored unscaled, in cd/klm: the C0 minimum is 0 at gamma 90.
  EXPECT_EQ(AdminValue("SELECT Posmassimo FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = 1").AsInteger(), 10);
  EXPECT_EQ(AdminValue("SELECT Posminimo FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = 1").AsInteger(), 18);
  EXPECT_NEAR(AdminValue("SELECT Massimo FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = 1").AsFloat(),
              test::Batwing(0, 50), 1e-6);
  EXPECT_NEAR(AdminValue("SELECT Minimo FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = 1").AsFloat(), 0, 1e-9);
  // Writing a row back does not cut the walk through the curve's rows short.
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM FOTOSEZI WHERE Id = 3 AND Posminimo = 18").AsInteger(), 7);
  EXPECT_EQ(header->Section(7)->ValueCount, 19);
}

// The table loader rewrites only extremes that are off by more than 0.01.
TEST_P(CurveLoadingTest, TheTableLoaderWritesBackExtremesOffByMoreThanAHundredth) {
  Insert(BatwingCurve());
  const double peak = test::Batwing(0, 50);
  Admin("UPDATE FOTOSEZI SET Minimo = 0.005, Massimo = ?, Posminimo = 18, Posmassimo = 9 WHERE \"Numero sezione\" = 1",
        {peak - 0.005});
  TCurveLoadOptions options;
  options.UpdateExtremes = true;
  auto loaded = std::make_unique<TIntensityTable>();
  ASSERT_TRUE(LoadIntensityTable(Tables(), "BAT", options, *loaded));
  const auto row = [&](const char* field, int section) {
    return AdminValue(std::string("SELECT ") + field + " FROM FOTOSEZI WHERE Id = 3 AND \"Numero sezione\" = ?", {section});
  };
  EXPECT_DOUBLE_EQ(row("Minimo", 1).AsFloat(), 0.005);
  EXPECT_DOUBLE_EQ(row("Massimo", 1).AsFloat(), peak - 0.005);
  EXPECT_EQ(row("Posmassimo", 1).AsInteger(), 10);
  for (int section = 2; section <= 7; ++section) EXPECT_EQ(row("Posminimo", section).AsInteger(), 18) << section;
  // The table keeps the extremes scaled to the catalogue flux of 3000 lm.
  EXPECT_NEAR(loaded->MaxValues[0], 3 * peak, 1e-6);
  EXPECT_EQ(loaded->MaxPositions[0], 50);  // in whole degrees once the table is on its 1° grid
}

// Light thrown forward, 1000 lm: 1000/π·cos g·(1 + 0.8·sin g·cos C) below the
// horizon (the cos C term carries no flux), symmetric about C0-C180; turned by
// 90° it is symmetric about C90-C270. Each is stored as the 13 planes of its
// half, the batwing as the 7 of its quarter; the table loader reads them over
// the whole circle, with the flux of the closed form.
TEST_P(CurveLoadingTest, TheTableLoaderExpandsCurvesStoredForTheirSymmetry) {
  const auto forward = [](double turn) {
    return [turn](double c, double g) {
      if (g > 90) return 0.0;
      return 1000 / kPi * std::cos(g * kDegToRad) * (1 + 0.8 * std::sin(g * kDegToRad) * std::cos((c - turn) * kDegToRad));
    };
  };
  const TStoredCurve stored[] = {
      {"HALF0", 21, 13, 15, 12, "", 1000, 2.5, 37, false, forward(0)},
      {"HALF90", 22, 13, 15, 13, "", 1000, 1, 91, true, forward(90), 270},
      {"QUARTER", 23, 7, 15, 14, "", 1000, 5, 19, true, test::Batwing},
  };
  for (const TStoredCurve& curve : stored) {
    SCOPED_TRACE(curve.code);
    Insert(curve);
    auto loaded = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(LoadIntensityTable(Tables(), curve.code, {}, *loaded)) << LogText();
    ASSERT_EQ(loaded->PlaneCount, 24);
    for (int p = 0; p < 24; ++p) {
      const auto pi = static_cast<std::size_t>(p);
      EXPECT_EQ(loaded->PlaneAngles[pi], 15.0 * p);
      EXPECT_EQ(loaded->GammaSteps[pi], 1);
      for (const std::size_t g : {0, 30, 50, 70})
        EXPECT_NEAR(loaded->Intensities[pi][g], curve.intensity(15.0 * p, static_cast<double>(g)), 1e-6)
            << "C" << 15 * p << " gamma " << g;
    }
    TPhotometricClasses classes;
    ASSERT_TRUE(ComputePhotometricClasses(*loaded, 1000, classes));
    EXPECT_NEAR(classes.ConeFluxes[4], 1000, 5);
  }
}

// Records of uneven planes stored for their symmetry: the table reads a plane
// and its mirror image alike, as the curve loader and the export do. Each
// section holds 100 + its C angle + gamma/10, so a mirrored plane reads its
// stored one back, and a plane between two stored ones the straight line
// between them. A regular record whose planes its symmetry cannot mirror is
// refused, as by the curve loader.
TEST_P(CurveLoadingTest, TheTableLoaderMirrorsUnevenPlanesAsTheCurveLoaderDoes) {
  const auto stored = [](double c, double g) { return 100 + c + g / 10; };
  struct TRecord {
    const char* what;
    int kind;
    double spacing;
    std::vector<double> planes;
    double step;  // 0: the gamma angles 0, 2.5, 10, 30, 60, 90
    double c, gamma, expected;
  };
  const std::vector<double> half = {0, 20, 45, 90, 135, 160, 180};
  const TRecord records[] = {
      {"half, C270 is C90", 2, 0, half, 10, 270, 30, 193},
      {"half, C340 is C20", 2, 0, half, 10, 340, 60, 126},
      {"half of uneven gamma, C270 is C90", 2, 0, half, 0, 270, 30, 193},
      {"half of uneven gamma, C200 is C160", 2, 0, half, 0, 200, 90, 269},
      {"quarter, C270 is C90", 4, 0, {0, 30, 90}, 10, 270, 30, 193},
      // C135 mirrors C45, a quarter of the way from C30 to C90: 130 + 60/4.
      {"quarter, C135 is C45", 4, 0, {0, 30, 90}, 10, 135, 0, 145},
      {"quarter of uneven gamma, C225 is C45", 4, 0, {0, 30, 90}, 0, 225, 60, 151},
      // About C90-C270: C120 mirrors C60.
      {"C270 to C90, C120 is C60", 3, 0, {0, 60, 90, 270, 300}, 10, 120, 30, 163},
      // Planes every 20° by symmetry 2: C300 reads C60.
      {"regular 20° half, C300 is C60", 2, 20, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}, 10, 300, 30, 163},
  };
  int id = 40;
  for (const TRecord& r : records) {
    SCOPED_TRACE(r.what);
    const std::string code = "SYM" + std::to_string(id);
    std::vector<double> gamma;
    if (r.step > 0) {
      for (double g = 0; g <= 90; g += r.step) gamma.push_back(g);
    } else {
      gamma = {0, 2.5, 10, 30, 60, 90};
    }
    Admin("INSERT INTO FOTOMETR VALUES (?, ?, ?, 1, 1, ?, '', 1000, ?, 85, 80, 0, 0, 0, 0, 20020902)",
          {code, id, static_cast<int>(r.planes.size()), 10 + r.kind, r.spacing});
    for (std::size_t i = 0; i < r.planes.size(); ++i) {
      TCurveData block;
      for (std::size_t k = 0; k < gamma.size(); ++k) {
        block.SetAngle(static_cast<int>(k), gamma[k]);
        block.SetValue(static_cast<int>(k), stored(r.planes[i], gamma[k]));
      }
      InsertSection(id, static_cast<int>(i + 1), static_cast<int>(gamma.size()), r.step, r.planes[i],
                    TBlob(block.Bytes().begin(), block.Bytes().end()));
    }
    ++id;
    auto loaded = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(LoadIntensityTable(Tables(), code, {}, *loaded)) << LogText();
    EXPECT_NEAR(TableIntensityAt(*loaded, r.c, r.gamma), r.expected, 1e-6 * r.expected);
  }
  // 18 planes of 20° cannot be mirrored about both planes.
  Admin("INSERT INTO FOTOMETR VALUES ('SYM20', 60, 5, 1, 1, 14, '', 1000, 20, 85, 80, 0, 0, 0, 0, 20020902)");
  for (int i = 0; i < 5; ++i) {
    TCurveData block;
    for (int k = 0; k < 10; ++k) {
      block.SetAngle(k, 10.0 * k);
      block.SetValue(k, stored(20.0 * i, 10.0 * k));
    }
    InsertSection(60, i + 1, 10, 10, 20.0 * i, TBlob(block.Bytes().begin(), block.Bytes().end()));
  }
  auto refused = std::make_unique<TIntensityTable>();
  EXPECT_FALSE(LoadIntensityTable(Tables(), "SYM20", {}, *refused));
}

TEST_P(CurveLoadingTest, AnUppercaseTurnLetterOverridesTheLookedUpSymmetry) {
  struct TCase {
    std::string letter;
    int kind;
  };
  int id = 10;
  for (const TCase& c : {TCase{" E ", 1}, TCase{"e", 0}, TCase{"M", 4}, TCase{"I", 2}}) {
    TStoredCurve stored = Cosine();
    stored.code = "T" + std::to_string(id);
    stored.id = id++;
    stored.sections = 4;
    stored.spacing = 90;
    stored.symmetryKey = 10;
    stored.letter = c.letter;
    Insert(stored);
    tables.clear();
    ASSERT_EQ(Load(stored.code), kCurveLoaded) << c.letter;
    EXPECT_EQ(header->SymmetryKind, c.kind) << c.letter;
  }
}

// Each bad curve is refused with its code and one log line; nothing of it is kept.
TEST_P(CurveLoadingTest, BadCurvesAreRefusedWithTheirCodes) {
  struct TCase {
    const char* what;
    std::string setup;  // run after a good cosine curve "BAD" with Id 9 is stored
    int code;
  };
  const TBlob raw = [] {
    const TCurveData block = Block(Cosine(), 0);
    return TBlob(block.Bytes().begin(), block.Bytes().end());
  }();
  const std::vector<TCase> cases = {
      {"more than 360 sections", "UPDATE FOTOMETR SET \"Numero sezioni\" = 361", kCurveBadSections},
      {"no sections", "UPDATE FOTOMETR SET \"Numero sezioni\" = 0", kCurveBadSections},
      {"section number past the count", "UPDATE FOTOSEZI SET \"Numero sezione\" = 2", kCurveBadSections},
      {"182 values", "UPDATE FOTOSEZI SET \"Numero valori\" = 182", kCurveBadSectionData},
      {"no values", "UPDATE FOTOSEZI SET \"Numero valori\" = 0", kCurveBadSectionData},
      {"empty section table", "DELETE FROM FOTOSEZI", kCurveBadSectionData},
      {"null block", "UPDATE FOTOSEZI SET Dati = NULL", kCurveBadSectionData},
      {"truncated raw block", "TRUNCATED", kCurveBadSectionData},
      {"corrupt compressed block", "CORRUPT", kCurveBadSectionData},
      {"block inflating to 2,171 bytes", "SHORT", kCurveBadSectionData},
      {"block inflating to 2,173 bytes", "LONG", kCurveBadSectionData},
      {"unknown symmetry code", "UPDATE FOTOMETR SET \"Indicatore simmetria\" = 99", kCurveBadSymmetry},
      {"symmetry kind 7", "UPDATE FOTOMETR SET \"Indicatore simmetria\" = 19", kCurveBadSymmetry},
      {"unknown luminaire type", "UPDATE FOTOMETR SET \"Tipo apparecchio\" = 5", kCurveBadLuminaireType},
      {"no catalogue flux", "UPDATE FOTOMETR SET \"Flusso catalogo\" = 0", kCurveBadFlux},
      {"plane spacing above 180", "UPDATE FOTOMETR SET \"Distanza piani\" = 181", kCurveBadPlaneSpacing},
      {"spacing giving 3.6 planes", "UPDATE FOTOMETR SET \"Distanza piani\" = 100", kCurveBadSections},
      {"spacing giving 720 planes", "UPDATE FOTOMETR SET \"Distanza piani\" = 0.5", kCurveBadSections},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Admin("DELETE FROM FOTOMETR");
    Admin("DELETE FROM FOTOSEZI");
    TStoredCurve bad = Cosine();
    bad.code = "BAD";
    bad.id = 9;
    Insert(bad);
    TBlob replaced;
    if (c.setup == "TRUNCATED") {
      replaced.assign(raw.begin(), raw.end() - 1);
    } else if (c.setup == "CORRUPT") {
      replaced = Compress(raw);
      replaced[replaced.size() / 2] ^= 0x5a;
    } else if (c.setup == "SHORT" || c.setup == "LONG") {
      TBlob sized = raw;
      sized.resize(c.setup == "SHORT" ? raw.size() - 1 : raw.size() + 1);
      replaced = Compress(sized);
    } else {
      Admin(c.setup);
    }
    if (c.setup == "CORRUPT" || c.setup == "SHORT" || c.setup == "LONG")
      Admin("UPDATE FOTOMETR SET BuildNo = 20020903");
    if (!replaced.empty()) Admin("UPDATE FOTOSEZI SET Dati = ?", {replaced});
    tables.clear();
    const std::string logBefore = LogText();
    EXPECT_EQ(BuildCurveCacheFile(layer, Tables(), "BAD", cacheFiles.path(), false), c.code);
    EXPECT_TRUE(std::filesystem::is_empty(cacheFiles.path()));
    tables.clear();
    EXPECT_EQ(Load("BAD"), c.code);
    EXPECT_FALSE(header.has_value());
    const bool numbered = c.setup.find("\"Numero sezione\" = 2") != std::string::npos;
    const std::string line = "Curve BAD not loaded: result " + std::to_string(c.code) + ", " +
                             (numbered ? "a section row numbered 2 outside 1..1" : CurveLoadResultText(c.code)) +
                             "\n";
    EXPECT_EQ(LogText().substr(logBefore.size()), line + line);
  }
}

// Puts sections 2 and 3 of a three-section curve at the two C angles.
std::string UnevenPlanes(int second, int third) {
  return "UPDATE FOTOSEZI SET \"Angolo sezione\" = CASE \"Numero sezione\" WHEN 2 THEN " + std::to_string(second) +
         " WHEN 3 THEN " + std::to_string(third) + " ELSE 0 END";
}

// A record that does not hold together is refused where it is loaded, with
// the section and what is wrong in the engine log, before any reading could
// take missing rows for dark planes or write gamma angles past 180.
TEST_P(CurveLoadingTest, CurveRecordsThatDoNotHoldTogetherAreRefused) {
  TStoredCurve planes24 = Cosine();
  planes24.sections = 24;
  planes24.spacing = 15;
  planes24.symmetryKey = 10;
  TStoredCurve gamma10 = Cosine();
  gamma10.gammaStep = 10;
  TStoredCurve spacing11 = planes24;
  spacing11.sections = 33;
  spacing11.spacing = 11;
  TStoredCurve planes12 = planes24;
  planes12.sections = 12;
  TStoredCurve uneven = planes24;
  uneven.sections = 3;
  uneven.spacing = 0;
  const struct {
    const char* what;
    const TStoredCurve& stored;
    std::string change;
    int code;
    std::string reason;
  } cases[] = {
      {"one of 24 rows deleted", planes24, "DELETE FROM FOTOSEZI WHERE \"Numero sezione\" = 7", kCurveBadSections,
       "section 7 of 24 has no row"},
      {"12 of 24 rows deleted", planes24, "DELETE FROM FOTOSEZI WHERE \"Numero sezione\" > 12", kCurveBadSections,
       "section 13 of 24 has no row"},
      {"a count of 48 with 24 rows", planes24, "UPDATE FOTOMETR SET \"Numero sezioni\" = 48", kCurveBadSections,
       "section 25 of 48 has no row"},
      {"12 sections where the spacing keeps 24", planes12, "", kCurveBadSections,
       "12 sections where the spacing 15° and the symmetry keep 24"},
      {"37 values of 10°", gamma10, "", kCurveBadSectionData,
       "section 1 of 1 holds 37 values of 10°, up to gamma 360°"},
      {"a spacing of 11° over 33 sections", spacing11, "", kCurveBadPlaneSpacing,
       "the plane spacing 11° does not divide 360°"},
      {"uneven planes out of order", uneven, UnevenPlanes(100, 5), kCurveBadPlaneSpacing,
       "section 3 of 3: C angle 5° is out of order or outside 0..360°"},
      {"an uneven plane at C360", uneven, UnevenPlanes(100, 360), kCurveBadPlaneSpacing,
       "section 3 of 3: C angle 360° is out of order or outside 0..360°"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Admin("DELETE FROM FOTOMETR");
    Admin("DELETE FROM FOTOSEZI");
    TStoredCurve bad = c.stored;
    bad.code = "BAD";
    bad.id = 9;
    Insert(bad);
    if (!c.change.empty()) Admin(c.change);
    tables.clear();
    const std::string logBefore = LogText();
    EXPECT_EQ(Load("BAD"), c.code);
    EXPECT_FALSE(header.has_value());
    EXPECT_EQ(LogText().substr(logBefore.size()),
              "Curve BAD not loaded: result " + std::to_string(c.code) + ", " + c.reason + "\n");
    tables.clear();
    auto loaded = std::make_unique<TIntensityTable>();
    EXPECT_FALSE(LoadIntensityTable(Tables(), "BAD", {}, *loaded));
  }

  // The same shapes whole load, by both loaders: 24 planes at 15°, uneven
  // planes in order.
  for (const TStoredCurve* good : {&planes24, &uneven}) {
    Admin("DELETE FROM FOTOMETR");
    Admin("DELETE FROM FOTOSEZI");
    Insert(*good);
    if (good == &uneven) Admin(UnevenPlanes(100, 250));
    tables.clear();
    EXPECT_EQ(Load(good->code), kCurveLoaded) << good->sections << " " << LogText();
    tables.clear();
    auto loaded = std::make_unique<TIntensityTable>();
    EXPECT_TRUE(LoadIntensityTable(Tables(), good->code, {}, *loaded)) << good->sections;
  }
}

// Values that are not light are refused where the curve is loaded, by both
// loaders, with the code in the engine log; no value, however large, makes
// the loader throw, tilted or not. Noise-deep negatives load and read as 0.
TEST_P(CurveLoadingTest, CurvesWhoseValuesAreNotLightAreRefused) {
  const auto cosine = [](double c, double g) { return test::CosineDownlight(c, g); };
  const struct {
    const char* what;
    test::TDistribution intensity;
    double inclination;
    int code;
  } cases[] = {
      {"all negative", [&](double c, double g) { return -cosine(c, g); }, 0, kCurveNoLight},
      {"all negative, tilted", [&](double c, double g) { return -cosine(c, g); }, 30, kCurveNoLight},
      {"all zero", [](double, double) { return 0.0; }, 0, kCurveNoLight},
      {"all 1e-30", [](double, double) { return 1e-30; }, 0, kCurveNoLight},
      {"a peak of 0.009 cd/klm", [&](double c, double g) { return cosine(c, g) * 0.009 / cosine(0, 0); }, 0,
       kCurveNoLight},
      {"negative down to 5 % of the peak", [&](double c, double g) { return g > 90 ? -16.0 : cosine(c, g); }, 0,
       kCurveNegativeLight},
      {"a garbled block of 1e36", [](double, double g) { return g < 60 ? 1e36 : 2e37; }, 0, kCurveValueOutOfRange},
      {"one value above 1e7 cd/klm", [&](double c, double g) { return g == 10 ? 2e7 : cosine(c, g); }, 0,
       kCurveValueOutOfRange},
      {"near the largest stored real, tilted", [](double, double g) { return g < 30 ? 1.6e38 : 1.7e38; }, 30,
       kCurveValueOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Admin("DELETE FROM FOTOMETR");
    Admin("DELETE FROM FOTOSEZI");
    TStoredCurve bad = Cosine();
    bad.code = "BAD";
    bad.id = 9;
    bad.flux = 1000;
    bad.intensity = c.intensity;
    Insert(bad);
    tables.clear();
    const std::string logBefore = LogText();
    TCurveLoadOptions options;
    options.Inclination = c.inclination;
    int result = 0;
    EXPECT_NO_THROW(result = Load("BAD", options));
    EXPECT_EQ(result, c.code);
    EXPECT_FALSE(header.has_value());
    EXPECT_EQ(LogText().substr(logBefore.size()),
              "Curve BAD not loaded: result " + std::to_string(c.code) + ", " + CurveLoadResultText(c.code) + "\n");
    tables.clear();
    auto loaded = std::make_unique<TIntensityTable>();
    EXPECT_FALSE(LoadIntensityTable(Tables(), "BAD", options, *loaded));
  }

  TStoredCurve noisy = Cosine();
  noisy.code = "NOISY";
  noisy.id = 10;
  noisy.intensity = [](double c, double g) { return g > 90 ? -3.0 : test::CosineDownlight(c, g); };
  Insert(noisy);
  tables.clear();
  ASSERT_EQ(Load("NOISY"), kCurveLoaded) << LogText();
  EXPECT_EQ(CurveIntensity(*header, 0, 120, 0), 0);
  TPhotometricClasses classes;
  ASSERT_TRUE(ComputePhotometricClasses(*table, 2000, classes));
  EXPECT_NEAR(classes.ConeFluxes[4], 1000, 2);
}

TEST_P(CurveLoadingTest, AMissingCurveOrClosedTablesAreRefused) {
  EXPECT_EQ(Load("NONE"), kCurveNotFound);
  EXPECT_EQ(LoadPhotometryByCurveCode(layer, std::nullopt, "NONE", {}, header, table), kCurveTablesClosed);
  TR8Table closed(layer, "Fotometr");
  TR8Table* sections = Open("ZUZEZOV", "Fotosezi.db");
  EXPECT_EQ(LoadPhotometryByCurveCode(layer, TCurveTables{&closed, sections}, "NONE", {}, header, table),
            kCurveTablesClosed);
  EXPECT_FALSE(header.has_value());
}

TEST_P(CurveLoadingTest, LookupFieldValueReadsByTypeCode) {
  struct TCase {
    const char* table;
    const char* field;
    int type;
    int key;
    bool found;
    TVariant value;
  };
  const TCase cases[] = {
      {"EU_TIPOA.DB", "Tipo apparecchio", 2, 2, true, TVariant(std::int64_t{12})},
      {"EU_TIPOA.DB", "Tipo apparecchio", 1, 2, true, TVariant("12")},
      {"EU_TIPOA.DB", "Tipo apparecchio", 6, 1, true, TVariant(11.0)},
      {"EU_TIPOA.DB", "Tipo apparecchio", 14, 1, true, TVariant("untouched")},
      {"EU_TIPOA.DB", "Tipo apparecchio", 8, 1, false, TVariant("untouched")},
      {"EU_TIPOA.DB", "Tipo apparecchio", 2, 3, false, TVariant("untouched")},
      {"EU_TIPOA.DB", "Nessuno", 2, 1, false, TVariant("untouched")},
      {"EU_NONE.DB", "Tipo apparecchio", 2, 1, false, TVariant("untouched")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.table << " " << c.field << " type " << c.type << " key " << c.key);
    TVariant value("untouched");
    EXPECT_EQ(LookupFieldValue(layer, "ZUZEZOV", c.table, c.field, value, c.type, {c.key}), c.found);
    EXPECT_EQ(value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CurveLoadingTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
