/*
 * Arranges the prepared contents of each sheet into a band report: title and footer go into the
 * page header and footer, everything else into the body in printing order. Nothing is measured or
 * painted here; the bands do that later from their own copies of the texts and pictures.
 */
#include "export/gui/Sheets.h"

#include "export/gui/SheetBands.h"

namespace zo {
namespace {

// Pictures and columns in millimetres on the 190 mm of the printable width.
constexpr double kPictureSide = 34;
// Leaves 190 - 172 = 18 mm for the quantities.
constexpr TListColumns kCodeColumns{45, 172};
constexpr TListColumns kElementColumns{83, 0};
constexpr double kDrawingWidth = 142;
constexpr double kDrawingHeight = 108;

// One band per row, so that a long list can break between rows.
void AddRows(TBandReport& report, const std::vector<TSheetRow>& rows, const TListColumns& columns) {
  for (const TSheetRow& row : rows) report.Body.push_back(ListRowBand(row, columns));
}

}  // namespace

TBandReport SystemSheetReport(const TSystemSheet& sheet) {
  TBandReport report;
  report.PageHeader = TitleHeaderBand(sheet.Title);
  report.PageFooter = FooterBand(sheet.Footer, true);
  TReportBand picture = PictureBand(sheet.Picture, 0, kPictureSide, kPictureSide, false);
  picture.NewPage = true;
  report.Body.push_back(std::move(picture));
  report.Body.push_back(SectionTitleBand(sheet.SummaryTitle));
  // Pairs the notes by index and fills the shorter column with blanks: five on the left and three
  // on the right give five rows, the last two empty on the right.
  for (std::size_t i = 0; i < std::max(sheet.NotesLeft.size(), sheet.NotesRight.size()); ++i)
    report.Body.push_back(NoteRowBand(i < sheet.NotesLeft.size() ? sheet.NotesLeft[i] : "",
                                      i < sheet.NotesRight.size() ? sheet.NotesRight[i] : ""));
  report.Body.push_back(SectionTitleBand(sheet.ProductsTitle));
  const std::vector<std::string> headings(sheet.Headings.begin(), sheet.Headings.end());
  report.Body.push_back(ColumnHeadingsBand(headings, kCodeColumns));
  AddRows(report, sheet.BranchRows, kCodeColumns);
  // The flag belongs to the band itself and must be set before the band is moved into the body.
  TReportBand global = SectionTitleBand(sheet.GlobalTitle);
  global.NewPage = true;
  report.Body.push_back(std::move(global));
  report.Body.push_back(ColumnHeadingsBand(headings, kCodeColumns));
  AddRows(report, sheet.GlobalRows, kCodeColumns);
  return report;
}

TBandReport AssemblySheetReport(const TAssemblySheet& sheet) {
  TBandReport report;
  report.PageHeader = TitleHeaderBand(sheet.Title);
  report.PageFooter = FooterBand(sheet.Footer, false);
  TReportBand picture = PictureBand(sheet.Picture, 0, kPictureSide, kPictureSide, false);
  picture.NewPage = true;
  report.Body.push_back(std::move(picture));
  // Centred across the page: (190 - 142) / 2 leaves 24 mm on each side.
  report.Body.push_back(PictureBand(sheet.Drawing, (190 - kDrawingWidth) / 2, kDrawingWidth, kDrawingHeight, true));
  report.Body.push_back(WrappedTextBand(sheet.Note, 8));
  const std::vector<std::string> headings(sheet.Headings.begin(), sheet.Headings.end());
  // Pushed once as a body band, not as part of the page header. Two headings fit here because this
  // list has no quantity column.
  report.Body.push_back(ColumnHeadingsBand(headings, kElementColumns));
  AddRows(report, sheet.Rows, kElementColumns);
  return report;
}

}  // namespace zo
