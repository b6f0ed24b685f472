/*
 * Writes curves to files in a temporary folder and checks them against hand-built bytes, decoded
 * reals or the header reader. A file is a run of six-byte reals: 20 header values (120 bytes),
 * then 181 intensities for each plane. Refused curves must leave the folder as it was, and the
 * reader must turn down files whose size or header figures do not fit together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TempFolder.h"
#include "photometry/CurveCacheFile.h"
#include "photometry/PhotometryFixtures.h"
#include "photometry/SixByteReal.h"

namespace zo {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// vector, which then fails the comparison or size check.
TBytes FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// index counts reals, not bytes. Intensities start at index 20, so plane p (from 0) at gamma g is
// index 20 + 181·p + g; plane 1 at gamma 90 is index 291, byte 1746.
double RealAt(const TBytes& bytes, std::size_t index) {
  return DecodeSixByteReal(std::span<const std::uint8_t, 6>(bytes.data() + 6 * index, 6));
}

// One rotational section of 250 cd/klm at every gamma, 800 lm, 75 % down, 100 % out.
TCurveHeader UniformCurve() {
  // 37 values 5° apart reach gamma 180, while the file holds one value per degree, so the writer
  // has to fill in the degrees between.
  TCurveHeader curve = test::MakeCurve(1, 1, 1, 0, 5, 37, [](double, double) { return 250.0; });
  curve.CurveCode = "U250";
  curve.PhotometryType = 2;
  curve.CatalogueFlux = 800;
  curve.DownwardFluxPercent = 75;
  curve.EfficiencyPercent = 100;
  return curve;
}

// gtest builds a new fixture for each test. The table stays as constructed and is handed over for
// regular curves; the irregular curve brings its own.
class CurveCacheFileTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  TIntensityTable table;
};

// The bytes written by hand from the record layout: 1 is 81 00.., 181 is
// 88 00 00 00 00 35, 200 = 1.5625·2^7 is 88 .. 48, 800 = 1.5625·2^9 is 8A .. 48.
TEST_F(CurveCacheFileTest, WritesTheFileOfOneCurveByteForByte) {
  TCurveHeader curve = UniformCurve();
  ASSERT_EQ(WriteCurveCacheFile(curve, table, folder.path(), false), 1);
  const TBytes one{0x81, 0, 0, 0, 0, 0}, two{0x82, 0, 0, 0, 0, 0}, zero(6, 0);
  const TBytes n181{0x88, 0, 0, 0, 0, 0x35}, n200{0x88, 0, 0, 0, 0, 0x48}, n800{0x8A, 0, 0, 0, 0, 0x48};
  TBytes expected;
  // Header values 0 to 4: one plane, then 2, the rotational flag 1, 181 gamma values and a gamma
  // step of 1°. With the ten zeros and the five values after them this makes 20.
  for (const TBytes* value : {&one, &two, &one, &n181, &one}) expected.insert(expected.end(), value->begin(), value->end());
  for (int i = 0; i < 10; ++i) expected.insert(expected.end(), zero.begin(), zero.end());
  // The last three are fluxes in lumens: catalogue 800, upward 800·(100 - 75)/100 = 200, and
  // luminaire 800·100/100 = 800.
  for (const TBytes* value : {&one, &zero, &n800, &n200, &n800}) expected.insert(expected.end(), value->begin(), value->end());
  // Not raw, so cd/klm becomes cd: 250·800/1000 = 200 at each of the 181 degrees.
  for (int g = 0; g <= 180; ++g) expected.insert(expected.end(), n200.begin(), n200.end());
  EXPECT_EQ(FileBytes(folder.path() / "U250"), expected);

  const std::optional<TCurveCacheHeader> header = ReadCurveCacheHeader(folder.path() / "U250");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->PlaneCount, 1);
  EXPECT_EQ(header->CatalogueFlux, 800);
  EXPECT_EQ(header->UpwardFlux, 200);
  EXPECT_EQ(header->LuminaireFlux, 800);
}

// Four planes of I = 2·gamma + C/90 (cd/klm) without symmetry: the planes
// follow each other from C0 and gamma runs in whole degrees within a plane.
TEST_F(CurveCacheFileTest, WritesEveryPlaneAtEveryDegreeScaledUnlessRaw) {
  // At the planes C0, 90, 180 and 270 the term c/90 is the plane's index, so a value read from the
  // wrong plane is off by at least 1.
  const auto ramp = [](double c, double gamma) { return 2 * gamma + c / 90; };
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw);
    TCurveHeader curve = test::MakeCurve(0, 4, 4, 90, 1, 181, ramp);
    curve.CurveCode = "RAMP";
    curve.PhotometryType = 1;
    curve.CatalogueFlux = 3000;
    ASSERT_EQ(WriteCurveCacheFile(curve, table, folder.path(), raw), 1);
    const TBytes bytes = FileBytes(folder.path() / "RAMP");
    ASSERT_EQ(bytes.size(), 120u + 4 * 181 * 6);
    EXPECT_EQ(RealAt(bytes, 0), 4);
    EXPECT_EQ(RealAt(bytes, 2), 0);  // no rotational symmetry
    // 3000 lm scale cd/klm by 3. The last value, plane 3 at gamma 180, is 363 raw and 1089 scaled.
    const double scale = raw ? 1 : 3;
    for (int plane : {0, 1, 3})
      for (int gamma : {0, 1, 90, 180})
        EXPECT_NEAR(RealAt(bytes, 20 + 181 * plane + gamma), scale * (2 * gamma + plane), 1e-9)
            << plane << " " << gamma;
  }
}

// An irregular curve is written from its regularised table: N planes read
// at C = (j - 1)·360/N.
TEST_F(CurveCacheFileTest, AnIrregularCurveIsWrittenFromItsTable) {
  const auto ramp = [](double c, double gamma) { return 2 * gamma + c / 90; };
  // The curve has three sections but the table below four planes, so the 4 expected in header
  // value 0 can only come from the table.
  TCurveHeader curve = test::MakeCurve(0, 3, 3, 0, 1, 181, ramp);
  // Set by hand, as CheckCurveSections is not run here; the flag marks the curve as irregular.
  curve.GridFlags = kUnevenPlanes;
  curve.CurveCode = "IRR";
  curve.PhotometryType = 1;
  curve.CatalogueFlux = 1000;
  const auto grid = test::MakeTable(4, ramp);
  ASSERT_EQ(WriteCurveCacheFile(curve, *grid, folder.path(), true), 1);
  const TBytes bytes = FileBytes(folder.path() / "IRR");
  ASSERT_EQ(bytes.size(), 120u + 4 * 181 * 6);
  EXPECT_EQ(RealAt(bytes, 0), 4);
  for (int plane : {0, 1, 2, 3})
    for (int gamma : {0, 45, 180})
      EXPECT_NEAR(RealAt(bytes, 20 + 181 * plane + gamma), 2 * gamma + plane, 1e-9) << plane << " " << gamma;
}

TEST_F(CurveCacheFileTest, HeaderChecksRefuseBeforeTouchingTheFolder) {
  struct TCase {
    const char* what;
    int type;
    double downward, efficiency;
    int result;
    double luminaireFlux;  // header value 20 when written
  };
  // Percentages are rounded before they are checked, with halves going to the even number: 62.5
  // becomes 62 and gives 800·62/100 = 496 lm, where 63 would give 504. A downward share above 100
  // is refused, but an efficiency above 100 is written as 100.
  const TCase cases[] = {
      {"type 0", 0, 75, 80, -4, 0},
      {"type 4", 4, 75, 80, -4, 0},
      {"downward rounds to 101", 2, 100.6, 80, -11, 0},
      {"efficiency rounds to -1", 2, 75, -0.6, -12, 0},
      {"efficiency 100.4 rounds to 100", 3, 75, 100.4, 1, 800},
      {"efficiency 100.6 is written as 100", 3, 75, 100.6, 1, 800},
      {"efficiency 62.5 rounds to 62", 3, 75, 62.5, 1, 496},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts a known file where the curve would go. A refusal must leave these seven bytes alone,
    // while a successful write replaces them. The temporary stream closes at the end of the
    // statement, before the writer runs.
    std::ofstream(folder.path() / "U250") << "earlier";
    TCurveHeader curve = UniformCurve();
    curve.PhotometryType = static_cast<std::uint8_t>(c.type);
    curve.DownwardFluxPercent = c.downward;
    curve.EfficiencyPercent = c.efficiency;
    EXPECT_EQ(WriteCurveCacheFile(curve, table, folder.path(), false), c.result);
    if (c.result == 1) {
      EXPECT_EQ(ReadCurveCacheHeader(folder.path() / "U250")->LuminaireFlux, c.luminaireFlux);
    } else {
      EXPECT_EQ(FileBytes(folder.path() / "U250"), TBytes({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    }
  }
}

TEST_F(CurveCacheFileTest, NegativeAndOversizedIntensitiesAreWrittenAsZero) {
  // Below gamma 90 the scaled value is -5·1e12/1000 = -5e9, which the format could hold, so the
  // sign alone makes it zero. From 90 up it is 1e39, above the largest six-byte real of about
  // 1.7e38.
  TCurveHeader curve = test::MakeCurve(1, 1, 1, 0, 1, 181, [](double, double gamma) { return gamma < 90 ? -5.0 : 1e30; });
  curve.CurveCode = "ODD";
  curve.PhotometryType = 1;
  curve.CatalogueFlux = 1e12;  // lifts the upper half beyond the format
  ASSERT_EQ(WriteCurveCacheFile(curve, table, folder.path(), false), 1);
  const TBytes bytes = FileBytes(folder.path() / "ODD");
  EXPECT_EQ(RealAt(bytes, 20 + 10), 0);
  EXPECT_EQ(RealAt(bytes, 20 + 150), 0);
}

TEST_F(CurveCacheFileTest, CodesThatLeaveTheFolderOrCannotBeWrittenAreRefused) {
  // The target is a subfolder, so that "../victim" names a real file beside it and an escape would
  // show as changed content.
  const std::filesystem::path inner = folder.path() / "cache";
  std::filesystem::create_directory(inner);
  std::ofstream(folder.path() / "victim") << "keep";
  // An absolute code such as "/tmp/x" would replace the folder when the two paths are joined, and
  // an empty one would name the folder itself.
  for (const std::string code : {"../victim", "..", "sub/x", "sub\\x", "", "/tmp/x"}) {
    SCOPED_TRACE(code);
    TCurveHeader curve = UniformCurve();
    curve.CurveCode = code;
    EXPECT_EQ(WriteCurveCacheFile(curve, table, inner, false), kCacheFileWriteFailed);
  }
  EXPECT_EQ(FileBytes(folder.path() / "victim"), TBytes({'k', 'e', 'e', 'p'}));
  EXPECT_TRUE(std::filesystem::is_empty(inner));

  TCurveHeader curve = UniformCurve();
  // A missing folder is a failed write; the writer does not create it.
  EXPECT_EQ(WriteCurveCacheFile(curve, table, folder.path() / "missing", false), kCacheFileWriteFailed);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
  EXPECT_FALSE(ReadCurveCacheHeader(folder.path() / "missing" / "U250"));
}

TEST_F(CurveCacheFileTest, AShortFileHasNoHeader) {
  // One byte less than the 120 of the header.
  std::ofstream(folder.path() / "SHORT", std::ios::binary) << std::string(119, '\x81');
  EXPECT_FALSE(ReadCurveCacheHeader(folder.path() / "SHORT"));
}

// A file of the right name that this writer did not leave whole has no
// header: cut short, of another size than its planes, or with figures out of
// range (an out-of-range plane count would not even convert to an integer).
TEST_F(CurveCacheFileTest, AHeaderOutOfSizeOrRangeIsRefused) {
  TCurveHeader curve = UniformCurve();
  ASSERT_EQ(WriteCurveCacheFile(curve, table, folder.path(), false), 1);
  const TBytes good = FileBytes(folder.path() / "U250");
  ASSERT_EQ(good.size(), 120u + 181 * 6);
  // Returns a copy of the good file with one header value replaced, so each case built with it
  // differs from a readable file in a single real.
  const auto withValue = [&](std::size_t index, double value) {
    TBytes bytes = good;
    const TSixByteReal real = EncodeSixByteReal(value);
    std::copy(real.begin(), real.end(), bytes.begin() + static_cast<std::ptrdiff_t>(6 * index));
    return bytes;
  };
  // Some values are in range by themselves and fail only against the rest: two planes would need
  // 120 + 2·1086 = 2292 bytes where the file has 1206, and an upward flux of 801 is just above the
  // catalogue flux of 800.
  const struct {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"cut to 121 bytes", TBytes(good.begin(), good.begin() + 121)},
      {"one byte more", [&] { TBytes b = good; b.push_back(0); return b; }()},
      {"plane count -2147483648", withValue(0, -2147483648.0)},
      {"plane count 0", withValue(0, 0)},
      {"plane count 361", withValue(0, 361)},
      {"plane count 1.5", withValue(0, 1.5)},
      {"two planes in a file of one", withValue(0, 2)},
      {"gamma values 180", withValue(3, 180)},
      {"gamma step 2", withValue(4, 2)},
      {"catalogue flux 1.5e24", withValue(17, 1.5e24)},
      {"negative catalogue flux", withValue(17, -800)},
      {"upward flux above the catalogue flux", withValue(18, 801)},
      {"luminaire flux above the catalogue flux", withValue(19, 900)},
  };
  for (const auto& c : cases) {
    std::ofstream(folder.path() / "BAD", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_FALSE(ReadCurveCacheHeader(folder.path() / "BAD")) << c.what;
  }
  // The untouched file still reads, so the refusals above come from the changes made to it.
  EXPECT_TRUE(ReadCurveCacheHeader(folder.path() / "U250"));
}

}  // namespace
}  // namespace zo
