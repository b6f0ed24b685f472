#pragma once
// The photometric data of the light sources of an instance: the curve of the
// photometry tuple in force, the product and lamp of the photometric database
// that the configuration corresponds to, the flux factor relative to 1000 lm
// and the curve's figures, kept as one lamp data entry of the project store
// per distinct combination of curve, lamp and factors.

#include <cstdint>
#include <string>

#include "config/ConfigEngine.h"
#include "config/ProductSearch.h"
#include "config/ProjectStore.h"
#include "config/ResolveFotomTuples.h"

namespace zo {

class TDataLayer;
class TDMFoto;

// What the computation reads and writes besides the instance.
struct TInstancePhotometry {
  TConfigEngine& Engine;
  TProjectStore& Store;
  TFotomActiveTable& Active;  // the run-wide table of photometries in force
  TDataLayer& Layer;
  TDMFoto& Foto;
  TPhotometricRecords& Records;
};

// The figures of a curve that a lamp data entry keeps.
struct TCurveFigures {
  double CatalogueFlux = 0.0;
  double DownwardPercent = 0.0;
  double EfficiencyPercent = 0.0;
  double EfficiencyPercent2 = 0.0;
  std::int32_t Sections = 0;
  bool FromExtensionTable = false;
  double Emittance = 0.0;
  std::int32_t FormFactor = 0;
};

// The photometric data of source k (1-based) of the instance: the tuple in
// force, the product and lamp searched in the network then the user database,
// the flux factor and the lamp data entry. instanceNo only names the instance
// in the log. False only when no lamp data entry could be made.
[[nodiscard]] bool InstCalcoloFotometricaIST(const TInstancePhotometry& context, int instanceNo,
                                             TInstanceRecord& instance, int k);

// The lamp data entry of source k (1-based) for the curve, lamp and factors:
// an equal entry is reused, else a new one is made and filled. Its index, also
// written to the source; -1 when no entry could be made or the curve's
// figures could not be read (the new entry then keeps only its key).
int InstCalcoloFoto(const TInstancePhotometry& context, bool useSnapshot, TInstanceRecord& instance, int k,
                    int preferredAttribute, const std::string& curveName, const std::string& lampCode,
                    double fluxFactor, double factor2, double factor3);

// The lamp of the instance's value snapshot: the first SORGENTE attribute
// (the preferred one first) whose snapshot names one of its values.
[[nodiscard]] bool FindInstanceLampCode(const TLdsTables& tables, const TInstanceRecord& instance,
                                        int preferredAttribute,
                                        int& attribute, std::string& lampCode);

// The curve's figures from the extension table, else from its cache file
// (built when missing). curveKind goes in as the interior/exterior kind to
// search (below 1: by the aggregate type) and comes out as the one used.
[[nodiscard]] bool ReadCurveExtension(const TInstancePhotometry& context, const std::string& curveCode,
                                      TCurveFigures& figures,
                                      std::int32_t& curveKind);

// The cache file of the curve in the workstation's temporary folder: an
// existing one (under the code, or with the "_I"/"_E" suffix of the kind),
// else one built from the user database's curves, then the network's. The
// code takes the suffix found.
[[nodiscard]] bool ResolveCurveCacheFile(const TInstancePhotometry& context, std::string& curveCode,
                                         std::string& folder,
                                         std::int32_t& curveKind);

// Whether the curve has a row in the extension table (left on that row).
[[nodiscard]] bool LocateInTable(TDMFoto& foto, const std::string& curveCode);

}  // namespace zo
