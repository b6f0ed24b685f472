#pragma once
// What the catalogue views take from the catalogue tables beyond the
// engine's own checks: translated texts by number, value descriptions and
// the figures of a lamp. The start-up fills them from the data modules; a
// service left empty answers as a catalogue without that table would (the
// default text, an empty description, no lamp).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

struct TLampFigures {
  double Flux = 0.0;               // lm
  double Power = 0.0;              // W
  std::int32_t ColourTemperature = 0;  // K
};

struct TCatalogueServices {
  // The text of the number in the language 1..6, or the default when the
  // number has no text there.
  std::function<std::string(std::string_view defaultText, std::int32_t number, std::int32_t language)> TextOrDefault;
  // The description of value v of attribute a in the program language.
  std::function<std::string(int a, std::string_view v)> ValueDescription;
  // The lamp of that code in the catalogue lamp table.
  std::function<std::optional<TLampFigures>(std::string_view code)> Lamp;

  std::string Text(std::string_view defaultText, std::int32_t number, std::int32_t language) const {
    return TextOrDefault ? TextOrDefault(defaultText, number, language) : std::string(defaultText);
  }
};

}  // namespace zo
