#include "export/WriteEulumdatFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "export/EulumdatGrid.h"
#include "export/EulumdatReader.h"
#include "export/IsRectangularLuminousArea.h"
#include "export/SanitizeExportName.h"
#include "photometry/CurveIntensity.h"
#include "photometry/HalfTurnedCurve.h"
#include "photometry/IntensityCheck.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/ReadCurveRecords.h"
#include "photometry/RefinedTurnedCurve.h"
#include "photometry/StoredCurveGrid.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

namespace zo {

namespace {

// Thrown with a result code when a line fails its check; the reason, when
// given, says more than the code's text.
struct TLdtFailure {
  explicit TLdtFailure(int code, std::string reason = {}) : Code(code), Reason(std::move(reason)) {}
  int Code;
  std::string Reason;
};

// The format's own range for the number of lamps of a lamp set.
constexpr int kMostLamps = 1000;
// Dimensions are whole millimetres that a 32-bit integer holds.
constexpr double kLargestDimension = std::numeric_limits<std::int32_t>::max();
// A flux difference is shown with at most this many decimals.
constexpr int kMostPercentDecimals = 6;
// Angles are written with at least one decimal and at most this many.
constexpr int kMostAngleDecimals = 6;

std::string WriterFailureText(int result) {
  switch (result) {
    case kLdtTablesClosed: return "the product and lamp tables cannot be opened";
    case kLdtFileError: return "the file cannot be written";
    case kLdtBadType: return "photometry or luminaire type outside 1..3";
    case kLdtBadSymmetry: return "symmetry outside 0..4";
    case kLdtBadPlaneCount: return "plane count outside 1..360";
    case kLdtBadPlaneSpacing: return "plane spacing outside 0..180° or a grid that cannot be read";
    case kLdtBadDownwardFlux: return "downward flux outside 0..100 %";
    case kLdtBadOutputRatio: return "negative light output ratio";
    case kLdtBadConversionFactor: return "negative conversion factor";
    case kLdtUnknownLamp: return "the lamp is not in the lamp table";
    case kLdtBadLampCount: return "no lamps";
    case kLdtBadLampFlux: return "lamp flux below 1e-5 lm";
    case kLdtBadColourTemperature: return "colour temperature below -1";
    case kLdtBadColourRendering: return "negative colour rendering index";
    case kLdtBadGammaStep: return "gamma step below 1e-5";
    case kLdtUnreadable: return "the file written does not read back";
    case kLdtCloseAngles: return "two angles closer than the file can tell apart";
    case kLdtFluxDiffers: return "the file's flux differs from the stored curve's";
    case kLdtNoLight: return "the curve carries no light";
    case kLdtBadDimension: return "a dimension the file cannot hold";
    default: return "result " + std::to_string(result);
  }
}

void Require(bool ok, int code, const std::string& reason = {}) {
  if (!ok) throw TLdtFailure(code, reason);
}

// Every line of the file is one field: a line break or another control
// character inside a text would shift every field after it.
std::string OneLine(const std::string& text) {
  std::string line;
  bool broken = false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
      broken = true;
      continue;
    }
    // A break between two words leaves one blank; one at either end none.
    if (broken && !line.empty() && line.back() != ' ' && c != ' ') line += ' ';
    broken = false;
    line += c;
  }
  return line;
}

// The fewest decimals, one at least, that write every angle as it is; the
// reader then finds each one within the rounding of what it reads.
int AngleDecimals(const std::vector<double>& angles) {
  for (int decimals = 1; decimals < kMostAngleDecimals; ++decimals) {
    const double unit = std::pow(10.0, decimals);
    if (std::ranges::all_of(angles, [&](double a) { return std::fabs(std::round(a * unit) / unit - a) <= 1e-7; }))
      return decimals;
  }
  return kMostAngleDecimals;
}

// The angle lines: written so that neighbours stay apart, else refused.
std::vector<std::string> AngleLines(const std::vector<double>& angles, int decimals, const char* what) {
  const double unit = std::pow(10.0, decimals);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    lines.push_back(FormatFixed(angles[i], decimals));
    if (i > 0 && !(std::round(angles[i] * unit) > std::round(angles[i - 1] * unit)))
      throw TLdtFailure(kLdtCloseAngles, std::string(what) + " angles " + lines[i - 1] + " and " + lines[i] +
                                             " cannot be told apart");
  }
  return lines;
}

std::string TrimmedField(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// At most two decimals without trailing zeros: "28", "28.5", "1.25".
std::string Picture2(double value) {
  std::string text = FormatFixed(value, 2);
  if (text.find('.') == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string Integer(std::int64_t value) { return std::to_string(value); }

// A dimension as the whole millimetres of its line; one that no integer a
// reader takes can hold is refused rather than written cut.
std::string Millimetres(const char* what, double value) {
  if (!(std::fabs(value) <= kLargestDimension))
    throw TLdtFailure(kLdtBadDimension, std::string("a ") + what + " of " + FormatGeneral(value) +
                                            " mm, more than the file can hold");
  return Integer(RoundHalfEven(value));
}

// Six decimals right-aligned in a width of 7; a wider value is not cut.
std::string Width7(double value) {
  std::string text = FormatFixed(value, 6);
  if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
  return text;
}

// Fewer decimals as the magnitude grows, so every value keeps about five digits.
std::string Intensity(double value) {
  const double magnitude = std::fabs(value);
  const int decimals = magnitude < 10 ? 4 : magnitude < 100 ? 3 : magnitude < 1000 ? 2 : magnitude < 10000 ? 1 : 0;
  return FormatFixed(value, decimals);
}

std::string ColourLine(const TEulumdatLamp& lamp, const std::optional<std::vector<double>>& ledWavelengths) {
  const int k = lamp.ColourTemperature;
  Require(k >= -1, kLdtBadColourTemperature);
  if ((!lamp.Chromaticity.empty() && k <= 0) || k == -1) return "-";
  if (k == 0) {
    if (!ledWavelengths || ledWavelengths->size() != 1 || !((*ledWavelengths)[0] > 0)) return "-";
    return FormatFixed((*ledWavelengths)[0], 0);
  }
  const char* group = k < 3300 ? "ww" : k <= 5000 ? "nw" : "tw";
  return std::string(group) + "/" + Integer(k);
}

std::string RenderingLine(int r) {
  Require(r >= 0, kLdtBadColourRendering);
  if (r == 0) return "-";
  const char* group = r < 40 ? "4" : r < 60 ? "3" : r < 70 ? "2B" : r < 80 ? "2A" : r < 90 ? "1B" : "1A";
  return std::string(group) + "/" + Integer(r);
}

struct TDimensions {
  double Length = 0, Width = 0, Height = 0, LuminousLength = 0, LuminousWidth = 0;
  double C0 = 0, C90 = 0, C180 = 0, C270 = 0;
};

TDimensions Dimensions(const TEulumdatSources& sources, const std::string& curveCode, double bodyCoefficient) {
  TDimensions d;
  if (const auto& p = sources.Product) {
    d = {p->Length * bodyCoefficient, p->Width, p->Height, p->LuminousLength * bodyCoefficient, p->LuminousWidth,
         p->LuminousHeightC0, p->LuminousHeightC90, p->LuminousHeightC180, p->LuminousHeightC270};
  } else if (curveCode != "DL_FOTOM01") {
    d.Width = sources.CompositionExtentX;
    d.Length = sources.CompositionExtentY;
    d.LuminousLength = d.Length;
    d.LuminousWidth = d.Width;
  }
  const double x = sources.CompositionExtentX;
  const double y = sources.CompositionExtentY;
  // The file's length runs along C90-C270: a luminaire placed across that axis swaps the pairs.
  if (!sources.RuleBased && ((x > y && !sources.QuarterTurned) || (sources.QuarterTurned && x < y)) &&
      IsRectangularLuminousArea(d.LuminousWidth, d.LuminousLength)) {
    const auto order = [](double& smaller, double& larger) {
      if (smaller > larger) std::swap(smaller, larger);
    };
    order(d.Length, d.Width);
    order(d.LuminousLength, d.LuminousWidth);
  }
  return d;
}

// The product-lamp row of this lamp, else the product's first row.
const TProductLampRow* FirstLampRow(const TEulumdatSources& sources) {
  if (!sources.Product || sources.Product->LampRows.empty()) return nullptr;
  const auto& rows = sources.Product->LampRows;
  if (sources.Lamp) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const TProductLampRow& row) { return row.LampId == sources.Lamp->Id; });
    if (it != rows.end()) return &*it;
  }
  return &rows.front();
}

// The C angle of stored plane i (0-based). The planes kept for a symmetry about
// C90-C270 run from C270 through C0 to C90.
double StoredPlaneAngle(int symmetry, int i, double dc) {
  const double c = (symmetry == 3 ? 270.0 : 0.0) + i * dc;
  return c >= 360.0 ? c - 360.0 : c;
}

std::string Lines(const TEulumdatSources& sources, TLoadedCurve& curve, const std::string& curveCode,
                  const std::string& fileName, double bodyCoefficient, TEulumdatTotals& totals) {
  TCurveHeader& header = curve.Header;
  const auto& product = sources.Product;
  std::vector<std::string> lines;

  const std::string laboratory = "Lab";
  const std::string version = product && product->Version ? *product->Version : "Ver. 2.05";
  const std::string format = product && product->Format ? *product->Format : "";
  std::string company = kEulumdatCompany;
  if (!company.empty()) {
    company += "/" + laboratory;
    if (!version.empty()) {
      company += "/" + version;
      if (!format.empty()) company += "/" + format;
    }
  }
  lines.push_back(company);

  Require(header.LuminaireType >= 1 && header.LuminaireType <= 3, kLdtBadType);
  lines.push_back(Integer(header.LuminaireType));

  const bool measured = header.GridFlags != 0;
  if (header.SectionCount == 1) header.SymmetryKind = 1;
  // Measured sections are read at their own angles without folding, and
  // every one of them is written: the file keeps no symmetry either.
  const int symmetry = measured && header.SectionCount > 1 ? 0 : header.SymmetryKind;
  Require(symmetry >= 0 && symmetry <= 4, kLdtBadSymmetry);
  lines.push_back(Integer(symmetry));

  const int mc = measured ? header.SectionCount : header.PlaneCount;
  Require(mc >= 1 && mc <= kMaxCurveSections, kLdtBadPlaneCount);
  for (int i = 1; measured && i <= mc; ++i) Require(header.Section(i) != nullptr, kLdtBadPlaneCount);
  lines.push_back(Integer(mc));
  const double dc = measured || mc <= 1 ? 0.0 : 360.0 / mc;
  Require(dc >= 0 && dc <= 180, kLdtBadPlaneSpacing);
  std::vector<double> cAngles;
  for (int i = 0; i < mc; ++i) cAngles.push_back(measured ? header.Section(i + 1)->PlaneAngle : i * dc);
  const int cDecimals = AngleDecimals(cAngles);
  lines.push_back(FormatFixed(dc, cDecimals));

  const TCurveSection* first = header.Section(1);
  const int ng = measured ? (first ? first->ValueCount : 0) : header.MaxValueCount;
  const double dg = measured ? 0.0 : header.GammaStep;
  if (!measured) Require(dg >= 1e-5, kLdtBadGammaStep);
  std::vector<double> gammaAngles;
  for (int j = 0; j < ng; ++j) gammaAngles.push_back(measured ? first->Data.Angle(j) : j * dg);
  const int gammaDecimals = AngleDecimals(gammaAngles);
  lines.push_back(Integer(ng));
  lines.push_back(FormatFixed(dg, gammaDecimals));

  const auto field = [&](const std::optional<std::string> TProductPhotometry::*member, const std::string& fallback) {
    return TrimmedField(product && *product.*member ? *(*product.*member) : fallback);
  };
  lines.push_back(field(&TProductPhotometry::MeasurementReport, curveCode));
  lines.push_back(field(&TProductPhotometry::LuminaireName, curveCode));
  lines.push_back(field(&TProductPhotometry::LuminaireNumber, fileName));
  lines.push_back(fileName);

  const std::string date = product && product->MeasurementDate ? *product->MeasurementDate : "11/12/2005";
  const std::string user = product && product->Responsible ? *product->Responsible : "Tavrel";
  lines.push_back(!date.empty() && !user.empty() ? date + "/" + user : date + user);

  const TDimensions d = Dimensions(sources, curveCode, bodyCoefficient);
  const std::pair<const char*, double> dimensions[] = {
      {"length", d.Length},           {"width", d.Width},
      {"height", d.Height},           {"luminous length", d.LuminousLength},
      {"luminous width", d.LuminousWidth}, {"luminous height C0", d.C0},
      {"luminous height C90", d.C90}, {"luminous height C180", d.C180},
      {"luminous height C270", d.C270}};
  for (const auto& [what, millimetres] : dimensions) lines.push_back(Millimetres(what, millimetres));

  TPhotometricClasses classes;
  if (curve.Table && ComputePhotometricClasses(*curve.Table, 1000.0, classes)) {
    header.DownwardFluxPercent = classes.FluxCode[3];
    header.EfficiencyPercent = classes.LightOutputRatio;
    for (std::size_t i = 0; i < header.DirectRatios.size(); ++i)
      header.DirectRatios[i] = classes.DirectRatios[i] < 1e-5 ? 0.0 : classes.DirectRatios[i];
  }
  // A direct ratio is a share of the flux; a reader refuses one outside 0..1.
  for (double& ratio : header.DirectRatios) ratio = std::clamp(ratio, 0.0, 1.0);
  const std::int64_t dff = RoundHalfEven(header.DownwardFluxPercent);
  Require(dff >= 0 && dff <= 100, kLdtBadDownwardFlux);
  lines.push_back(Integer(dff));
  const std::int64_t lorl = std::min<std::int64_t>(RoundHalfEven(header.EfficiencyPercent), 100);
  Require(lorl >= 0, kLdtBadOutputRatio);
  lines.push_back(Integer(lorl));

  const double conversion = product && product->ConversionFactor ? *product->ConversionFactor : 1.0;
  Require(conversion >= 0, kLdtBadConversionFactor);
  lines.push_back(FormatFixed(conversion, 2));
  lines.push_back(FormatFixed(product && product->Tilt ? *product->Tilt : 0.0, 2));

  lines.push_back("1");
  const TProductLampRow* lampRow = FirstLampRow(sources);
  totals.LampCount = lampRow ? lampRow->LampCount : 1;
  Require(totals.LampCount > 0, kLdtBadLampCount);
  Require(totals.LampCount <= kMostLamps, kLdtBadLampCount,
          std::to_string(totals.LampCount) + " lamps, more than the " + std::to_string(kMostLamps) +
              " a lamp set of the file can hold");
  lines.push_back(Integer(totals.LampCount));

  Require(sources.Lamp.has_value(), kLdtUnknownLamp);
  const TEulumdatLamp& lamp = *sources.Lamp;
  std::string lampType;
  if (!lamp.Type.empty()) lampType += lamp.Type + " ";
  if (!lamp.Base.empty()) lampType += lamp.Base + " ";
  if (lamp.Power > 0) lampType += Picture2(lamp.Power * bodyCoefficient) + "W";
  lines.push_back(lampType);

  Require(lamp.Flux >= 1e-5, kLdtBadLampFlux);
  totals.Flux = totals.LampCount * lamp.Flux * bodyCoefficient;
  lines.push_back(Picture2(totals.Flux));
  lines.push_back(ColourLine(lamp, sources.LedWavelengths));
  lines.push_back(RenderingLine(lamp.ColourRendering));
  totals.Watts = std::max(0.0, totals.LampCount * lamp.Power * bodyCoefficient + (lampRow ? lampRow->Losses : 0.0));
  lines.push_back(FormatFixed(totals.Watts, 2));

  for (const double ratio : header.DirectRatios) lines.push_back(Width7(ratio));

  for (std::string& line : AngleLines(cAngles, cDecimals, "C")) lines.push_back(std::move(line));
  for (std::string& line : AngleLines(gammaAngles, gammaDecimals, "gamma")) lines.push_back(std::move(line));
  if (measured) {
    for (int i = 1; i <= mc; ++i)
      for (int j = 0; j < ng; ++j) lines.push_back(Intensity(LitIntensity(header.Section(i)->Data.Value(j))));
  } else {
    const int planes = PlanesForSymmetry(mc, symmetry);
    for (int i = 0; i < planes; ++i)
      for (int j = 0; j < ng; ++j) {
        // A grid that cannot be read has no spacing to give the planes.
        const std::optional<double> value = TryCurveIntensity(header, StoredPlaneAngle(symmetry, i, dc), j * dg, 0.0);
        Require(value.has_value(), kLdtBadPlaneSpacing);
        lines.push_back(Intensity(*value));
      }
  }

  std::string text;
  for (const std::string& line : lines) text += Utf8ToCp1252(OneLine(line)) + "\r\n";
  return text;
}

// The light-emitting object loads the file through the same reader: a file
// it refuses is no light, whatever the writer meant to write.
TEulumdatFile ReadBack(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) throw TLdtFailure(kLdtFileError);
  try {
    return ReadEulumdat(bytes);
  } catch (const TEulumdatError& error) {
    throw TLdtFailure(kLdtUnreadable, "the file written does not read back: " + std::string(error.what()));
  }
}

// Writes the lines of the curve and reads the file back.
TEulumdatFile WriteFile(const TEulumdatSources& sources, TLoadedCurve& curve, const std::string& curveCode,
                        const std::string& fileName, const std::string& filePath, double bodyCoefficient,
                        TEulumdatTotals& totals) {
  std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
  if (!file) throw TLdtFailure(kLdtFileError);
  const std::string text = Lines(sources, curve, curveCode, fileName, bodyCoefficient, totals);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) throw TLdtFailure(kLdtFileError);
  return ReadBack(filePath);
}

// The flux of a curve at its stored angles; a curve that holds none is no light.
double StoredFlux(const TCurveHeader& stored) {
  const std::optional<TAngleGrid> grid = StoredCurveGrid(stored);
  Require(grid.has_value(), kLdtBadPlaneSpacing);
  const double flux = AngleGridFlux(*grid);
  Require(flux > 0, kLdtNoLight, "the curve carries no light: its stored values hold no flux");
  return flux;
}

double FileFlux(const TEulumdatFile& file) {
  const std::optional<TAngleGrid> grid = EulumdatGrid(file);
  Require(grid.has_value(), kLdtUnreadable, "the file written does not read back: a C angle has no stored plane");
  return AngleGridFlux(*grid);
}

bool HoldsStoredFlux(double fileFlux, double storedFlux) {
  return fileFlux > 0 && !(std::fabs(fileFlux - storedFlux) > kLdtFluxTolerance * storedFlux);
}

// The difference in per cent with as many decimals as it takes to read
// beyond the tolerance: -0.5004 % is "-0.5004", not "-0.5".
std::string PercentBeyond(double percent) {
  const double limit = kLdtFluxTolerance * 100;
  int decimals = 1;
  const auto shown = [&] { return std::round(std::fabs(percent) * std::pow(10.0, decimals)) / std::pow(10.0, decimals); };
  while (decimals < kMostPercentDecimals && !(shown() > limit)) ++decimals;
  return (percent > 0 ? "+" : "") + FormatFixed(percent, decimals);
}

// A beam narrower than the file's angles can lose or gain light between
// them: the file must hold the flux the stored curve holds.
void RequireStoredFlux(double fileFlux, double storedFlux, bool tilted) {
  Require(fileFlux > 0, kLdtNoLight, "the file written carries no light");
  if (HoldsStoredFlux(fileFlux, storedFlux)) return;
  const double percent = (fileFlux / storedFlux - 1) * 100;
  throw TLdtFailure(kLdtFluxDiffers,
                    std::string(tilted ? "the light turned to this tilt does not fit the file's 360 planes and "
                                         "181 gamma angles: "
                                       : "") +
                        "the file's flux differs from the stored curve's by " + PercentBeyond(percent) +
                        " %, more than " + FormatFixed(kLdtFluxTolerance * 100, 1) + " %");
}

int Write(const TEulumdatSources& sources, const std::string& curveCode, const std::string& fileName,
          const std::string& filePath, double coefficient, double bodyCoefficient, double rotationA,
          double rotationB, TEulumdatTotals& totals) {
  totals = TEulumdatTotals{};
  if (!sources.TablesOpen) throw TLdtFailure(kLdtTablesClosed);

  if (std::fabs(coefficient) != 1.0) {
    coefficient = std::fabs(coefficient);
  } else {
    coefficient = 1.0;
    if (sources.Product && sources.Product->OwnCoefficient)
      coefficient = *sources.Product->OwnCoefficient < 1e-5 ? 1.0 : *sources.Product->OwnCoefficient;
  }
  bodyCoefficient = std::fabs(bodyCoefficient);

  std::string name = fileName;
  if (!SanitizeExportName(name)) throw TLdtFailure(kLdtFileError);

  TLoadedCurve curve;
  std::string loadedCode;
  int loaded = 0;
  // A curve that exists but does not load says why, not that a fallback
  // code is missing.
  std::optional<int> failed;
  for (const char* suffix : {"", "_I", "_E"}) {
    curve = TLoadedCurve{};
    loadedCode = curveCode + suffix;
    loaded = sources.LoadCurve ? sources.LoadCurve(loadedCode, coefficient, rotationA, rotationB, curve)
                               : kLdtTablesClosed;
    if (loaded == 1) break;
    if (failed) continue;
    totals.Failure = curve.Failure.empty() ? CurveLoadResultText(loaded) : curve.Failure;
    if (loaded != kCurveNotFound) failed = loaded;
  }
  if (loaded != 1) return failed.value_or(loaded);
  totals.Failure.clear();
  if (curve.Header.PhotometryType < 1 || curve.Header.PhotometryType > 3) throw TLdtFailure(kLdtBadType);

  // A turned curve is the stored one re-sampled: its flux is that of the same
  // curve loaded without a turn.
  const bool turned = std::fabs(rotationA) >= 1e-8 || std::fabs(rotationB) >= 1e-8;
  TLoadedCurve unturned;
  if (turned) {
    const int again = sources.LoadCurve(loadedCode, coefficient, 0, 0, unturned);
    if (again != 1) throw TLdtFailure(again, unturned.Failure.empty() ? CurveLoadResultText(again) : unturned.Failure);
  }
  const TCurveHeader stored = turned ? unturned.Header : curve.Header;
  // A tilt only turns the curve: the classification keeps the loader's table.
  const bool tilted = turned && std::fabs(rotationB) >= 1e-8;
  std::optional<TCurveHeader> mirrored = tilted ? HalfTurnedCurve(stored, rotationA, rotationB) : std::nullopt;
  if (mirrored) curve.Header = std::move(*mirrored);

  double fileFlux = FileFlux(WriteFile(sources, curve, curveCode, name, filePath, bodyCoefficient, totals));
  const double storedFlux = StoredFlux(stored);
  if (tilted && !HoldsStoredFlux(fileFlux, storedFlux)) {
    if (std::optional<TCurveHeader> refined = RefinedTurnedCurve(stored, rotationA, rotationB)) {
      curve.Header = std::move(*refined);
      fileFlux = FileFlux(WriteFile(sources, curve, curveCode, name, filePath, bodyCoefficient, totals));
    }
  }
  RequireStoredFlux(fileFlux, storedFlux, tilted);
  return kLdtWritten;
}

}  // namespace

int WriteEulumdatFile(const TEulumdatSources& sources, const std::string& curveCode, const std::string& fileName,
                      const std::string& filePath, double coefficient, double bodyCoefficient, double rotationA,
                      double rotationB, TEulumdatTotals& totals) {
  int result = kLdtFileError;
  try {
    result = Write(sources, curveCode, fileName, filePath, coefficient, bodyCoefficient, rotationA, rotationB, totals);
  } catch (const TLdtFailure& failure) {
    result = failure.Code;
    totals.Failure = failure.Reason.empty() ? WriterFailureText(failure.Code) : failure.Reason;
  }
  if (result != kLdtWritten) {
    std::error_code ignored;
    std::filesystem::remove(filePath, ignored);
  }
  return result;
}

}  // namespace zo
