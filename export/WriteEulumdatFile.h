#pragma once
// One EULUMDAT (.LDT) file for one light source of the configured luminaire:
// the distribution of a photometric curve, the luminaire texts and dimensions
// of the matching catalogue product and the data of the lamp. Every numeric
// line uses "." as its decimal separator whatever the locale; lines end with
// CR LF; text is Windows-1252.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// A curve as the photometric loader returns it.
struct TLoadedCurve {
  TCurveHeader Header;
  std::unique_ptr<TIntensityTable> Table;
  std::string Failure;  // why the loader refused the curve, when it did
};

// Loads a curve by code with an intensity coefficient and the two rotation
// angles of the distribution; 1 when loaded, otherwise the loader's negative
// code.
using TEulumdatCurveLoader = std::function<int(const std::string& curveCode, double coefficient, double rotationA,
                                               double rotationB, TLoadedCurve& curve)>;

// A row of the product-lamp table of the matching product.
struct TProductLampRow {
  int LampId = 0;       // "Id" of the lamp
  int LampCount = 0;    // "Numero lampade"
  double Losses = 0;    // "Perdite", ballast losses in watts
};

// The product photometry row of the matching catalogue product; an absent
// field keeps the file's default.
struct TProductPhotometry {
  int ProductId = 0;                           // "Prodotto id"
  std::optional<double> OwnCoefficient;        // "Coefficiente fotometrica" when the product has one
  std::optional<std::string> Version;          // "Versione"
  std::optional<std::string> Format;           // "Formato"
  std::optional<std::string> MeasurementReport;  // "Protocollo misurazione"
  std::optional<std::string> LuminaireName;    // "Nome apparecchio"
  std::optional<std::string> LuminaireNumber;  // "Numero apparecchio"
  std::optional<std::string> MeasurementDate;  // "Data misura"
  std::optional<std::string> Responsible;      // "Responsabile"
  // Millimetres: "Lunghezza_diametro", "Larghezza", "Altezza", "Lunghezza s_ emittente",
  // "Larghezza s_ emittente", "Altezza emittente C0" .. "C270".
  double Length = 0, Width = 0, Height = 0;
  double LuminousLength = 0, LuminousWidth = 0;
  double LuminousHeightC0 = 0, LuminousHeightC90 = 0, LuminousHeightC180 = 0, LuminousHeightC270 = 0;
  std::optional<double> ConversionFactor;  // "Fattore di scala"
  std::optional<double> Tilt;              // "Inclinazione"
  std::vector<TProductLampRow> LampRows;   // the product's rows of the product-lamp table
};

// The lamp-table row of the lamp code.
struct TEulumdatLamp {
  int Id = 0;                    // "Id"
  std::string Type;              // "Dummy1", "LED" for LED lamps
  std::string Base;              // "Attacco"
  double Power = 0;              // "Potenza", watts per lamp
  double Flux = 0;               // "Flusso", lumens per lamp
  int ColourTemperature = 0;     // "Temperatura colore", kelvin
  std::string Chromaticity;      // "Cromaticita"
  int ColourRendering = 0;       // "IRC"
};

// What the writer reads besides its arguments.
struct TEulumdatSources {
  bool TablesOpen = true;                     // the product and lamp tables could be opened
  TEulumdatCurveLoader LoadCurve;
  std::optional<TProductPhotometry> Product;  // the matching catalogue product
  std::optional<TEulumdatLamp> Lamp;          // nullopt: the lamp code is not in the lamp table
  // The LED table's wavelengths ("Lunghezza Onda") of the lamp's rows;
  // nullopt when the LED table is not open.
  std::optional<std::vector<double>> LedWavelengths;
  double CompositionExtentX = 0;  // millimetres
  double CompositionExtentY = 0;
  bool QuarterTurned = false;
  bool RuleBased = false;  // the descriptor header's RULE_BASED flag
};

// The caller's out-arguments; valid as far as the writer got.
struct TEulumdatTotals {
  double Watts = 0;  // lamps x power x body coefficient + losses, at least 0
  double Flux = 0;   // lamps x lamp flux x body coefficient
  int LampCount = 1;
  std::string Failure;  // why no file was written; empty for a written file
};

// The maker's identification on the first line of every file.
inline constexpr const char* kEulumdatCompany = "Zo Lighting - Fittavilla - Italy";

// The share by which the flux of a written file may differ from the stored curve's.
inline constexpr double kLdtFluxTolerance = 0.005;

// Result codes; the loader's own code when no curve loads (the code of a
// curve that exists but does not load before that of a missing fallback
// code). The writer's own checks past the format's take codes the loader
// never gives, so a result names one cause.
enum EulumdatResult : int {
  kLdtWritten = 1,
  kLdtTablesClosed = -1,
  kLdtFileError = -2,
  kLdtBadType = -4,
  kLdtBadSymmetry = -5,
  kLdtBadPlaneCount = -6,
  kLdtBadPlaneSpacing = -7,
  kLdtBadDownwardFlux = -11,
  kLdtBadOutputRatio = -12,
  kLdtBadConversionFactor = -13,
  kLdtUnknownLamp = -16,
  kLdtBadLampCount = -17,
  kLdtBadLampFlux = -18,
  kLdtBadColourTemperature = -19,
  kLdtBadColourRendering = -20,
  kLdtBadGammaStep = -31,
  kLdtUnreadable = -32,
  kLdtCloseAngles = -33,
  kLdtFluxDiffers = -34,
  kLdtNoLight = -35,        // the curve, or the file written from it, carries no flux
  kLdtBadDimension = -36,   // a dimension the file's integer line cannot hold
};

// Writes the file at `filePath`; `fileName` is the name written into it.
// Returns 1 when the whole file was written, the EULUMDAT reader the
// luminaire-data component uses reads it back and the flux read back is above
// 0 and within kLdtFluxTolerance of the curve's integrated at its stored
// angles (for a turned curve, the curve loaded again unturned). A curve
// turned over by 180° is written as the exact mirror of its stored angles; a
// turned curve whose file misses the flux is turned again onto angles that
// follow its light; on any other result nothing
// is left at `filePath` (also an older file of that name is removed) and
// `totals.Failure` says why.
[[nodiscard]] int WriteEulumdatFile(const TEulumdatSources& sources, const std::string& curveCode, const std::string& fileName,
                      const std::string& filePath, double coefficient, double bodyCoefficient, double rotationA,
                      double rotationB, TEulumdatTotals& totals);

}  // namespace zo
