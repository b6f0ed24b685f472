/*
 * Finds the descriptions of body, lamp and colour codes and of attribute values. The
 * single-language body and lamp functions ask the user tables first and the main tables second,
 * while the functions that fill six texts read the main tables only. GetAttribValueDescription and
 * GetAttribValueDescriptions pick the source by attribute kind and build on those functions. Each
 * lookup selects an index and moves the table's current row, from which the columns are then read,
 * so callers must not count on a table's position afterwards.
 */
#include "config/CatalogueDescriptions.h"

#include <exception>

#include "app/AppSettings.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/Texts.h"
#include "config/LdsLookups.h"
#include "config/TextColumn.h"
#include "platform/Cp1252.h"
#include "platform/Field.h"

namespace zo {
namespace {

// The description columns by language number 1..7 of the body table; the
// other tables have no American column and read English for number 6.
constexpr const char* kColumns[] = {"Descrizione italiano", "Descrizione inglese",  "Descrizione tedesco",
                                    "Descrizione francese", "Descrizione spagnolo", "Descrizione americano",
                                    "Descrizione russo"};

// Language numbers start at 1, so a language's column stands at its number minus 1 in kColumns.
constexpr int kEnglish = 2;
constexpr int kAmerican = 6;
constexpr int kRussian = 7;

// The column of a language, or null for a number outside 1..last.
const char* Column(std::int32_t language, std::int32_t last, bool american) {
  // The limit is how a caller says which languages its table has: with last 6, Russian gives null
  // and the caller returns no text.
  if (language < 1 || language > last) return nullptr;
  // For example, number 6 on the lamp table yields kColumns[1], the English column.
  if (language == kAmerican && !american) return kColumns[kEnglish - 1];
  return kColumns[language - 1];
}

// Positions the table on the code; false for an empty code, a table absent
// or closed, and a code not found.
bool Find(TR8Table* table, const char* key, std::string_view code) {
  if (code.empty() || !table || !table->Active()) return false;
  // The index has to be chosen before the search, because the code is looked up in the key of the
  // active index.
  Cmdb_SetIndex(*table, key);
  return Cmdb_FindKey(*table, {TVariant(std::string(code))});
}

std::string ColumnOf(const TR8Table& table, const char* column) { return table.FieldByName(column).AsString(); }

std::string UserDescription(TR8Table* table, const char* key, std::string_view code, std::int32_t language) {
  const char* column = Column(language, kAmerican, false);
  if (!column || !Find(table, key, code)) return {};
  std::string text = ColumnOf(*table, column);
  // If the wanted language is blank, the first filled column in the order Italian, English,
  // German, French, Spanish is taken. Number 6 only reads English again. A missing row never gets
  // here, so the row stays the same throughout the loop.
  for (std::int32_t other = 1; text.empty() && other <= kAmerican; ++other)
    text = ColumnOf(*table, Column(other, kAmerican, false));
  return text;
}

// The technical data of the current body row; a field that cannot be read
// counts as no data.
std::string TechnicalData(const TR8Table& bodies) {
  try {
    return RemoveLineBreaks(ColumnOf(bodies, "DatiTecnici"));
  } catch (const std::exception&) {
    return {};
  }
}

// Joins the technical data to the description unless that already names a figure. "Spot" with data
// "10W" becomes "Spot - 10W", while "Spot 10W 3000K" contains "W " and stays as it is. One match
// is enough, and the comparison is case-sensitive.
std::string WithData(const std::string& description, const std::string& data) {
  if (data.empty()) return description;
  for (const char* named : {"W ", "lm ", " CRI"})
    if (description.find(named) != std::string::npos) return description;
  return description + " - " + data;
}

// Slots 0 to 4 hold Italian, English, German, French and Spanish, and slot 5 holds Russian; the
// American column is passed over. When the code is not found, the texts are left untouched.
bool SixColumns(TR8Table* table, const char* key, std::string_view code, TSixTexts& texts) {
  if (!Find(table, key, code)) return false;
  for (std::size_t i = 0; i < 5; ++i) texts[i] = ColumnOf(*table, kColumns[i]);
  texts[5] = ColumnOf(*table, kColumns[kRussian - 1]);
  return true;
}

// Strips spaces only; tabs and line breaks count as text.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool IsDescribedAttrib(const TLdsTables& tables, int a) { return a >= 1 && a < tables.Counts.NextAttrib; }

// The display text of the value when the attribute lists it with one.
std::optional<std::string> DisplayTextOf(const TLdsTables& tables, int a, std::string_view value) {
  // A result below 1 means the value is not listed, and the test stops such a number from being
  // used as an index. A listed value with an empty display text also gives nothing, so callers
  // fall back to the catalogue.
  const std::int32_t j = FindAttribValue(tables, a, value);
  std::string display;
  if (j >= 1 && GetValueDisplayText(tables, a, j, display) && !display.empty()) return display;
  return std::nullopt;
}

constexpr std::int32_t kDescribedTexts = 8;  // Flags bit 3: a TESTO value is a body code

}  // namespace

// The setting counts languages from 0, the columns from 1.
std::int32_t GetLanguageNumber() { return AppSettings().Lingua + 1; }

std::string RemoveLineBreaks(std::string_view text) {
  std::string result(text);
  // Each character is replaced in place, so a carriage return and line feed pair becomes two
  // spaces and the length does not change.
  for (char& c : result)
    if (c == '\r' || c == '\n') c = ' ';
  return result;
}

std::string GetUserBodyDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  return RemoveLineBreaks(UserDescription(tables.UserBodies, "Corpo", code, language));
}

std::string GetUserLampDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  // Unlike the body text, a lamp text keeps its line breaks.
  return UserDescription(tables.UserLamps, "Lampada", code, language);
}

std::optional<TBodyDescription> GetBodyDescriptionAndData(const TCatalogueTables& tables, std::string_view code,
                                                          std::int32_t language) {
  // The body table has all seven columns, so American is read from its own column here.
  const char* column = Column(language, kRussian, true);
  if (!column || !Find(tables.Bodies, "Corpo", code)) return std::nullopt;
  const std::string description = RemoveLineBreaks(ColumnOf(*tables.Bodies, column));
  std::string data = TechnicalData(*tables.Bodies);
  // Braced initializers are evaluated from left to right, so WithData has used the data before it
  // is moved into the second member.
  return TBodyDescription{WithData(description, data), std::move(data)};
}

std::string GetBodyDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  if (code.empty()) return {};
  std::string own = GetUserBodyDescription(tables, code, language);
  // A user description is returned as written, without technical data. In Russian there is never
  // one, because the user tables stop at number 6, and the main table answers.
  if (!own.empty()) return own;
  const std::optional<TBodyDescription> body = GetBodyDescriptionAndData(tables, code, language);
  return body ? body->Description : std::string();
}

std::string GetBodyDescriptionPlain(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  if (code.empty()) return {};
  std::string own = GetUserBodyDescription(tables, code, language);
  if (!own.empty()) return own;
  // Same order of sources as GetBodyDescription, but the main table's text is read directly so
  // that no technical data is appended.
  const char* column = Column(language, kRussian, true);
  if (!column || !Find(tables.Bodies, "Corpo", code)) return {};
  return RemoveLineBreaks(ColumnOf(*tables.Bodies, column));
}

std::string GetLampDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  if (code.empty()) return {};
  std::string own = GetUserLampDescription(tables, code, language);
  if (!own.empty()) return own;
  // Neither lamp table is read for Russian, so number 7 always gives an empty text.
  const char* column = Column(language, kAmerican, false);
  if (!column || !Find(tables.Lamps, "Lampada", code)) return {};
  return ColumnOf(*tables.Lamps, column);
}

std::string GetColourDescription(const TCatalogueTables& tables, std::string_view code, std::int32_t language) {
  const char* column = Column(language, kRussian, false);
  // The length is counted in characters, not bytes, so an accented letter does not change which
  // codes get the substring key. GetColourDescriptions must build its key the same way, or the two
  // would find different rows.
  const std::string key = Utf8Length(code) == 3 ? Utf8Substr(code, 1) : std::string(code);
  if (!column || !Find(tables.Colours, "Colore", key)) return {};
  return ColumnOf(*tables.Colours, column);
}

bool GetColourDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts) {
  const std::string key = Utf8Length(code) == 3 ? Utf8Substr(code, 1) : std::string(code);
  return SixColumns(tables.Colours, "Colore", key, texts);
}

bool GetLampDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts) {
  if (!SixColumns(tables.Lamps, "Lampada", code, texts)) return false;
  // Blank languages borrow the Italian text, or the English one if Italian is blank too. With
  // "LED" in Italian and nothing in German, German becomes "LED". If both are blank the texts stay
  // as read, and the result is still true because the row exists.
  std::string fallback = Trimmed(texts[0]);
  if (fallback.empty()) fallback = Trimmed(texts[1]);
  if (fallback.empty()) return true;
  for (std::string& text : texts)
    if (Trimmed(text).empty()) text = fallback;
  return true;
}

bool GetBodyDescriptions(const TCatalogueTables& tables, std::string_view code, TSixTexts& texts,
                         std::string& data) {
  static constexpr std::int32_t kLanguages[] = {1, 2, 3, 4, 5, kRussian};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The row is looked up again for each language. The data does not depend on the language, so
    // each pass stores the same text.
    const std::optional<TBodyDescription> body = GetBodyDescriptionAndData(tables, code, kLanguages[i]);
    if (!body) return false;
    texts[i] = body->Description;
    data = body->Data;
  }
  return true;
}

std::string GetAttribValueDescription(const TConfigEngine& engine, int a, std::string_view value) {
  const TLdsTables& t = engine.Tables();
  // "NONE" gives an empty description here, while GetAttribValueDescriptions keeps the word itself
  // in its texts.
  if (!IsDescribedAttrib(t, a) || value == "NONE") return {};
  const TLdsAttrib& attrib = t.Attrib(a);
  const TCatalogueTables& tables = engine.Catalogue;
  const std::int32_t language = GetLanguageNumber();
  switch (attrib.Kind) {
    case kAttribListino:
      return GetBodyDescription(tables, value, language);
    case kAttribSorgente:
      return GetLampDescription(tables, value, language);
    case kAttribColore:
      return GetColourDescription(tables, value, language);
    case kAttribStruttura: {
      // The descriptor's own display text takes precedence; the catalogue is asked only when there
      // is none.
      const std::optional<std::string> display = DisplayTextOf(t, a, value);
      return display ? *display : GetBodyDescription(tables, value, language);
    }
    case kAttribMisura:
      return std::string(value);
    case kAttribTesto: {
      // Without the flag the value is free text and describes itself; with it, a code unknown to
      // the catalogue still falls back to the value.
      if (!(attrib.Flags & kDescribedTexts)) return std::string(value);
      std::string description = GetBodyDescription(tables, value, language);
      return description.empty() ? std::string(value) : description;
    }
    default:
      return {};
  }
}

TAttribValueDescriptions GetAttribValueDescriptions(const TConfigEngine& engine, int a, std::string_view value) {
  TAttribValueDescriptions result;
  const TLdsTables& t = engine.Tables();
  if (!IsDescribedAttrib(t, a)) return result;
  const TLdsAttrib& attrib = t.Attrib(a);
  const TCatalogueTables& tables = engine.Catalogue;
  // The value is the starting text for all six languages, so kinds without a lookup, and "NONE" or
  // "N_A", need no further work below.
  result.Texts.fill(std::string(value));
  const bool none = value == "NONE" || value == "N_A";
  bool described = true;
  switch (attrib.Kind) {
    case kAttribListino:
      // The short circuit matters: for "NONE" and "N_A" no table is searched, and the value counts
      // as described.
      described = none || GetBodyDescriptions(tables, value, result.Texts, result.Data);
      break;
    case kAttribSorgente:
      described = none || GetLampDescriptions(tables, value, result.Texts);
      break;
    case kAttribColore:
      described = none || GetColourDescriptions(tables, value, result.Texts);
      break;
    case kAttribStruttura:
      if (none) break;
      if (const std::optional<std::string> display = DisplayTextOf(t, a, value))
        result.Texts.fill(*display);
      else
        described = GetBodyDescriptions(tables, value, result.Texts, result.Data);
      break;
    case kAttribTesto:
      // "NONE" and "N_A" get no exemption here: a flagged text value is always looked up.
      if (attrib.Flags & kDescribedTexts) described = GetBodyDescriptions(tables, value, result.Texts, result.Data);
      break;
    case kAttribGroupStart:
    case kAttribGroupEnd:
      described = false;
      break;
    default:
      break;
  }
  // Groups and values missing from the catalogue show the attribute's caption instead. There are
  // only five captions, so the sixth text, Russian elsewhere, takes the English one.
  if (!described) {
    const std::array<std::string, 5> captions = GetAttribCaptions(engine, a);
    std::copy(captions.begin(), captions.end(), result.Texts.begin());
    result.Texts[5] = captions[kEnglish - 1];
    return result;  // the captions are cleaned already
  }
  // Only the six texts are stripped; Data is returned as it was read.
  for (std::string& text : result.Texts) StripHtmlMarkup(true, text);
  return result;
}

std::string GetAttribCaption(const TLdsAttrib& attrib, std::int32_t language) {
  std::string caption;
  GetTextByIdOrDefault(attrib.Description, attrib.TDescription, language, caption);
  return caption;
}

std::array<std::string, 5> GetAttribCaptions(const TConfigEngine& engine, int a) {
  std::array<std::string, 5> captions;
  const TLdsTables& t = engine.Tables();
  // An attribute not in use gives five empty captions.
  if (!IsDescribedAttrib(t, a)) return captions;
  const TLdsAttrib& attrib = t.Attrib(a);
  for (std::int32_t language = 1; language <= 5; ++language) {
    // Language 1 goes to slot 0, matching the first five slots of TSixTexts, which is why
    // GetAttribValueDescriptions can copy the captions straight across.
    std::string& caption = captions[static_cast<std::size_t>(language - 1)];
    caption = GetAttribCaption(attrib, language);
    StripHtmlMarkup(true, caption);
  }
  return captions;
}

}  // namespace zo
