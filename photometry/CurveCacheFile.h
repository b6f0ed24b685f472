#pragma once
// The curve cache file: a headerless sequence of 6-byte reals, 20 header
// values then plane after plane of 181 intensities (gamma 0..180 in 1°
// steps). Header values: 1 planes, 2 photometry type, 3 symmetry (1
// rotational, else 0), 4 181, 5 gamma step 1, 6..15 zeros, 16 1, 17 0, 18
// catalogue flux F0, 19 upward flux, 20 luminaire flux.

#include <filesystem>
#include <optional>
#include <string>

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

inline constexpr int kCacheHeaderValues = 20;
inline constexpr int kCacheFileWriteFailed = -2;
// The largest catalogue flux a cache file may carry: a lamp record keeps its
// flux in a 32-bit integer.
inline constexpr double kLargestCacheFlux = 2147483647;

// The values of the header the configuration engine reads back.
struct TCurveCacheHeader {
  int PlaneCount = 0;
  double CatalogueFlux = 0;
  double UpwardFlux = 0;
  double LuminaireFlux = 0;
};

// The file of a curve code in the folder; nullopt when the code is empty or
// holds a path separator or "..", so that no name leaves the folder.
std::optional<std::filesystem::path> CurveCacheFileName(const std::filesystem::path& folder,
                                                        const std::string& curveCode);

// Writes the cache file of a curve loaded with its values left in cd/klm.
// Results: 1 written; -4 photometry type outside 1..3; -11 downward percentage
// outside 0..100; -12 efficiency below 0; -2 the name is refused or the file
// cannot be written (a file of that name is then removed). The checks that
// fail before writing leave the folder untouched. The curve's symmetry kind
// becomes 1 for a single section and 0 for anything but rotational.
int WriteCurveCacheFile(TCurveHeader& curve, const TIntensityTable& table, const std::filesystem::path& folder,
                        bool rawValues);

// The header of a cache file; nullopt when the file cannot be read, its
// header is not one this writer writes (planes outside 1..360 or not whole,
// another gamma layout, a catalogue flux outside 0..2147483647 lm, an upward
// or luminaire flux outside 0..the catalogue flux) or its size is not that of
// its planes.
std::optional<TCurveCacheHeader> ReadCurveCacheHeader(const std::filesystem::path& file);

}  // namespace zo
