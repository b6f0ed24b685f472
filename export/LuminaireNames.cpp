/*
 * Settles the full name and the base name of the exported luminaire. GatherLuminaireNames takes
 * the chosen file's stem for a rule-based descriptor and otherwise lets BuildLuminaireNames join
 * the configuration's values. Empty names then take the main form's product code, and only after
 * that is the chosen stem compared and allowed to win, since that last step overwrites the very
 * product code the fallback reads.
 */
#include "export/LuminaireNames.h"

#include <filesystem>
#include <string>
#include <vector>

#include "config/ArticleCode.h"
#include "config/ConfigEngine.h"
#include "config/LdsTables.h"
#include "export/ExportContext.h"
#include "export/ExportMainForm.h"
#include "export/ExportPhotometry.h"
#include "platform/Cp1252.h"

namespace zo {

namespace {

std::string TrimmedName(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Changes only a to z, so the bytes of multi-byte UTF-8 characters stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool IsNoName(const std::string& value) {
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value == "N_A";
}

void Append(std::string& name, const std::string& part) { name += (name.empty() ? "" : "_") + part; }

// The value that stands in for a source attribute whose condition fails.
std::string FirstSourceValue(const TLdsTables& tables) {
  // Goes by table order, not by weight, and does not ask whether the source attribute is
  // available.
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    const std::string& v = attrib.CurrentValue;
    if (attrib.Kind == kAttribSorgente && !IsNoName(v) && v != "NONE" && v != "XXXX") return Upper(v);
  }
  return {};
}

}  // namespace

void BuildLuminaireNames(TExportContext& context) {
  if (!context.Env.Engine) return;
  const TLdsTables& tables = context.Env.Engine->Tables();
  std::vector<int> attribs;
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    const bool priced = attrib.Kind == kAttribListino || attrib.Kind == kAttribSorgente ||
                        attrib.Kind == kAttribStruttura;
    // A source whose condition fails is still collected, so that it keeps its place in the order
    // and can be given a substitute value below.
    const bool conditionFails = attrib.Kind == kAttribSorgente && attrib.HasOnlyIf && !attrib.Available;
    if (priced && (attrib.Available || conditionFails) && !attrib.CurrentValue.empty()) attribs.push_back(a);
  }
  SortAttribsByWeight(tables, attribs);
  for (int a : attribs) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    std::string v = TrimmedName(attrib.CurrentValue);
    if (IsNoName(v)) continue;
    const int c = attrib.ColorAttrib;
    // Only a colour value of exactly three characters counts, and its first one is dropped: "N01"
    // adds "-01".
    if (c >= 1 && c < tables.Counts.NextAttrib && Utf8Length(tables.Attrib(c).CurrentValue) == 3)
      v += "-" + Utf8Substr(tables.Attrib(c).CurrentValue, 1, 2);
    const bool source = attrib.Kind == kAttribSorgente;
    // Replaces the whole part, including a colour suffix added just above.
    if (source && attrib.HasOnlyIf && !attrib.Available) v = FirstSourceValue(tables);
    Append(context.LuminaireName, v);
    if (!source) {
      Append(context.LuminaireBaseName, v);
      continue;
    }
    std::string base, english;
    // A source the lamp table does not know stays in the full name but is left out of the base
    // name.
    if (!context.Env.Photometry || !context.Env.Photometry->ReadLampNames(v, base, english)) continue;
    english = TrimmedName(english);
    // For such lamps the base name takes the English text with blanks replaced: "Profile 350mA"
    // becomes "Profile_350mA".
    if (TrimmedName(base) == "/" && (english.find("Profile") != std::string::npos || english.find("0mA") != std::string::npos)) {
      for (char& ch : english)
        if (ch == ' ') ch = '_';
      Append(context.LuminaireBaseName, english);
    } else {
      Append(context.LuminaireBaseName, v);
    }
  }
}

void GatherLuminaireNames(TExportContext& context) {
  context.LuminaireName.clear();
  context.LuminaireBaseName.clear();
  const std::string chosen =
      context.Env.UldFilePath.empty() ? std::string() : std::filesystem::path(context.Env.UldFilePath).stem().string();
  TExportMainForm* form = InstalledExportMainForm();
  if (context.Env.Engine && context.Env.Engine->Tables().Header.RuleBased) {
    // With the name equal to the stem, the last block is skipped and the form keeps its product
    // codes.
    context.LuminaireName = context.LuminaireBaseName = chosen;
  } else {
    BuildLuminaireNames(context);
  }
  // Both names fall back on the product code: the document shows the base
  // name, and a rule-based export without a chosen file has none of its own.
  if (form) {
    if (context.LuminaireName.empty()) context.LuminaireName = form->MainBodyCode;
    if (context.LuminaireBaseName.empty()) context.LuminaireBaseName = form->MainBodyCode;
  }
  if (!chosen.empty() && chosen != context.LuminaireName) {
    if (form) {
      // Stem "AB123_X" gives the main code "AB123" and the short code "AB12"; without an
      // underscore the whole stem is the main code.
      form->MainBodyCode = chosen.substr(0, chosen.find('_'));
      form->ShortCode = Utf8Substr(form->MainBodyCode, 0, 4);
    }
    // Compared before either name is overwritten. If the names differed, the base name is the stem
    // less its last five characters: "ABCDEFGH" gives "ABC", and five or fewer leave it empty.
    const bool sameNames = context.LuminaireBaseName == context.LuminaireName;
    context.LuminaireBaseName =
        sameNames ? chosen : Utf8Substr(chosen, 0, Utf8Length(chosen) >= 5 ? Utf8Length(chosen) - 5 : 0);
    context.LuminaireName = chosen;
  }
}

}  // namespace zo
