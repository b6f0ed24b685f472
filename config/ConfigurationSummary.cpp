/*
 * Turns a configuration snapshot into readable lines. WriteConfigurationSummary opens the list
 * with StartCodeListLines, collects the numbers of the attributes worth a line, writes them in
 * attribute order with a layout chosen by kind, and lets WritePartList add the parts. Lamps and
 * parts are described from the engine's catalogue, then from the text files of the descriptor
 * folder when the catalogue gives nothing. The two Show functions wrap this: one drops the piece
 * counts, the other changes the program language in the shared settings around the call.
 */
#include "config/ConfigurationSummary.h"

#include <optional>

#include "app/AppSettings.h"
#include "app/TokenCutters.h"
#include "app/modules/Texts.h"
#include "config/ArticleCode.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueTextFiles.h"
#include "config/LdsLoad.h"
#include "config/PartList.h"
#include "config/TextColumn.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr std::int32_t kSummarySourceWord = 2000;
constexpr std::int32_t kColourTemperatureText = 7865;
constexpr std::int32_t kHighContrastTexts = 204091;  // sides 1..4 follow on
// Either bit is enough to leave an attribute out, since the test looks for an overlap and not for
// both bits.
constexpr std::int32_t kHidden = 2 | 512;

// These kinds must match the switch of WriteConfigurationSummary: kAttribListino has no case there
// and takes the default, so a kind added here without its own case would be written as a priced
// part.
bool IsCandidateKind(std::uint8_t kind) {
  switch (kind) {
    case kAttribGroupStart:
    case kAttribSorgente:
    case kAttribStruttura:
    case kAttribMisura:
    case kAttribTesto:
    case kAttribListino:
      return true;
    default:
      return false;
  }
}

// The side 1..4 of an attribute named "BINARIO_1".."BINARIO_4"; 0 otherwise.
int HighContrastSide(const std::string& name) {
  // The length test comes first because it makes name[8] valid. "BINARIO_3" gives 3; "BINARIO_12"
  // has ten characters and gives 0.
  if (name.size() != 9 || !name.starts_with("BINARIO_") || name[8] < '1' || name[8] > '4') return 0;
  return name[8] - '0';
}

// The label of a structure or group attribute: the special ones of the LED
// compositions, else the attribute's caption.
std::string StructureLabel(const TLdsAttrib& attrib, bool ledLamps, bool va30Led, std::int32_t language) {
  std::string label;
  if (attrib.Name == "TSORGE" && ledLamps) {
    GetTextByIdOrDefault("Temperatura colore (K)", kColourTemperatureText, language, label);
  } else if (const int side = HighContrastSide(attrib.Name); side > 0 && va30Led) {
    // The four side texts have consecutive numbers: side 3 reads 204091 + 3 - 1 = 204093. Without
    // a VA30 LED composition the same attribute falls through to its ordinary caption.
    GetTextByIdOrDefault("N. tratti High Contrast lato " + std::to_string(side), kHighContrastTexts + side - 1,
                         language, label);
  } else {
    label = GetAttribCaption(attrib, language);
  }
  return label;
}

// The lines of the part list with holders, a heading above each branch.
void WritePartList(TConfigEngine& engine, const std::string& descriptorFolder, std::int32_t language,
                   std::vector<std::string>& lines) {
  TPartList parts;
  BuildPartList(engine, parts, true);
  std::int32_t branch = -1;
  for (const Lds_partlist_item& part : parts) {
    // A heading is written when a positive branch number differs from the last one written. Parts
    // without a branch neither get a heading nor reset the number, so branches 1, 0, 1 in a row
    // share one heading.
    if (part.Holder2 > 0 && part.Holder2 != branch) {
      branch = part.Holder2;
      lines.push_back("Ramo" + std::to_string(branch) + "  ----------------");
    }
    std::string line = part.Color.empty() ? part.Code : part.Code + "." + part.Color;
    if (!part.Code.empty()) {
      std::string description = GetBodyDescription(engine.Catalogue, part.Code, language);
      if (description.empty())
        description = FindBodyDescription(descriptorFolder, part.Code, LdsLanguageIndex(language - 1));
      if (!description.empty()) line += " - " + description;
      if (part.Qty > 0) line += " (n\xC2\xB0 " + FormatFixed(part.Qty, 0) + ") ";
      // The length is counted in UTF-8 characters, not bytes. Colours of another length stay as
      // the bare code after the dot.
      if (Utf8Length(part.Color) == 3) {
        const std::string colour = GetColourDescription(engine.Catalogue, Utf8Substr(part.Color, 1), language);
        if (!colour.empty()) line += " - " + colour;
      }
    }
    lines.push_back(line);
  }
}

}  // namespace

void WriteConfigurationSummary(TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                               TPieceCounts& counts, std::vector<std::string>& lines) {
  const std::int32_t language = GetLanguageNumber();
  StartCodeListLines(engine, set, language, counts, lines);
  TLdsTables& tables = engine.Tables();

  // Attribute numbers start at 1, which leaves 0 free for "not found" in FindAttrib. A measure is
  // kept even when ValueText has no text for it, because its value is read from the attribute
  // itself later on.
  std::vector<int> candidates;
  for (int n = 1; n < tables.Counts.NextAttrib; ++n) {
    if (!IsAttribAvailableFor(engine, set, n) || !HasCountableValue(tables, set, n)) continue;
    const std::uint8_t kind = tables.Attrib(n).Kind;
    if ((kind == kAttribMisura || ValueText(tables, set, n)) && IsCandidateKind(kind)) candidates.push_back(n);
  }

  const bool ruleBased = tables.Header.RuleBased != 0;
  bool ledLamps = false;
  bool va30Led = false;
  if (ruleBased) {
    const int line = FindAttrib(tables, "LINEA");
    const int lampType = FindAttrib(tables, "TIPOLAMP");
    // A rule-based descriptor with neither attribute ends here: the caller gets the opening lines,
    // without values or part list.
    if (line == 0 && lampType == 0) return;
    ledLamps = lampType != 0 && tables.Attrib(lampType).CurrentValue == "LED";
    va30Led = line != 0 && ledLamps && tables.Attrib(line).CurrentValue == "VA30";
  }

  // The summary counts languages from 1, the text files' index is made from a number counted from
  // 0.
  const std::uint8_t fileLanguage = LdsLanguageIndex(language - 1);
  for (const int n : candidates) {
    const TLdsAttrib& attrib = tables.Attrib(n);
    if (attrib.Flags & kHidden) continue;
    const bool typed = attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto;
    // Measures and texts are typed in, so their value is the attribute's live CurrentValue, which
    // belongs to this set because the set is made the live configuration. The other kinds look
    // their text up through the set and are skipped when there is none.
    const std::optional<std::string> text = typed ? attrib.CurrentValue : ValueText(tables, set, n);
    if (!text) continue;
    const std::string v(TrimText(*text));
    switch (attrib.Kind) {
      case kAttribSorgente: {
        std::string line = v + " - " + TextById(kSummarySourceWord);
        std::string description = GetLampDescription(engine.Catalogue, v, language);
        if (description.empty()) description = FindLampDescription(descriptorFolder, v, fileLanguage);
        if (!description.empty()) line += " " + description;
        lines.push_back(line);
        break;
      }
      case kAttribStruttura:
      case kAttribGroupStart: {
        const std::string label = StructureLabel(attrib, ledLamps, va30Led, language);
        std::string description = GetBodyDescription(engine.Catalogue, v, language);
        // Without a catalogue description the code itself is shown; the text files are not asked
        // here, unlike for lamps and parts.
        if (description.empty()) description = v;
        lines.push_back(v.empty() ? label : label + ": " + description);
        break;
      }
      case kAttribMisura:
      case kAttribTesto: {
        const std::string label = GetAttribCaption(attrib, language);
        lines.push_back(label.empty() ? v : label + ": " + v);
        break;
      }
      default:
        lines.push_back(PricedPartLine(engine, descriptorFolder, set, n, v, language, counts));
    }
  }
  WritePartList(engine, descriptorFolder, language, lines);
}

void ShowAggregateSummary(TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                          std::vector<std::string>& lines) {
  TPieceCounts counts{};
  WriteConfigurationSummary(engine, descriptorFolder, set, counts, lines);
}

void ShowAggregateSummaryInLanguage(TConfigEngine& engine, const std::string& descriptorFolder, std::int32_t language,
                                    const TValueIndexSet& set, std::vector<std::string>& lines) {
  // The summary of another language must not switch the user's program
  // language, even when it fails half-way.
  struct TRestoreLanguage {
    // The initializer reads the language before the assignment below changes it, so this object
    // must stay declared ahead of that assignment.
    std::int32_t saved = AppSettings().Lingua;
    ~TRestoreLanguage() { AppSettings().Lingua = saved; }
  } restore;
  // The setting counts from 0: language 3 is stored as 2.
  AppSettings().Lingua = language - 1;
  ShowAggregateSummary(engine, descriptorFolder, set, lines);
}

}  // namespace zo
