#pragma once
// Descriptions of attribute values in the user's language: of bodies, lamps
// and colours by code, from the user's own tables first and the catalogue
// tables second, in one language or in six, and per attribute by its kind.
//
// Language numbers are 1-based: 1 Italian, 2 English, 3 German, 4 French,
// 5 Spanish, 6 American (the English column outside the body table),
// 7 Russian (body and colour tables). A table that is absent or closed, an
// empty code and a code not found give an empty text, or false.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/CatalogueTables.h"
#include "config/ConfigEngine.h"

namespace zo {

// Italian, English, German, French, Spanish, Russian.
using TSixTexts = std::array<std::string, 6>;

// The program language index + 1.
std::int32_t GetLanguageNumber();

// Every CR and every LF as a blank; the length stays.
std::string RemoveLineBreaks(std::string_view text);

// The user tables, languages 1..6: the language's column, else the first
// filled one of languages 1..6. Body texts come on one line.
std::string GetUserBodyDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language);
std::string GetUserLampDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language);

// The user's body description, else the catalogue's with its technical data
// appended after " - " (unless the description already names watts, lumens
// or CRI, or there are no data).
std::string GetBodyDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language);
// The same without the technical data.
std::string GetBodyDescriptionPlain(const TCatalogueTables& tables, std::string_view code, std::int32_t language);

struct TBodyDescription {
  std::string Description;  // with the data appended as GetBodyDescription does
  std::string Data;         // the technical data alone
};
// The catalogue body table only; nullopt when the body is not found.
std::optional<TBodyDescription> GetBodyDescriptionAndData(const TCatalogueTables& tables, std::string_view code,
                                                          std::int32_t language);

std::string GetLampDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language);
// A code of three characters is looked up without its first one.
std::string GetColourDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language);

// Six languages at once; false when the row is not found.
[[nodiscard]] bool GetColourDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts);
// Empty texts take the Italian one, else the English one.
[[nodiscard]] bool GetLampDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts);
[[nodiscard]] bool GetBodyDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts,
                                       std::string& data);

// The description of a value of attribute a in the program language, by the
// attribute's kind; empty for "NONE" and for an attribute not in use.
std::string GetAttribValueDescription(const TConfigEngine& engine, int a, std::string_view value);

struct TAttribValueDescriptions {
  TSixTexts Texts;
  std::string Data;  // the technical data of a body
};
// Six languages, markup cleaned for XML; where the value has no description
// the attribute's captions stand in (English again for Russian).
TAttribValueDescriptions GetAttribValueDescriptions(const TConfigEngine& engine, int a, std::string_view value);

// The attribute's caption in language 1..6: its text by number, else its
// Description.
std::string GetAttribCaption(const TLdsAttrib& attrib, std::int32_t language);

// The attribute's caption in languages 1..5, markup cleaned for XML.
std::array<std::string, 5> GetAttribCaptions(const TConfigEngine& engine, int a);

}  // namespace zo
