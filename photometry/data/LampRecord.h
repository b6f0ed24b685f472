#pragma once
// One lamp of the lamp table, as the configuration engine and the export
// take it. Texts hold at most the characters noted beside them.

#include <array>
#include <cstdint>
#include <string>

namespace zo {

struct TLampRecord {
  std::int32_t Id = 0;                   // "Id"
  std::string Code;                      // "Lampada", 10
  double Power = 0;                      // "Potenza"
  float Flux = 0;                        // "Flusso"
  std::int32_t Efficiency = 0;           // "Efficienza"
  std::int32_t ColourTemperature = 0;    // "Temperatura colore"
  std::int32_t ColourRendering = 0;      // "IRC"
  std::int32_t Life = 0;                 // "Durata"
  std::string Base;                      // "Attacco", 10
  std::int32_t Type = 0;                 // "Tipo"
  std::array<std::string, 4> SpareCodes;      // "Dummy1".."Dummy4", 10 each
  std::array<std::string, 3> AttributeTexts;  // "LAM_A001".."LAM_A003", 50 each
  std::string Description;               // in the program's language, 100
};

}  // namespace zo
