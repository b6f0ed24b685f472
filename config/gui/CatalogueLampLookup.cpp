#include "config/gui/CatalogueLampLookup.h"

#include <string>

#include "photometry/data/ReadLampRecord.h"

namespace zo {

std::function<std::optional<TLampFigures>(std::string_view)> CatalogueLampLookup(TDataLayer& layer) {
  return [&layer](std::string_view code) -> std::optional<TLampFigures> {
    TLampRecord lamp;
    if (!ReadLampRecord(layer, 0, std::string(code), true, lamp)) return std::nullopt;
    return TLampFigures{lamp.Flux, lamp.Power, lamp.ColourTemperature};
  };
}

}  // namespace zo
