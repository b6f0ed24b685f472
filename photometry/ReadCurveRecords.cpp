/*
 * Turns one curve row and its section rows into a curve header and an intensity table, or into a
 * result code with a reason. ReadCurveRecords allocates both outputs and hands them to ReadCurve,
 * which fills the header fields first, because the catalogue flux gives the scale for the section
 * values, then reads the sections, checks them as a whole, unfolds the symmetry, filters and
 * finally orients the curve. A step that fails throws TLoadFailure, which ReadCurveRecords catches
 * and turns into its return value. The trimming, letter and data block helpers at the end are
 * shared with the intensity table loader.
 */
#include "photometry/ReadCurveRecords.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "photometry/CurveBlob.h"
#include "photometry/CurveExtremes.h"
#include "photometry/CurveRecordCheck.h"
#include "photometry/FilterStoredSections.h"
#include "photometry/IntensityCheck.h"
#include "photometry/OrientCurve.h"
#include "photometry/ProcessCurveData.h"
#include "photometry/StoredGammaAngles.h"
#include "photometry/UnfoldSymmetricPlanes.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

// Length limit handed to Utf8Substr when the "Codice curva" text goes into the header.
constexpr std::size_t kCurveCodeLength = 80;

// A failed step: the code the loader answers and why.
struct TLoadFailure {
  // One of the negative TCurveLoadResult values; ReadCurveRecords returns it unchanged.
  int code;
  std::string reason;
};

// Throwing lets a step deep inside ReadSection end the whole load without each caller passing a
// code upwards. Call it only beneath ReadCurveRecords, where the catch is.
[[noreturn]] void Fail(int code, std::string reason) { throw TLoadFailure{code, std::move(reason)}; }
[[noreturn]] void Fail(int code) { Fail(code, CurveLoadResultText(code)); }

// Only an absent field fails here. A null value is passed on, and the caller decides what it
// means: a null flux becomes 0 and is refused, while a null plane spacing becomes 0 and is
// accepted.
TVariant Require(const TCurveRow& row, std::string_view name, int code) {
  std::optional<TVariant> value = row.Field(name);
  if (!value) Fail(code);
  return *value;
}

// The parameter is unsigned so that bytes of 128 and above, as in UTF-8 text, do not turn negative
// and count as blank.
bool IsBlank(unsigned char c) { return c <= ' '; }

// No fault maps to kCurveLoaded, which ReadCurve compares against to tell a refusal from a pass.
int RefusalCode(TIntensityFault fault) {
  switch (fault) {
    case TIntensityFault::OutOfRange:
      return kCurveValueOutOfRange;
    case TIntensityFault::NoLight:
      return kCurveNoLight;
    case TIntensityFault::NegativeLight:
      return kCurveNegativeLight;
    case TIntensityFault::None:
      break;
  }
  return kCurveLoaded;
}

// Reads the current section row into the section its number names, so rows may come in any order.
// The values reach the check as stored, before scaling, which keeps its limits independent of the
// flux and the multiplier.
void ReadSection(const TCurveRow& curveRow, TCurveSectionRows& row, const TCurveLoadOptions& options,
                 double factor, TCurveHeader& curve, TIntensityCheck& check) {
  // A missing or null number becomes 0 and is refused by the range test below.
  const std::optional<TVariant> number = row.Field("Numero sezione");
  const std::int64_t i = number && !number->IsNull() ? number->AsInteger() : 0;
  if (i < 1 || i > curve.SectionCount)
    Fail(kCurveBadSections, "a section row numbered " + std::to_string(i) + " outside 1.." +
                                std::to_string(curve.SectionCount));
  TCurveSection& section = *curve.Section(static_cast<int>(i));

  const std::optional<TVariant> valueCount = row.Field("Numero valori");
  const std::int64_t count = valueCount && !valueCount->IsNull() ? valueCount->AsInteger() : 0;
  // The block holds 181 entries: a larger count would read past it.
  if (count < 1 || count > TCurveData::kEntryCount) Fail(kCurveBadSectionData);
  // The count is at most 181 here, so it fits the 8-bit field.
  section.ValueCount = static_cast<std::uint8_t>(count);
  // A null step or angle is stored as 0; an absent field leaves the section as AllocCurve made it.
  if (auto step = row.Field("Passo")) section.GammaStep = step->IsNull() ? 0 : step->AsFloat();
  if (auto angle = row.Field("Angolo sezione")) section.PlaneAngle = angle->IsNull() ? 0 : angle->AsFloat();

  std::optional<TCurveData> data = ReadCurveBlob(curveRow, row);
  if (!data) Fail(kCurveBadSectionData);
  section.Data = *data;
  // The check gathers values across all sections. Only the out-of-range fault stops the load here;
  // the other faults are asked for in ReadCurve once the last row is in.
  for (int k = 0; k < count; ++k) check.Add(section.Data.Value(k));
  // A garbled block is refused before its values are scaled or turned.
  if (check.Fault() == TIntensityFault::OutOfRange) Fail(kCurveValueOutOfRange);

  TSectionExtremes found;
  try {
    for (int k = 0; k < count; ++k) {
      // Taken before SetValue overwrites the entry, so the extremes stay in stored units. With a
      // factor of 3 and a multiplier of 0.5, a stored 200 becomes 300 in the section but counts as
      // 200 for the extremes.
      const double v = section.Data.Value(k);
      section.Data.SetValue(k, v * factor * options.Multiplier);
      if (k == 0 || v < found.Smallest) found.Smallest = v, found.SmallestAt = k;
      if (k == 0 || v > found.Largest) found.Largest = v, found.LargestAt = k;
    }
  } catch (const std::range_error&) {
    Fail(kCurveBadSectionData);  // the scaled value no longer fits a stored real
  }

  // The row's own extremes are compared with, and corrected to, unscaled figures; the factor is
  // applied only to the copies kept in the section.
  const TExtremeChanges stored = CompareStoredExtremes(row, found, 0);
  if (options.UpdateExtremes && !stored.Changes.empty()) row.WriteFields(stored.Changes);
  if (!stored.Complete) return;
  section.MinValue = found.Smallest * factor;
  section.MaxValue = found.Largest * factor;
  section.MinPosition = found.SmallestAt;
  section.MaxPosition = found.LargestAt;
}

// Without a "Filtro" field no filter runs, not even the one for the symmetry letter. A null
// "Filtro" is different: it gives width 0, which skips smoothing but still lets the letter and the
// gamma limit act.
std::optional<TCurveFilterFields> FilterFields(const TCurveRow& row, const std::string& letter) {
  const std::optional<TVariant> filter = row.Field("Filtro");
  if (!filter) return std::nullopt;
  TCurveFilterFields fields;
  fields.Filter = filter->IsNull() ? 0 : static_cast<int>(filter->AsInteger());
  fields.SymmetryLetter = letter;
  if (auto limit = row.Field("FLDF001")) fields.GammaLimit = limit->IsNull() ? 0 : limit->AsFloat();
  return fields;
}

// Expects a curve already allocated for its section count, since that count bounds the section
// numbers and gives the plane count. Any refusal leaves by exception, with the curve and table
// partly filled.
void ReadCurve(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
               const TCurveLoadOptions& options, TCurveHeader& curve, TIntensityTable& table) {
  // Starts as regular; the steps after the sections are read may set the flags, and the test for
  // an irregular curve further down relies on that.
  curve.GridFlags = 0;
  curve.KeepUnits = options.KeepUnits;
  curve.PhotometryType = static_cast<std::uint8_t>(Require(curveRow, "Tipo fotometrica", kCurveNoPhotometryType).AsInteger());

  const std::optional<std::int64_t> luminaireType =
      lookups.LuminaireType(Require(curveRow, "Tipo apparecchio", kCurveBadLuminaireType));
  if (!luminaireType) Fail(kCurveBadLuminaireType);
  curve.LuminaireType = static_cast<std::uint8_t>(*luminaireType);

  curve.CurveCode = Utf8Substr(Require(curveRow, "Codice curva", kCurveNotFound).AsString(), 0, kCurveCodeLength);

  // The lookup must succeed even when a letter then overrides its answer. A looked-up kind of 0
  // with the letter "I" gives kind 2.
  const std::optional<std::int64_t> looked =
      lookups.SymmetryKind(Require(curveRow, "Indicatore simmetria", kCurveBadSymmetry));
  if (!looked) Fail(kCurveBadSymmetry);
  const std::optional<TVariant> letterField = curveRow.Field("Ribaltamento");
  const std::string letter = letterField && !letterField->IsNull() ? TrimToString(letterField->AsString()) : "";
  const std::int64_t kind = SymmetryKindOfLetter(letter).value_or(*looked);
  if (kind < 0 || kind > 4) Fail(kCurveBadSymmetry);
  curve.SymmetryKind = static_cast<std::uint8_t>(kind);
  table.SymmetryLetter = letter.substr(0, letter.empty() ? 0 : 1);

  const TVariant flux = Require(curveRow, "Flusso catalogo", kCurveBadFlux);
  curve.CatalogueFlux = flux.IsNull() ? 0 : flux.AsFloat();
  // Written as a negated comparison so that a flux that is not a number is refused too; the
  // spacing test below does the same.
  if (!(curve.CatalogueFlux >= 1e-8)) Fail(kCurveBadFlux);

  const TVariant spacing = Require(curveRow, "Distanza piani", kCurveBadPlaneSpacing);
  curve.PlaneSpacing = spacing.IsNull() ? 0 : spacing.AsFloat();
  if (!(curve.PlaneSpacing >= 0 && curve.PlaneSpacing <= 180)) Fail(kCurveBadPlaneSpacing);

  // A spacing of 0 with two or more sections means planes at uneven angles, so each section counts
  // as a plane of its own. Otherwise the full-circle count comes from the spacing, and the
  // symmetry decides how many of those planes are stored.
  if (std::fabs(curve.PlaneSpacing) < 1e-8 && curve.SectionCount >= 2) {
    curve.PlaneCount = curve.StoredPlaneCount = curve.SectionCount;
  } else {
    curve.PlaneCount = PlanesFromStep(curve.SectionCount, curve.PlaneSpacing);
    if (curve.PlaneCount == 0) Fail(kCurveBadSections);
    curve.StoredPlaneCount = PlanesForSymmetry(curve.PlaneCount, curve.SymmetryKind);
  }

  const TVariant downward = Require(curveRow, "Flusso inferiore", kCurveNoDownwardFlux);
  curve.DownwardFluxPercent = static_cast<double>(std::clamp<std::int64_t>(downward.IsNull() ? 0 : downward.AsInteger(), 0, 100));
  const TVariant efficiency = Require(curveRow, "Rendimento", kCurveNoEfficiency);
  curve.EfficiencyPercent = std::clamp(efficiency.IsNull() ? 0.0 : efficiency.AsFloat(), 0.0, 100.0);

  const TVariant id = Require(curveRow, "Id", kCurveBadSectionData);
  // These ratios are optional: a missing or null one is 0 and does not fail the load.
  for (int k = 1; k <= 10; ++k) {
    const std::optional<TVariant> ratio = curveRow.Field("DDR" + std::to_string(k));
    curve.DirectRatios[static_cast<std::size_t>(k - 1)] = ratio && !ratio->IsNull() ? ratio->AsFloat() : 0;
  }

  // Stored values are per 1,000 lumens. A catalogue flux of 2,500 lm gives a factor of 2.5, so a
  // stored 100 becomes 250 cd.
  const double factor = options.KeepUnits ? 1 : curve.CatalogueFlux / 1000;
  // The loop below reads a row before it first calls Next, so a successful selection must already
  // stand on the first row.
  if (!sections.SelectCurve(id)) Fail(kCurveBadSectionData);
  TIntensityCheck check;
  do {
    ReadSection(curveRow, sections, options, factor, curve, check);
  } while (sections.Next());

  // These checks need every section in place, and they run before unfolding and filtering change
  // the sections.
  if (!CheckCurveSections(curve)) Fail(kCurveNoValues);
  if (const int refused = RefusalCode(check.Fault()); refused != kCurveLoaded) Fail(refused);
  if (const std::optional<TCurveRecordFault> fault = CheckCurveRecord(curve)) Fail(fault->Code, fault->Reason);
  ReadAtStoredGammaAngles(curve);
  const bool kindFromLetter = SymmetryKindOfLetter(letter).has_value();
  if (const std::optional<TCurveRecordFault> fault = UnfoldSymmetricPlanes(curve, kindFromLetter))
    Fail(fault->Code, fault->Reason);

  const std::optional<TCurveFilterFields> filters =
      options.ApplyFilters ? FilterFields(curveRow, letter) : std::nullopt;
  // A local copy, because the turning branch below uses the azimuth up.
  double azimuth = options.Azimuth;
  const bool irregular = curve.GridFlags != 0;
  const bool inclined = std::fabs(options.Inclination) >= 1e-8;
  // With no tilt, an irregular curve is turned by shifting its section angles after the rebuild: a
  // plane at 10° with an azimuth of 30° moves to 40°.
  if (irregular && std::fabs(azimuth) > 1e-8 && !inclined) {
    // The factor is 1 because ReadSection has already scaled the values; passing the real one
    // would scale them twice.
    ProcessCurveData(filters, table, curve, 1, TCurveProcessing::CurveToTableTurned, azimuth);
    // Keeps OrientCurve from turning the curve a second time.
    azimuth = 0;
    if (!CheckCurveSections(curve)) Fail(kCurveNoValues);
  } else {
    // An irregular curve kept at its stored angles is filtered and turned from them too.
    std::optional<TCurveHeader> stored;
    // Copied beforehand because ProcessCurveData rebuilds an irregular curve in place. The table
    // keeps the re-sampled grid, while the copy is put back as the curve and needs its own filter
    // pass.
    if (irregular && options.KeepStoredGrid) stored = curve;
    ProcessCurveData(filters, table, curve, 1,
                     inclined ? TCurveProcessing::CurveToTableInclined : TCurveProcessing::CurveToTable, 0);
    if (stored) {
      curve = std::move(*stored);
      if (filters) FilterStoredSections(*filters, curve);
    } else if (irregular && inclined && !CheckCurveSections(curve)) {
      Fail(kCurveNoValues);
    }
  }
  if (!OrientCurve(curve, table, azimuth, options.Inclination)) Fail(kCurveOrientationFailed);
}

}  // namespace

// Matches the whole text and its case, so callers trim it first.
std::optional<int> SymmetryKindOfLetter(const std::string& letter) {
  if (letter == "E" || letter == "H") return 1;
  if (letter == "I") return 2;
  if (letter == "L") return 3;
  if (letter == "M") return 4;
  return std::nullopt;
}

// Text made up only of blanks brings both ends together and gives an empty string.
std::string TrimToString(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && IsBlank(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

std::optional<TCurveData> ReadCurveBlob(const TCurveRow& curveRow, const TCurveRow& sectionRow) {
  const std::optional<TVariant> stored = sectionRow.Field("Dati");
  if (!stored || stored->Type() != TVarType::Blob) return std::nullopt;
  std::optional<std::int64_t> buildNo;
  // A build number that cannot be read as an integer makes the block unreadable, since decoding
  // depends on it. A missing or null one is passed on as nullopt.
  if (const std::optional<TVariant> build = curveRow.Field("BuildNo"); build && !build->IsNull()) {
    try {
      buildNo = build->AsInteger();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return DecodeCurveBlob(stored->Blob(), buildNo);
}

// Also supplies the reason when Fail is given only a code.
std::string CurveLoadResultText(int result) {
  switch (result) {
    case kCurveLoaded: return "loaded";
    case kCurveTablesClosed: return "the curve or the section table is not open";
    case kCurveNotFound: return "no curve row with that code";
    case kCurveBadLuminaireType: return "no luminaire type, or one that EU_TIPOA.DB does not hold";
    case kCurveBadSymmetry: return "no symmetry, or one outside 0..4";
    case kCurveBadSections: return "the section count or a section number is outside 1..360";
    case kCurveBadPlaneSpacing: return "the plane spacing is missing or outside 0..180°";
    case kCurveNoPhotometryType: return "no photometry type";
    case kCurveBadSectionData: return "a section row or its data block cannot be read";
    case kCurveNoValues: return "no section holds a value";
    case kCurveNoDownwardFlux: return "no downward flux";
    case kCurveNoEfficiency: return "no efficiency";
    case kCurveBadFlux: return "the catalogue flux is missing or below 1e-8 lm";
    case kCurveOrientationFailed: return "the curve cannot be turned to the luminaire's angles";
    case kCurveValueOutOfRange: return "a value that is not a number or lies beyond 1e7 cd/klm";
    case kCurveNoLight: return "no value reaches 0.01 cd/klm";
    case kCurveNegativeLight: return "negative values deeper than 1% of the peak";
    default: return "result " + std::to_string(result);
  }
}

int ReadCurveRecords(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                     const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::unique_ptr<TIntensityTable>& table) {
  std::string reason;
  return ReadCurveRecords(curveRow, sections, lookups, options, header, table, reason);
}

int ReadCurveRecords(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                     const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
                     std::unique_ptr<TIntensityTable>& table, std::string& reason) {
  // Cleared first so that a failed load never leaves the curve of an earlier call behind.
  header.reset();
  reason.clear();
  try {
    const TVariant count = Require(curveRow, "Numero sezioni", kCurveBadSections);
    const std::int64_t n = count.IsNull() ? 0 : count.AsInteger();
    // A curve holds at most 360 sections.
    if (n < 1 || n > kMaxCurveSections) Fail(kCurveBadSections);
    header = AllocCurve(static_cast<int>(n));
    // Replaced only after the section count is accepted; a refusal before this point leaves the
    // caller's table as it was.
    table = std::make_unique<TIntensityTable>();
    ReadCurve(curveRow, sections, lookups, options, *header, *table);
    return kCurveLoaded;
  } catch (const TLoadFailure& failure) {
    header.reset();
    reason = failure.reason;
    return failure.code;
  } catch (const std::range_error&) {
    // A value the filters or the tilt carried past what a stored real holds.
    header.reset();
    reason = CurveLoadResultText(kCurveValueOutOfRange);
    return kCurveValueOutOfRange;
  }
}

}  // namespace zo
