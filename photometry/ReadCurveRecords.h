#pragma once
// Loading one curve from its curve row and section rows into a curve header
// and an intensity table, with the loader's result codes.

#include <memory>
#include <optional>
#include <string>

#include "photometry/CurveHeader.h"
#include "photometry/CurveRows.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Result codes of the curve loaders.
enum TCurveLoadResult : int {
  kCurveLoaded = 1,
  kCurveTablesClosed = -1,
  kCurveNotFound = -3,
  kCurveBadLuminaireType = -4,
  kCurveBadSymmetry = -5,
  kCurveBadSections = -6,
  kCurveBadPlaneSpacing = -7,
  kCurveNoPhotometryType = -8,
  kCurveBadSectionData = -9,
  kCurveNoValues = -10,
  kCurveNoDownwardFlux = -11,
  kCurveNoEfficiency = -12,
  kCurveBadFlux = -18,
  kCurveOrientationFailed = -21,
  // The stored values are not light: the curve is refused.
  kCurveValueOutOfRange = -22,  // a value beyond what a luminaire gives (kLargestIntensity)
  kCurveNoLight = -23,          // no value above 0
  kCurveNegativeLight = -24,    // negative values deeper than measurement noise
};

// What a result code of the loaders means, as a log line gives it.
std::string CurveLoadResultText(int result);

struct TCurveLoadOptions {
  bool ApplyFilters = false;
  bool KeepUnits = false;       // leave the values in candela per 1,000 lumens
  bool UpdateExtremes = false;  // write corrected extremes back into the section rows
  double Multiplier = 1;
  double Azimuth = 0;      // degrees
  double Inclination = 0;  // degrees
  // An irregular curve keeps its sections at their stored angles instead of
  // the 1° grid they are re-sampled onto (the table is filled from that grid
  // all the same), the curve row's filters run on them at those angles, and
  // a tilt turns them from there: a file written from them carries a beam
  // narrower than a degree whole.
  bool KeepStoredGrid = false;
};

// The curve row's "Ribaltamento" text without surrounding blanks and
// control characters.
std::string TrimToString(const std::string& text);

// The symmetry kind that a "Ribaltamento" letter forces over the looked-up
// one: "E" and "H" rotational, "I" about C0-C180, "L" about C90-C270, "M"
// about both; nullopt for the other letters.
std::optional<int> SymmetryKindOfLetter(const std::string& letter);

// The data block of a section row: raw, or zlib-compressed for curve rows
// whose "BuildNo" is above 20020902. nullopt for a missing, null, non-binary,
// short or corrupt block.
std::optional<TCurveData> ReadCurveBlob(const TCurveRow& curveRow, const TCurveRow& sectionRow);

// Reads the curve of the curve row. On success the header holds the curve;
// on failure it is reset, while the table, once allocated, stays with the
// caller (it may be partly filled). A curve whose values are not light
// (TIntensityCheck over every stored value, in cd/klm) is refused with its
// code, as is a record that does not hold together (CheckCurveRecord); no
// value of any size makes the loader throw.
int ReadCurveRecords(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                     const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::unique_ptr<TIntensityTable>& table);
// The same, with why a failed load failed: the section and what is wrong with
// it where the record check found it, else the meaning of the code.
int ReadCurveRecords(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                     const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::unique_ptr<TIntensityTable>& table, std::string& reason);

}  // namespace zo
