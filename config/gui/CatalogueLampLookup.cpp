/*
 * Wraps ReadLampRecord in a function object that reads through the captured layer on each call and
 * passes on just three figures of the record.
 */
#include "config/gui/CatalogueLampLookup.h"

#include <string>

#include "photometry/data/ReadLampRecord.h"

namespace zo {

std::function<std::optional<TCatalogueLampFigures>(std::string_view)> CatalogueLampLookup(TDataLayer& layer) {
  return [&layer](std::string_view code) -> std::optional<TCatalogueLampFigures> {
    TLampRecord lamp;
    if (!ReadLampRecord(layer, 0, std::string(code), true, lamp)) return std::nullopt;
    return TCatalogueLampFigures{lamp.Flux, lamp.Power, lamp.ColourTemperature};
  };
}

}  // namespace zo
