#pragma once
// The bands both report sheets are made of: the page header with the
// sheet's title, the page footer with the date, the maker's logo and web
// address and the page "n / N", headings and rows of the code and element
// lists, titles with a rule, pictures and wrapped notes.

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "export/gui/BandReport.h"
#include "export/gui/SheetContent.h"

namespace zo {

// Column edges of a list, in millimetres from the left margin.
struct TListColumns {
  double Description = 0;
  double Quantity = 0;  // 0 for a list without quantities
};

TReportBand TitleHeaderBand(const std::string& title);
// The end-caps and emergency lines print only when `withNotes`.
TReportBand FooterBand(const TSheetFooter& footer, bool withNotes);
// A bold title over a rule, with space above.
TReportBand SectionTitleBand(const std::string& title);
TReportBand ColumnHeadingsBand(const std::vector<std::string>& headings, const TListColumns& columns);
TReportBand ListRowBand(const TSheetRow& row, const TListColumns& columns);
// The picture scaled into a box of width x height millimetres, kept in
// proportion, at `left`; nothing when the picture is null.
TReportBand PictureBand(const QImage& picture, double left, double width, double height, bool frame);
TReportBand WrappedTextBand(const std::string& text, double points);
// One line of each of two columns of notes, side by side; the notes flow
// over pages line by line.
TReportBand NoteRowBand(const std::string& left, const std::string& right);

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace zo
