#pragma once
// The photometric header of one product with its lamps, as the configuration
// engine and the export take it. Texts hold at most the characters noted
// beside them.

#include <array>
#include <cstdint>
#include <string>

#include "photometry/data/LampRecord.h"
#include "platform/DateTime.h"

namespace zo {

inline constexpr int kMaxProductLamps = 20;

// Per lamp of the product: how many of it and its losses (product-lamp table).
struct TProductLampEntry {
  std::int32_t LampNumber = 0;  // "Numero lampade"
  double Losses = 0;            // "Perdite"
};

struct TProductPhotometryHeader {
  std::int32_t ProductId = 0;                // "Prodotto id"
  std::string ProductCode;                   // "Codice prodotto", 40
  std::string Text;                          // 80, emptied by the reader
  std::int32_t Maker = 0;                    // "Produttore"
  std::int32_t State = 0;                    // "Stato"
  std::int32_t Family = 0;                   // "Famiglia"
  std::string DataBank;                      // "Banca dati", 10
  std::string Version;                       // "Versione", 10
  std::string Format;                        // "Formato", 20
  std::string MeasuringProtocol;             // "Protocollo misurazione", 78
  std::string LuminaireName;                 // "Nome apparecchio", 78
  std::string LuminaireNumber;               // "Numero apparecchio", 78
  std::string FileName;                      // "Nome file", 8
  std::int32_t PhotoCode = 0;                // "Codice foto"
  std::int32_t Photometry = 0;               // "Fotometrica"
  TDateTime MeasuringDate;                   // "Data misura"
  std::string PersonInCharge;                // "Responsabile", 30
  std::int32_t LengthOrDiameter = 0;         // "Lunghezza_diametro"
  std::int32_t Width = 0;                    // "Larghezza"
  std::int32_t Height = 0;                   // "Altezza"
  std::int32_t EmittingLength = 0;           // "Lunghezza s_ emittente"
  std::int32_t EmittingWidth = 0;            // "Larghezza s_ emittente"
  std::array<std::int32_t, 4> EmittingHeight{};  // "Altezza emittente C0", C90, C180, C270
  double ScaleFactor = 0;                    // "Fattore di scala"
  double Inclination = 0;                    // "Inclinazione"
  std::int32_t LampCount = 0;                // "Lampade", at most kMaxProductLamps
  std::array<TLampRecord, kMaxProductLamps> Lamps;
  std::array<TProductLampEntry, kMaxProductLamps> LampEntries;
};

}  // namespace zo
