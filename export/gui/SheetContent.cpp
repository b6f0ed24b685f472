/*
 * Gathers the texts, rows and pictures of the two report sheets into plain structures, so that the
 * layout needs no access to the configuration engine. MakeSystemSheet and MakeAssemblySheet drive
 * it: they look up titles by number, have the list rows built and finish with a footer made the
 * same way for both. The rows depend on work done on the engine just before, the part list for one
 * sheet and the composition scan for the other, so that order must be kept.
 */
#include "export/gui/SheetContent.h"

#include <QDate>

#include "app/TokenCutters.h"
#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueTextFiles.h"
#include "config/CompositionScan.h"
#include "config/ConfigEngine.h"
#include "config/LdsLoad.h"
#include "config/LdsTables.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Numbers passed to TextById; the sheets hold the texts found, not the numbers.
constexpr int kSystemSheetText = 91221;
constexpr int kAssemblySheetText = 204016;
constexpr int kSummaryText = 204019;
constexpr int kProductsText = 204005;
constexpr int kCodeText = 200875;
constexpr int kDescriptionText = 204007;
constexpr int kQuantityText = 204012;
constexpr int kGlobalListText = 204013;
constexpr int kEndCapsText = 204205;
constexpr int kEmergencyText = 204008;
constexpr int kAssemblyNoteText = 204022;
constexpr int kElementText = 203914;
constexpr int kBranchText = 203995;
constexpr int kNotesText = 203895;
constexpr int kEndOfConfigurationText = 203915;

// The demo maker's web site, as its help menu names it.
constexpr char kMakerWebAddress[] = "www.quenlux.example";

std::string RemoveEllipses(std::string line) {
  // The search resumes where the dots were cut, so a run is taken out three at a time:
  // "Type......" becomes "Type", while five dots leave two.
  for (std::size_t at = line.find("..."); at != std::string::npos; at = line.find("...", at)) line.erase(at, 3);
  return line;
}

std::string BranchHeading(const std::string& branchText, std::int32_t branch) {
  return branchText + " " + std::to_string(branch);
}

// The description of attribute a's current value; a priced part missing from
// the catalogue tables is looked for in the catalogue text files.
std::string ValueDescription(const TConfigEngine& engine, const std::string& descriptorFolder, int a) {
  const TLdsAttrib& attrib = engine.Tables().Attrib(a);
  const std::string description = GetAttribValueDescription(engine, a, attrib.CurrentValue);
  if (!description.empty() || attrib.Kind != kAttribListino) return description;
  return FindBodyDescription(descriptorFolder, attrib.CurrentValue, LdsLanguageIndex(GetLanguageNumber() - 1));
}

TSheetFooter MakeFooter(const TConfigEngine& engine) {
  TSheetFooter footer;
  const TLdsTables& tables = engine.Tables();
  // The line is dropped only when attribute 7 exists and holds this one value. The count is tested
  // first so that a descriptor with fewer attributes is never read past its end.
  footer.EndCaps = !(tables.Counts.NextAttrib > 7 && tables.Attrib(7).CurrentValue == "T__Q");
  footer.EndCapsText = TextById(kEndCapsText);
  footer.EmergencyText = "(*) " + TextById(kEmergencyText);
  // The day the sheet is prepared, not the day it is printed.
  footer.Date = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  footer.WebAddress = kMakerWebAddress;
  return footer;
}

}  // namespace

// With the lines A, B, C, "Notes", D, "End", E and the texts "Notes" and "End", the left column
// gets C and the right one "Notes" and D. Without a split line everything stays on the left.
void SplitSummaryNotes(const std::vector<std::string>& summary, const std::string& splitText,
                       const std::string& stopText, std::vector<std::string>& left, std::vector<std::string>& right) {
  left.clear();
  right.clear();
  bool split = false;
  for (std::size_t i = 2; i < summary.size(); ++i) {
    const std::string line = RemoveEllipses(summary[i]);
    // An empty text is found in every string, so without these guards an unset split text would
    // send all lines to the right and an unset stop text would end the notes at once. The dots are
    // already gone from the line, so a text containing "..." cannot match.
    if (!splitText.empty() && line.find(splitText) != std::string::npos) split = true;
    if (!stopText.empty() && line.find(stopText) != std::string::npos) break;
    (split ? right : left).push_back(line);
  }
}

// Each part gives one row, and a part with neither code nor lamp still gets its row. A code takes
// precedence over a lamp.
std::vector<TSheetRow> CodeListRows(const TPartList& parts, const TCatalogueTables& catalogue,
                                    const std::string& descriptorFolder, std::int32_t language, bool byBranch,
                                    const std::string& branchText) {
  // The catalogue tables take the language counted from 1, the text files an index derived from
  // the number counted from 0.
  const std::uint8_t fileLanguage = LdsLanguageIndex(language - 1);
  std::vector<TSheetRow> rows;
  std::int32_t lastBranch = -1;
  for (const Lds_partlist_item& part : parts) {
    // Compared only with the last heading written, so the parts must come grouped by branch or
    // headings would repeat. A part with a branch number below 1 goes under whatever heading
    // stands above it.
    if (byBranch && part.Holder2 >= 1 && part.Holder2 != lastBranch) {
      lastBranch = part.Holder2;
      rows.push_back({TSheetRowKind::Heading, BranchHeading(branchText, part.Holder2), "", ""});
    }
    std::string code = part.Code;
    std::string description;
    if (!code.empty()) {
      description = GetBodyDescription(catalogue, code, language);
      if (description.empty()) description = FindBodyDescription(descriptorFolder, code, fileLanguage);
      // Only a colour code of exactly three characters is looked up; an unknown one leaves the
      // description as it is.
      if (part.Color.size() == 3) {
        const std::string colour = GetColourDescription(catalogue, part.Color, language);
        if (!colour.empty()) description += " - " + colour;
      }
    } else if (!part.Lamp.empty()) {
      code = part.Lamp;
      description = GetLampDescription(catalogue, part.Lamp, language);
      if (description.empty()) description = FindLampDescription(descriptorFolder, part.Lamp, fileLanguage);
    }
    TSheetRow row;
    // By branch, code "A12" with colour "015" and Holder1 "B" reads "A12.015 B"; in the overall
    // list it reads "A12 B". A lamp row has no part code and so never shows a colour here.
    row.Code = byBranch && !part.Color.empty() && !part.Code.empty() ? code + "." + part.Color : code;
    row.Code += " " + part.Holder1;
    row.Description = description;
    row.Quantity = FormatFixed(part.Qty, 0);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Reads the branches that the last scan left in the engine's composition, so
// ScanCompositionAttributes has to run first.
std::vector<TSheetRow> ElementListRows(const TConfigEngine& engine, const std::string& descriptorFolder,
                                       std::int32_t language, const std::string& branchText) {
  std::vector<TSheetRow> rows;
  const TLdsTables& tables = engine.Tables();
  // Attributes are numbered from 1 and NextAttrib is one past the last. Numbers outside that range
  // give null, which the callers below skip.
  const auto attribute = [&](int a) -> const TLdsAttrib* {
    return a >= 1 && a < tables.Counts.NextAttrib ? &tables.Attrib(a) : nullptr;
  };
  std::int32_t lastBranch = 0;
  for (const TBranchRecord& branch : engine.Composition.Branches) {
    if (branch.Side >= 1 && branch.Side != lastBranch) {
      lastBranch = branch.Side;
      rows.push_back({TSheetRowKind::Heading, BranchHeading(branchText, branch.Side), "", ""});
    }
    if (const TLdsAttrib* group = attribute(branch.AttribNumber))
      rows.push_back({TSheetRowKind::Element, GetAttribCaption(*group, language), "", ""});
    for (const std::string& member : branch.Members) {
      // A member that is no number becomes 0 here and is then skipped as out of range.
      const int a = std::atoi(member.c_str());
      const TLdsAttrib* attrib = attribute(a);
      if (attrib == nullptr) continue;
      const std::string value = ValueDescription(engine, descriptorFolder, a);
      // Only this exact text, apart from surrounding blanks, hides the attribute; one with an
      // empty description still gets a row.
      if (TrimText(value) == "-none-") continue;
      rows.push_back({TSheetRowKind::Attribute, GetAttribCaption(*attrib, language), value, ""});
    }
  }
  return rows;
}

std::string SheetProductDescription(const TConfigEngine& engine, const std::string& descriptorFolder) {
  // Attribute 2 exists only when NextAttrib is at least 3; otherwise the sheet's title goes
  // without a product.
  if (engine.Tables().Counts.NextAttrib <= 2) return {};
  return ValueDescription(engine, descriptorFolder, 2);
}

TSystemSheet MakeSystemSheet(TConfigEngine& engine, const std::string& descriptorFolder,
                             const std::vector<std::string>& summary, const QImage& picture) {
  TSystemSheet sheet;
  const std::int32_t language = GetLanguageNumber();
  sheet.Title = TextById(kSystemSheetText) + " " + SheetProductDescription(engine, descriptorFolder);
  sheet.Picture = picture;
  sheet.SummaryTitle = TextById(kSummaryText);
  SplitSummaryNotes(summary, TextById(kNotesText), TextById(kEndOfConfigurationText), sheet.NotesLeft,
                    sheet.NotesRight);
  sheet.ProductsTitle = TextById(kProductsText);
  sheet.Headings = {TextById(kCodeText), TextById(kDescriptionText), TextById(kQuantityText)};
  TPartList parts;
  // The same list is built twice, first for the rows by branch and then for the overall rows. The
  // branch rows must be finished before the second call reuses `parts`.
  BuildPartList(engine, parts, true);
  sheet.BranchRows = CodeListRows(parts, engine.Catalogue, descriptorFolder, language, true, TextById(kBranchText));
  BuildPartList(engine, parts, false);
  sheet.GlobalRows = CodeListRows(parts, engine.Catalogue, descriptorFolder, language, false, TextById(kBranchText));
  sheet.GlobalTitle = TextById(kGlobalListText);
  sheet.Footer = MakeFooter(engine);
  return sheet;
}

TAssemblySheet MakeAssemblySheet(TConfigEngine& engine, const std::string& descriptorFolder, const QImage& picture,
                                 const QImage& drawing) {
  TAssemblySheet sheet;
  sheet.Title = TextById(kAssemblySheetText) + " " + SheetProductDescription(engine, descriptorFolder);
  sheet.Picture = picture;
  sheet.Drawing = drawing;
  sheet.Note = TextById(kAssemblyNoteText);
  sheet.Headings = {TextById(kElementText), TextById(kDescriptionText)};
  // Refreshes the composition that ElementListRows reads; without it the rows would show the state
  // of an earlier scan.
  ScanCompositionAttributes(engine);
  sheet.Rows = ElementListRows(engine, descriptorFolder, GetLanguageNumber(), TextById(kBranchText));
  sheet.Footer = MakeFooter(engine);
  return sheet;
}

}  // namespace zo
