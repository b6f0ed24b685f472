/*
 * Works out one integer of mounting flags and hands it to the luminaire. SetMountingFlags runs its
 * sources in a fixed order: word lists matched with the descriptor's name and then the catalogue
 * code set the value, the mounting attribute and the product's mask add to it, a pole replaces it,
 * and a default applies if it is still 0. On the way it fills the catalogue path, the type text
 * and the keyword lists in the shared context.
 */
#include "export/MountingFlags.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"
#include "config/LdsTables.h"
#include "export/ExportContext.h"
#include "export/ExportMainForm.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/LoadMountingTypes.h"
#include "platform/Field.h"

namespace zo {

namespace {

constexpr std::int32_t kSuspensionOption = 16;

// Works on a to z only; accented letters in UTF-8 are not changed, so they match only when written
// alike.
std::string UpperFlag(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string TrimmedFlag(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FirstWord(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  words >> word;
  return word;
}

// The user texts first..last in Italian whose first word is the descriptor's
// name, upper-cased with single blanks, sorted.
std::vector<std::string> Keywords(int first, int last, const std::string& name) {
  std::vector<std::string> keywords;
  for (int id = first; id <= last; ++id) {
    const std::string text = UserTextByIdInLanguage(1, id);
    // Empty texts and those starting with a small "x" are passed over.
    if (text.empty() || text.front() == 'x') continue;
    // The name must come in upper case already, as SetMountingFlags passes it, because only the
    // text's side is converted here.
    if (UpperFlag(FirstWord(text)) != name) continue;
    std::string kept = UpperFlag(text);
    // Each pass removes one blank of a pair and searches again, so a run of three also shrinks to
    // one.
    for (auto at = kept.find("  "); at != std::string::npos; at = kept.find("  ")) kept.erase(at, 1);
    keywords.push_back(kept);
  }
  std::sort(keywords.begin(), keywords.end());
  return keywords;
}

// The upper-cased words of the user texts first..last in Italian.
std::vector<std::string> Words(int first, int last) {
  std::string joined;
  // The added blank keeps the last word of one text apart from the first word of the next.
  for (int id = first; id <= last; ++id) joined += UserTextByIdInLanguage(1, id) + " ";
  std::vector<std::string> words;
  std::istringstream in(UpperFlag(joined));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool Holds(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The flags a name found in the three word lists gives; a later list wins.
void FlagsOfName(const std::array<std::vector<std::string>, 3>& lists, const std::string& name, std::int32_t& flags) {
  static constexpr std::int32_t kListFlags[] = {3097, 130, 2};
  // There is no early exit: a name in the first and third lists ends with 2. A name in none of
  // them leaves the flags as they came in.
  for (std::size_t i = 0; i < lists.size(); ++i)
    if (Holds(lists[i], name)) flags = kListFlags[i];
}

bool IsNoFlag(const std::string& value) {
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value == "N_A";
}

}  // namespace

bool IsPoleLuminaire(TExportContext& context) {
  TR8Table* articles = context.Env.Foto ? context.Env.Foto->A2Prod.get() : nullptr;
  if (!articles || !articles->Active() || !context.Env.Engine) return false;
  const TLdsTables& tables = context.Env.Engine->Tables();
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    if (attrib.Kind != kAttribListino || UpperFlag(attrib.Name) != "PALO") continue;
    const std::string& value = attrib.CurrentValue;
    // A "PALO" attribute without a real value settles the matter as no pole; later attributes are
    // not looked at.
    if (IsNoFlag(value)) return false;
    Cmdb_SetIndex(*articles, "PR2_A001");
    // The index chosen just above is the one the key is searched in. A value without an article
    // row counts as a pole, while a row of another type lets the loop go on.
    if (!Cmdb_FindKey(*articles, {TVariant(value)})) return true;
    const TField* type = articles->FindField("PR2_A004");
    if (type && !type->IsNull() && UpperFlag(type->AsString()) == "TA09") return true;
  }
  return false;
}

void SetMountingFlags(TExportContext& context) {
  std::int32_t flags = 0;
  const TExportMainForm* form = InstalledExportMainForm();

  // The selected catalogue node and its parents that carry data.
  const TCatalogueNode* level0 = nullptr;
  const TCatalogueNode* level1 = nullptr;
  if (form)
    for (const TCatalogueNode& node : form->CatalogueNodes) {
      // Only the first node met on each level is kept; later nodes of the same level are ignored.
      if (node.Level == 0 && !level0) level0 = &node;
      if (node.Level == 1 && !level1) level1 = &node;
    }
  context.CataloguePath.clear();
  // Texts "A" and "B" give "A - B"; if one level has no node, the other stands alone without a
  // dash.
  for (const TCatalogueNode* node : {level0, level1})
    if (node) context.CataloguePath += (context.CataloguePath.empty() ? "" : " - ") + node->Text;

  context.LuminaireCategory = "4";
  context.LuminaireTypeText = "Recessed luminaire";
  const TLdsTables* tables = context.Env.Engine ? &context.Env.Engine->Tables() : nullptr;
  const std::string name = tables ? UpperFlag(tables->Header.Name) : std::string();
  context.KeywordsA = Keywords(100000, 101000, name);
  context.KeywordsB = Keywords(110000, 111000, name);

  const std::array<std::vector<std::string>, 3> lists = {Words(10000, 10050), Words(11000, 11050),
                                                         Words(12000, 12050)};
  FlagsOfName(lists, name, flags);
  if (level1 && !context.CataloguePath.empty()) {
    context.LuminaireTypeText = context.CataloguePath;
    // Runs after the match by name, so a category code found in a list overrides that result, and
    // one not found keeps it.
    FlagsOfName(lists, UpperFlag(level1->Code), flags);
  }

  bool suspended = false;
  if (tables && tables->Header.RuleBased) {
    const int a = FindAttrib(*tables, "MONTAGGIO");
    const std::string mounting = a > 0 ? UpperFlag(tables->Attrib(a).CurrentValue) : std::string();
    // From here on values are added to what the lists gave: 130 with "APPL" becomes 134.
    if (mounting == "APPL") flags += 4;
    if (mounting == "SOSP") {
      flags += 16;
      suspended = true;
    }
    if (mounting == "PLAF") flags += 1;
    if (mounting == "ISOF" || mounting == "IPSO") flags += 8;
  }
  if (context.Env.Layer && form) {
    std::int32_t mask = 0, relux = 0;
    std::vector<std::string> descriptions;
    LoadMountingTypes(*context.Env.Layer, TrimmedFlag(form->MainBodyCode), mask, relux, descriptions);
    // Only the mask is taken from the product's mounting types; a mask of 0 leaves the flags
    // alone.
    if (mask > 0) flags += mask;
  }
  // Assigned, not added: a pole discards whatever the steps above collected, so this has to come
  // after them.
  if (IsPoleLuminaire(context)) flags = 2;
  if (flags == 0) {
    const std::string description = level1 ? UpperFlag(level1->Description) : std::string();
    // The tests run in order: a description with both "ESTERNI" and "INTERNI" gets 3970. Without a
    // level 1 node, or with neither word, the value is 4095.
    flags = !level1                                             ? 4095
            : description.find("ESTERNI") != std::string::npos ? 3970
            : description.find("INTERNI") != std::string::npos ? 255
                                                                : 4095;
  }
  // Stored before the luminaire is called, so the context holds the flags even when one of those
  // calls raises an error.
  context.MountingFlags = flags;
  if (context.LuminaireObject) {
    if (suspended) context.LuminaireObject->SetMountingOption(kSuspensionOption, 1.0);
    context.LuminaireObject->SetMountingMask(flags);
  }
}

}  // namespace zo
