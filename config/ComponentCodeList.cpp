/*
 * Turns a configuration snapshot into display text, one string per line. StartCodeListLines
 * empties the output, fills the piece counts, writes the two heading lines and applies the set to
 * the engine. WriteComponentCodeList calls it first, then gathers the attributes worth listing,
 * orders them by weight and writes a line for each. The counts array links the two halves:
 * CountBodyPieces fills it from the set and PricedPartLine reads it, so counting must come before
 * any priced line.
 */
#include "config/ComponentCodeList.h"

#include <algorithm>
#include <optional>

#include "app/TokenCutters.h"
#include "app/modules/Texts.h"
#include "config/ArticleCode.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueTextFiles.h"
#include "config/LdsInserts.h"
#include "config/LdsLoad.h"
#include "config/MatchCodeList.h"
#include "config/TextColumn.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::uint8_t kSingleElement = 1;
constexpr std::uint8_t kAutoInsert = 2;
constexpr std::uint8_t kListinoKindNone = 0;

constexpr std::int32_t kTitleText = 2011;
constexpr std::int32_t kSourceWordText = 2000;

std::int32_t& Entry(TPieceCounts& counts, int n) { return counts[static_cast<std::size_t>(n - 1)]; }

// The two-character colour of a three-character colour code; none otherwise.
std::optional<std::string> ColourSuffix(const std::string& colour) {
  // Length is counted in characters, not bytes, so an accented letter counts as one: "ABC" gives
  // "BC", while "AB" and "ABCD" give none.
  if (Utf8Length(colour) != 3) return std::nullopt;
  return Utf8Substr(colour, 1);
}

}  // namespace

// Evaluates the conditions in order and stops at the first that settles the answer: a failure when
// CondLogic is nonzero (all must hold), a success when it is zero (one is enough). An insert
// without conditions is active.
bool IsInsertActiveFor(const TLdsTables& tables, const TValueIndexSet& set, int k) {
  if (k <= 0 || k >= tables.Counts.NextInsert) return false;
  const TLdsInsert& insert = tables.Insert(k);
  const int count = std::min(insert.CondCount, kLdsMaxInsertCondCount);
  if (count <= 0) return true;
  const bool all = insert.CondLogic != 0;
  for (int c = 1; c <= count; ++c) {
    std::int32_t attrib = 0;
    std::string values;
    GetInsertCondition(tables, k, c, attrib, values);
    // An attribute that has no text in this set makes its condition fail, whatever values are
    // asked for.
    const std::optional<std::string> text = ValueText(tables, set, attrib);
    const bool holds = text && MatchCodeList(*text, values);
    if (holds && !all) return true;
    if (!holds && all) return false;
  }
  // Reaching this point means no condition settled it: none failed when all were required, or none
  // held when one was enough.
  return all;
}

// Works in two passes: the first gives each attribute its fixed entry and zeroes the AUTOINSERT
// ones, the second adds one to those for each active insert that shares their colour attribute.
// With attributes 2 and 7 both AUTOINSERT on colour 5 and three active LISTINO inserts on colour
// 5, entry 7 becomes 3 and entry 2 stays 0.
void CountBodyPieces(const TLdsTables& tables, const TValueIndexSet& set, TPieceCounts& counts) {
  const int attribCount = tables.Counts.NextAttrib;
  bool autoInserts = false;
  // Runs over the whole array, not just the attributes in use, so that entries left from a larger
  // descriptor are overwritten with -1.
  for (int n = 1; n <= kLdsMaxAttribs; ++n) {
    if (n >= attribCount) {
      Entry(counts, n) = -1;
      continue;
    }
    const TLdsAttrib& attrib = tables.Attrib(n);
    if (attrib.Kind != kAttribListino) {
      Entry(counts, n) = 0;
    } else if (attrib.ListinoKind == kSingleElement) {
      Entry(counts, n) = 1;
    } else if (attrib.ListinoKind == kAutoInsert) {
      Entry(counts, n) = 0;
      autoInserts = true;
    } else if (attrib.ListinoKind == kListinoKindNone) {
      Entry(counts, n) = -2;
    }
  }
  if (!autoInserts) return;

  // The AUTOINSERT attribute of each colour attribute; the last one wins.
  std::vector<int> holderOf(static_cast<std::size_t>(std::max(attribCount, 1)), -1);
  for (int j = 1; j < attribCount; ++j) {
    const TLdsAttrib& attrib = tables.Attrib(j);
    const int colour = attrib.ColorAttrib;
    if (attrib.Kind == kAttribListino && attrib.ListinoKind == kAutoInsert && Entry(counts, j) == 0 && colour > 0 &&
        colour < attribCount)
      holderOf[static_cast<std::size_t>(colour)] = j;
  }
  for (int k = 1; k < tables.Counts.NextInsert; ++k) {
    const TLdsInsert& insert = tables.Insert(k);
    const int colour = insert.ColorAttrib;
    // The range test also protects the index into holderOf, which has attribCount elements.
    if (!insert.Listino || colour <= 0 || colour >= attribCount) continue;
    const int holder = holderOf[static_cast<std::size_t>(colour)];
    // The holder is -1 when no AUTOINSERT attribute names this colour; such an insert is counted
    // nowhere, and its conditions are not evaluated.
    if (holder > 0 && IsInsertActiveFor(tables, set, k)) ++Entry(counts, holder);
  }
}

// Builds the line from left to right, leaving out any part that comes back empty. The description
// is the first non-empty one of the catalogue's, the text file's and the attribute's own caption.
std::string PricedPartLine(const TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                           int n, const std::string& v, std::int32_t language, const TPieceCounts& counts) {
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(n);
  const std::string colour =
      attrib.ColorAttrib > 0 ? ValueText(tables, set, attrib.ColorAttrib).value_or(std::string()) : std::string();
  const std::optional<std::string> suffix = ColourSuffix(colour);

  // Code "1234" with colour "ABC" reads "1234.BC"; with a colour of any other length it stays
  // "1234".
  std::string line = suffix ? v + "." + *suffix : v;
  std::string description = GetBodyDescription(engine.Catalogue, v, language);
  if (description.empty()) description = FindBodyDescription(descriptorFolder, v, LdsLanguageIndex(language - 1));
  if (description.empty()) description = GetAttribCaption(attrib, language);
  if (!description.empty()) line += " - " + description;
  const std::int32_t pieces = counts[static_cast<std::size_t>(n - 1)];
  // The markers 0, -1 and -2 fail this test as a single piece does, so they never reach the text.
  if (pieces > 1) {
    const std::string count = std::to_string(pieces);
    // The number is padded to two places, so 3 has one more space before it than 12. The two
    // escaped bytes are the degree sign in UTF-8.
    line += " (n\xC2\xB0 " + std::string(count.size() < 2 ? 2 - count.size() : 0, ' ') + count + ") ";
  }
  if (suffix) {
    const std::string colourDescription = GetColourDescription(engine.Catalogue, *suffix, language);
    if (!colourDescription.empty()) line += " - " + colourDescription;
  }
  return line;
}

void StartCodeListLines(TConfigEngine& engine, const TValueIndexSet& set, std::int32_t language, TPieceCounts& counts,
                        std::vector<std::string>& lines) {
  lines.clear();
  const TLdsTables& tables = engine.Tables();
  // The counts are taken from the set passed in, so they do not depend on which configuration is
  // live at this moment.
  CountBodyPieces(tables, set, counts);
  lines.push_back(TextByIdInLanguage(language, kTitleText));
  std::string aggregate;
  GetTextByIdOrDefault(tables.Header.Description, tables.Header.TDescription, language, aggregate);
  lines.push_back(aggregate + ".");
  ApplyValueIndexes(engine, set);
}

void WriteComponentCodeList(TConfigEngine& engine, const std::string& descriptorFolder, std::int32_t language,
                            const TValueIndexSet& set, TPieceCounts& counts, std::vector<std::string>& lines) {
  StartCodeListLines(engine, set, language, counts, lines);
  TLdsTables& tables = engine.Tables();

  std::vector<int> candidates;
  for (int n = 1; n < tables.Counts.NextAttrib; ++n) {
    // An attribute needs all three: available under this set, a countable value, and a text to
    // show.
    if (!IsAttribAvailableFor(engine, set, n) || !HasCountableValue(tables, set, n) || !ValueText(tables, set, n))
      continue;
    const std::uint8_t kind = tables.Attrib(n).Kind;
    if (kind == kAttribSorgente || kind == kAttribStruttura || kind == kAttribListino) candidates.push_back(n);
  }
  // Candidates were collected by attribute number; this sort decides the order of the printed
  // lines.
  SortAttribsByWeight(tables, candidates);

  // Text-file descriptions in the list's language, like those of the tables.
  const std::uint8_t fileLanguage = LdsLanguageIndex(language - 1);
  for (const int n : candidates) {
    const std::optional<std::string> text = ValueText(tables, set, n);
    if (!text) continue;
    const std::string v(TrimText(*text));
    const TLdsAttrib& attrib = tables.Attrib(n);
    if (attrib.Kind == kAttribSorgente) {
      // The source word is written even when neither the catalogue nor the text file gives a
      // description.
      std::string line = v + " - " + TextByIdInLanguage(language, kSourceWordText);
      std::string description = GetLampDescription(engine.Catalogue, v, language);
      if (description.empty()) description = FindLampDescription(descriptorFolder, v, fileLanguage);
      if (!description.empty()) line += " " + description;
      lines.push_back(line);
    } else if (attrib.Kind == kAttribStruttura) {
      // Structure values fall back from the catalogue straight to the caption, without the text
      // files.
      std::string description = GetBodyDescription(engine.Catalogue, v, language);
      if (description.empty()) description = GetAttribCaption(attrib, language);
      lines.push_back(description.empty() ? v : v + " - " + description);
    } else {
      lines.push_back(PricedPartLine(engine, descriptorFolder, set, n, v, language, counts));
    }
  }
}

}  // namespace zo
