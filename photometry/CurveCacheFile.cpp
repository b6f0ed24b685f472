/*
 * Writes a curve's intensities to a flat cache file of six-byte reals, header values first and
 * then one run of gamma values per plane, and reads such a header back. The writer checks the
 * curve, builds the whole file in memory and only then opens it, so a rejected curve leaves an
 * existing file alone. The reader accepts a file only if its header and size fit this layout, so a
 * change to the header's order or the plane length must be made on both sides.
 */
#include "photometry/CurveCacheFile.h"

#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/FileUtilities.h"
#include "app/geometry/Angles.h"
#include "photometry/CurveIntensity.h"
#include "photometry/IntensityAt.h"
#include "photometry/SixByteReal.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr std::size_t kRealSize = 6;

// Intensities too large for the format are written as zero.
TSixByteReal Encoded(double value) {
  try {
    return EncodeSixByteReal(value);
  } catch (const std::range_error&) {
    return TSixByteReal{};
  }
}

void Append(std::vector<std::uint8_t>& out, double value) {
  const TSixByteReal bytes = Encoded(value);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::optional<std::filesystem::path> CurveCacheFileName(const std::filesystem::path& folder,
                                                        const std::string& curveCode) {
  // An empty code or "." would name the folder itself, separators and ".." could lead out of it,
  // and a NUL could cut the name short. The ".." test looks anywhere in the code, so "a..b" is
  // refused as well.
  if (curveCode.empty() || curveCode == "." || curveCode.find("..") != std::string::npos ||
      curveCode.find_first_of("/\\") != std::string::npos || curveCode.find('\0') != std::string::npos)
    return std::nullopt;
  return folder / curveCode;
}

// Returns 1 on success and otherwise a code for the check that failed. The curve is changed too:
// SymmetryKind is reduced to 0 or 1, and stays so even if a later check fails.
int WriteCurveCacheFile(TCurveHeader& curve, const TIntensityTable& table, const std::filesystem::path& folder,
                        bool rawValues) {
  if (curve.PhotometryType < 1 || curve.PhotometryType > 3) return -4;
  if (curve.SectionCount == 1) curve.SymmetryKind = 1;
  if (curve.SymmetryKind != 1) curve.SymmetryKind = 0;
  // Regular curves space their planes by the full-circle count, though only SectionCount of them
  // are written: with 24 planes the step is 15 degrees and the third section lies at 30.
  const double delta = curve.PlaneCount > 1 ? 360.0 / curve.PlaneCount : 0;

  const double downward = RoundHalfEven(curve.DownwardFluxPercent);
  // The range is tested after rounding, so -0.4 passes as 0 and 100.5 as 100.
  if (downward < 0 || downward > 100) return -11;
  double efficiency = RoundHalfEven(curve.EfficiencyPercent);
  if (efficiency < 0) return -12;
  // Unlike the downward share, an efficiency above 100 is capped rather than refused.
  efficiency = std::min(efficiency, 100.0);
  const double flux = RoundHalfEven(curve.CatalogueFlux);

  const std::optional<std::filesystem::path> file = CurveCacheFileName(folder, curve.CurveCode);
  if (!file) return kCacheFileWriteFailed;

  // Without grid flags the values are computed from the curve's sections; otherwise they are read
  // from the table, whose own plane count then applies.
  const bool regular = curve.GridFlags == 0;
  const int planes = regular ? curve.SectionCount : table.PlaneCount;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kRealSize * (kCacheHeaderValues + static_cast<std::size_t>(planes) * kTableGammaCount));
  // Places matter: the reader expects the plane count at 1, the gamma count at 4 and the fluxes at
  // 18 to 20. With a flux of 1000, 60 percent downward and 80 percent efficiency, the last two are
  // 400 and 800.
  const std::array<double, kCacheHeaderValues> header{
      double(planes), double(curve.PhotometryType), curve.SymmetryKind == 1 ? 1.0 : 0.0, 181, 1, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 1, 0, flux, (100 - downward) * 0.01 * flux, efficiency * 0.01 * flux};
  for (const double value : header) Append(bytes, value);

  // Unless raw values are wanted, intensities are scaled from 1000 lumens to the catalogue flux:
  // at 3000 lumens, 100 becomes 300.
  const double scale = rawValues ? 1 : flux / 1000;
  const double step = planes > 0 ? RoundHalfEven(360.0 / planes) : 0;
  for (int p = 1; p <= planes; ++p) {
    for (int gamma = 0; gamma < kTableGammaCount; ++gamma) {
      const double value = regular ? CurveIntensity(curve, (p - 1) * delta, gamma, 0)
                                   : IntensityAt(table.PlaneCount, (p - 1) * step * kDegToRad, gamma * kDegToRad, 0,
                                                 table.Intensities);
      Append(bytes, std::max(value * scale, 0.0));
    }
  }

  bool written = false;
  {
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
      // tested after it.
      out.close();
      written = !out.fail();
    }
  }
  if (written) return 1;
  // A partly written file must not be taken for a cache file later.
  EraseFile(file->string());
  return kCacheFileWriteFailed;
}

std::optional<TCurveCacheHeader> ReadCurveCacheHeader(const std::filesystem::path& file) {
  // Opening at the end lets tellg give the file size, which is compared with the plane count
  // further down.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  std::array<std::uint8_t, kRealSize * kCacheHeaderValues> bytes{};
  if (!in.seekg(0) || !in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
  // Numbers count from 1 as places in the header: value(18) starts at byte 6 * 17 = 102.
  const auto value = [&](int number) {
    return DecodeSixByteReal(std::span<const std::uint8_t, kRealSize>(bytes.data() + kRealSize * (number - 1), kRealSize));
  };
  // A file another program or a crash left behind is taken only when its
  // header says what this writer writes and its size matches the planes.
  const double planes = value(1);
  // The bounds also protect the conversion to int and the size calculation below.
  if (!(planes >= 1 && planes <= kMaxTablePlanes) || planes != std::trunc(planes)) return std::nullopt;
  if (value(4) != kTableGammaCount || value(5) != 1) return std::nullopt;
  const auto planeCount = static_cast<int>(planes);
  // The match must be exact: each plane adds 6 * 181 = 1,086 bytes, so a cut or lengthened file is
  // refused.
  if (size != static_cast<std::streamoff>(kRealSize * (kCacheHeaderValues + planeCount * kTableGammaCount)))
    return std::nullopt;
  TCurveCacheHeader header;
  header.PlaneCount = planeCount;
  header.CatalogueFlux = value(18);
  header.UpwardFlux = value(19);
  header.LuminaireFlux = value(20);
  // Fluxes in whole lumens of a lamp record; the other two are shares of the first.
  if (!(header.CatalogueFlux >= 0 && header.CatalogueFlux <= kLargestCacheFlux)) return std::nullopt;
  for (const double share : {header.UpwardFlux, header.LuminaireFlux}) {
    if (!(share >= 0 && share <= header.CatalogueFlux)) return std::nullopt;
  }
  return header;
}

}  // namespace zo
