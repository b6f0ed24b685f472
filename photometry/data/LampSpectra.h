#pragma once
// The spectral data of LED light sources in the network database: the
// spectra of an association code or of a LED lamp, and one spectrum's
// description, ratings and relative intensities from 380 nm to 780 nm in
// 5 nm steps. Codes and ids are bound as values, never pasted into the SQL.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TDataLayer;

inline constexpr int kSpectrumValues = 81;  // 380 nm .. 780 nm every 5 nm

// Adds to `keys` (entries already there stay) the spectrum key texts
// "id-colour factor-power factor" of the spectra of the association code or,
// when that is blank or has none, of the LED lamp with that code (its LED id
// as association code "LR" and five digits). A factor of 0 reads as 100 for
// a single spectrum and empties the whole list for several. Nothing happens
// without the spectrum table or when a query fails.
void ListLampSpectra(TDataLayer& layer, std::string associationCode, std::string lampCode,
                     std::vector<std::string>& keys);

struct TSpectrumData {
  std::string Description;
  std::string RatedColourTemperature;  // "CCT rated"
  std::string RatedColourRendering;    // "CRI rated"
  std::int32_t ColourTemperature = 0;  // "CCT"
  double ColourFactor = 0;             // the key's second part / 100
  double PowerFactor = 0;              // the key's third part / 100
  // kSpectrumValues each once read; Null where the spectrum has no value.
  std::vector<TVariant> Wavelengths;   // integers, nm, ascending
  std::vector<TVariant> Intensities;   // stored value · (x / photopic flux) · colour factor
};

// Reads the spectrum a key text of ListLampSpectra names. The description is
// the chromaticity's text (table LED_ANAG) or the chromaticity itself, else
// the spectrum's description, else its name. A spectrum without a photopic
// flux keeps its stored intensities, unscaled, and says so in the log. A key
// whose parts are not integers, a missing spectrum or a failed query end the
// reading with the outputs as far as they were filled.
void ReadSpectrumData(TDataLayer& layer, const std::string& key, double x, TSpectrumData& spectrum);

}  // namespace zo
