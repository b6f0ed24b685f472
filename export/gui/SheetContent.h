#pragma once
// What the two report sheets print, taken from the configuration when a
// sheet is prepared: titles, notes, the code lists of the part list, the
// element list of the composition, pictures and the footer texts. Painting
// is the sheets' own (SystemSheet, AssemblySheet).

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/PartList.h"

namespace zo {

class TConfigEngine;
struct TCatalogueTables;

enum class TSheetRowKind { Heading, Item, Element, Attribute };

// One row of a code list (code, description, quantity) or of the element
// list (an element title as Element, its attributes as Attribute rows).
struct TSheetRow {
  TSheetRowKind Kind = TSheetRowKind::Item;
  std::string Code;
  std::string Description;
  std::string Quantity;

  bool operator==(const TSheetRow&) const = default;
};

struct TSheetFooter {
  bool EndCaps = true;  // the end-caps line prints
  std::string EndCapsText;
  std::string EmergencyText;
  std::string Date;
  std::string WebAddress;
};

struct TSystemSheet {
  std::string Title;
  QImage Picture;
  std::string SummaryTitle;
  std::vector<std::string> NotesLeft;
  std::vector<std::string> NotesRight;
  std::string ProductsTitle;
  std::array<std::string, 3> Headings;
  std::vector<TSheetRow> BranchRows;
  std::string GlobalTitle;
  std::vector<TSheetRow> GlobalRows;
  TSheetFooter Footer;
};

struct TAssemblySheet {
  std::string Title;
  QImage Picture;
  QImage Drawing;
  std::string Note;
  std::array<std::string, 2> Headings;
  std::vector<TSheetRow> Rows;
  TSheetFooter Footer;
};

// The two columns of notes from the configuration summary: its lines from
// the third on, "..." removed; the line holding `splitText` opens the right
// column, the line holding `stopText` ends both.
void SplitSummaryNotes(const std::vector<std::string>& summary, const std::string& splitText,
                       const std::string& stopText, std::vector<std::string>& left, std::vector<std::string>& right);

// The rows of a code list of the part list in language 1..5: by branch, each
// branch opened by `branchText` and its number, and every code with its
// colour; else codes only. A lamp line is listed under its lamp code.
// Descriptions come from the catalogue tables, else from the catalogue text
// files of the descriptor folder (ending with "/").
std::vector<TSheetRow> CodeListRows(const TPartList& parts, const TCatalogueTables& catalogue,
                                    const std::string& descriptorFolder, std::int32_t language, bool byBranch,
                                    const std::string& branchText);

// The element list of the last composition scan: branch headings, each
// element's group caption and its attributes with their current values
// (those described "-none-" left out).
std::vector<TSheetRow> ElementListRows(const TConfigEngine& engine, const std::string& descriptorFolder,
                                       std::int32_t language, const std::string& branchText);

// The description of the current value of the descriptor's second attribute.
std::string SheetProductDescription(const TConfigEngine& engine, const std::string& descriptorFolder);

// The system sheet of the live configuration in the program language. The
// part list reads the inserts' activity of the last global rebuild; the
// summary is the configuration summary the main window shows.
TSystemSheet MakeSystemSheet(TConfigEngine& engine, const std::string& descriptorFolder,
                             const std::vector<std::string>& summary, const QImage& picture);

// The assembly sheet; the drawing is the global view rendered for the page.
TAssemblySheet MakeAssemblySheet(TConfigEngine& engine, const std::string& descriptorFolder, const QImage& picture,
                                 const QImage& drawing);

}  // namespace zo
