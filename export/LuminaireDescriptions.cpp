/*
 * Composes the luminaire's long texts in five languages, plus a default text, and stores them in
 * the export context. CollectRuleDescriptions has to run before BuildSummaryTexts, which puts the
 * collected descriptions in front of its summaries. Both branch on IsRuleManagedDescriptor: such a
 * descriptor is described by its main body and part list, another by the user descriptions of its
 * value codes. Languages count from 1, so language k sits at k - 1 in Descriptions and
 * SummaryTitles, but at k in SummaryTexts, whose index 0 holds the default text.
 */
#include "export/LuminaireDescriptions.h"

#include <algorithm>
#include <vector>

#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/ComponentCodeList.h"
#include "config/ConfigEngine.h"
#include "config/ConfigurationSummary.h"
#include "config/LdsLookups.h"
#include "config/LdsTables.h"
#include "config/PartList.h"
#include "export/ExportContext.h"
#include "export/ExportMainForm.h"
#include "platform/NumberFormat.h"

namespace zo {

namespace {

const std::string kCrLf = "\r\n";

// Trims spaces only, not tabs or line ends; a text of nothing but spaces becomes empty.
std::string TrimmedLine(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? kCrLf : "") + lines[i];
  return text;
}

bool LineContains(const std::string& line, const std::string& text) {
  // An empty text would be found in any line, so a marker without a text would end the summary at
  // its first line; here it matches nothing.
  return !text.empty() && line.find(text) != std::string::npos;
}

void EraseAll(std::string& line, const std::string& text) {
  // Searches again from the start after each removal, so a match formed by the closing gap goes
  // too. The text must not be empty, or the loop would not end.
  for (auto at = line.find(text); at != std::string::npos; at = line.find(text)) line.erase(at, text.size());
}

std::string MainBodyCode() {
  const TExportMainForm* form = InstalledExportMainForm();
  return form ? TrimmedLine(form->MainBodyCode) : std::string();
}

// The summary of one language split as the luminaire's long text wants it:
// the lines from the third up to the end marker, the notes after the main part.
std::string SummaryOfLanguage(const std::vector<std::string>& lines, int language) {
  const std::string end = TextByIdInLanguage(language, 203915);
  const std::string notes1 = TextByIdInLanguage(language, 203895);
  const std::string notes2 = TextByIdInLanguage(language, 204285);
  std::vector<std::string> main, notes;
  bool inNotes = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::string line = lines[i];
    EraseAll(line, "...");
    if (LineContains(line, end)) break;
    // The switch is one-way: the line with a notes heading and those after it go to the notes,
    // until the end marker, which is itself left out.
    if (LineContains(line, notes1) || LineContains(line, notes2)) inNotes = true;
    (inNotes ? notes : main).push_back(line);
  }
  return Joined(main) + kCrLf + kCrLf + Joined(notes);
}

}  // namespace

std::array<std::string, 5> BuildPartListTexts(TExportContext& context) {
  std::array<std::string, 5> texts;
  if (!context.Env.Engine) return texts;
  TPartList list;
  BuildPartList(*context.Env.Engine, list, true);
  std::array<std::vector<std::string>, 5> lines;
  int previousInsert = 0;
  for (const Lds_partlist_item& item : list) {
    // A heading is written when the number changes, so the items of one insert have to stand
    // together: 1, 1, 2, 1 gives headings for 1, 2 and 1 again. Items with number 0 get none.
    if (item.InsertNumber > 0 && item.InsertNumber != previousInsert)
      for (int k = 1; k <= 5; ++k)
        lines[k - 1].push_back(TextByIdInLanguage(k, 203995) + " " + std::to_string(item.InsertNumber));
    previousInsert = item.InsertNumber;
    const std::string quantity = std::to_string(RoundHalfEven(item.Qty));
    for (int k = 1; k <= 5; ++k) {
      const TCatalogueTables* catalogue = context.Env.Catalogue;
      // The code takes precedence over the lamp, and an item with neither adds no line. The line
      // is written even when the catalogue has no description.
      if (!item.Code.empty()) {
        std::string line = item.Code + "(" + quantity + "): ";
        const std::string description = catalogue ? GetBodyDescription(*catalogue, item.Code, k) : std::string();
        if (!description.empty()) {
          line += description;
          // The last two of the three characters are the colour key, so "X12" looks up "12". The
          // colour is added only behind a body description.
          if (item.Color.size() == 3 && catalogue) {
            const std::string colour = GetColourDescription(*catalogue, item.Color.substr(1, 2), k);
            if (!colour.empty()) line += " - " + colour;
          }
        }
        lines[k - 1].push_back(line);
      } else if (!item.Lamp.empty()) {
        std::string line = item.Lamp + "(" + quantity + "): ";
        const std::string description = catalogue ? GetLampDescription(*catalogue, item.Lamp, k) : std::string();
        if (!description.empty()) line += description;
        lines[k - 1].push_back(line);
      }
    }
  }
  for (int k = 0; k < 5; ++k) texts[k] = Joined(lines[k]);
  return texts;
}

void CollectRuleDescriptions(TExportContext& context) {
  context.DescriptionsSet = false;
  context.DescriptionDefault.clear();
  context.Descriptions = {};
  if (IsRuleManagedDescriptor(context)) {
    const std::array<std::string, 5> partLists = BuildPartListTexts(context);
    for (int k = 1; k <= 5; ++k) {
      const std::string description = context.Env.Catalogue
                                          ? GetBodyDescription(*context.Env.Catalogue, MainBodyCode() + "_DESC", k)
                                          : std::string();
      context.Descriptions[k - 1] = description + kCrLf + kCrLf + partLists[k - 1];
    }
    // The default text is that of language 1.
    context.DescriptionDefault = context.Descriptions[0];
    context.DescriptionsSet = true;
    return;
  }
  // Rounds 1 to 5 fill Descriptions; the sixth fills DescriptionDefault.
  for (int k = 1; k <= 6; ++k) {
    std::string text;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < context.ValueCodes.size(); ++i) {
      const std::string& v = context.ValueCodes[i];
      std::string d;
      UserDescriptionByKey(k, "LDES", v, d);
      d = TrimmedLine(d);
      StripHtmlMarkup(false, d);
      // Set once there is a value code, even if its description is empty; without value codes it
      // stays false.
      context.DescriptionsSet = true;
      // Stored before the replacement below, so comparisons always use the real descriptions. If
      // A, B and C share one, both B and C point to A.
      seen.push_back(d);
      // A description already given for an earlier value points back to it.
      for (std::size_t j = 0; j < i && !d.empty(); ++j)
        if (seen[j] == d) {
          d = "===== " + context.ValueCodes[j];
          break;
        }
      // Each value's entry is its line and its description's line (empty
      // without one); an empty line parts the entries, as the long texts of
      // luminaires already in DIALux projects are laid out.
      if (i > 0) text += kCrLf;
      text += TrimmedLine(v) + " : " + kCrLf + d + kCrLf;
    }
    (k <= 5 ? context.Descriptions[k - 1] : context.DescriptionDefault) = text;
  }
}

void BuildSummaryTexts(TExportContext& context) {
  context.SummaryTexts = {};
  context.SummaryTitles = {};
  if (!context.Env.Engine) return;
  TConfigEngine& engine = *context.Env.Engine;
  const std::string& folder = context.Env.Folders.Descriptors;
  TValueIndexSet set;
  GetCurrentValueIndexes(engine.Tables(), set);
  std::array<std::vector<std::string>, 5> perLanguage;
  if (IsRuleManagedDescriptor(context)) {
    for (int k = 1; k <= 5; ++k) {
      std::vector<std::string> lines;
      ShowAggregateSummaryInLanguage(engine, folder, k, set, lines);
      // The default text takes the whole summary of language 1, while SummaryTexts[1] gets the
      // same lines without the first two and with the notes split off.
      if (k == 1) context.SummaryTexts[0] = Joined(lines);
      context.SummaryTexts[k] = SummaryOfLanguage(lines, k);
      perLanguage[k - 1] = lines;
    }
  } else {
    for (int k = 1; k <= 5; ++k) {
      TPieceCounts counts{};
      WriteComponentCodeList(engine, folder, k, set, counts, perLanguage[k - 1]);
      context.SummaryTexts[k] = Joined(perLanguage[k - 1]);
    }
    std::vector<std::string> lines;
    ShowAggregateSummary(engine, folder, set, lines);
    context.SummaryTexts[0] = Joined(lines);
  }
  for (int k = 1; k <= 5; ++k) {
    const auto& lines = perLanguage[k - 1];
    // Only a listing of one to three lines yields a title, its first line; for a longer one the
    // title stays empty.
    if (!lines.empty() && lines.size() <= 3) context.SummaryTitles[k - 1] = lines.front();
  }
  // The default description decides for all languages: when it is empty, the other texts get no
  // description in front either.
  if (context.DescriptionsSet && !context.DescriptionDefault.empty()) {
    context.SummaryTexts[0] = context.DescriptionDefault + kCrLf + kCrLf + context.SummaryTexts[0];
    for (int k = 1; k <= 5; ++k)
      context.SummaryTexts[k] = context.Descriptions[k - 1] + kCrLf + kCrLf + context.SummaryTexts[k];
  }
}

}  // namespace zo
