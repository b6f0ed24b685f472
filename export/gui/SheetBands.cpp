/*
 * Builds the bands that report sheets stack down a page, each as a pair of closures. Height tells
 * the layout how tall the band is, and Paint later draws it into a rectangle; both get a
 * TBandContext that converts millimetres and font points, so sizes here are written in those. The
 * closures capture their texts, rows and pictures by value, because they run after the function
 * that made them has returned. In each band the two must agree: Paint has to fit into what Height
 * asked for. List headings and list rows share one cell computation, which keeps their columns
 * aligned.
 */
#include "export/gui/SheetBands.h"

#include <QPainter>
#include <QPainterPath>

#include "export/gui/MakerLogo.h"

namespace zo {
namespace {

constexpr double kLabelPoints = 8;
constexpr double kTitlePoints = 13;
// Added by the row's Height alone; Paint does not use it, so it stays blank under the text.
constexpr double kRowPadding = 0.8;  // mm below each row

// The bottom edge stays where it is: the height shrinks by `top` only.
QRectF Inset(const QRectF& rect, double left, double top, double right) {
  return QRectF(rect.left() + left, rect.top() + top, rect.width() - left - right, rect.height() - top);
}

// Indent of the code column's text by the kind of row.
double CodeIndent(TSheetRowKind kind) {
  switch (kind) {
    case TSheetRowKind::Heading: return 0;
    case TSheetRowKind::Item:
    case TSheetRowKind::Element: return 1.6;
    case TSheetRowKind::Attribute: return 3.2;
  }
  // The switch covers all four kinds; this return serves a value outside them.
  return 0;
}

// Decides the weight of the code column only; ListRowBand writes descriptions and quantities
// plain.
bool IsBold(TSheetRowKind kind) { return kind == TSheetRowKind::Heading || kind == TSheetRowKind::Element; }

struct TRowCells {
  QRectF Code, Description, Quantity;
};

// Cuts a row's rectangle at the column edges. On a 190 mm row with edges 45 and 172, an Item gets
// a code cell of 45 - 1.5 - 1.6 = 41.9 mm, a description of 172 - 45 - 1.5 = 125.5 mm and a
// quantity of 18 mm. The indent moves only the left edge of the code, so the other columns line up
// for all kinds.
TRowCells CellsOf(const QRectF& rect, const TBandContext& context, const TListColumns& columns, TSheetRowKind kind) {
  const double description = context.Mm(columns.Description);
  // Without quantities the edge moves to the right end of the row: with the description at 83 on
  // 190 mm, the description gets 190 - 83 - 1.5 = 105.5 mm and the quantity cell has no width.
  const double quantity = columns.Quantity > 0 ? context.Mm(columns.Quantity) : rect.width();
  const double gap = context.Mm(1.5);
  const double indent = context.Mm(CodeIndent(kind));
  TRowCells cells;
  cells.Code = QRectF(rect.left() + indent, rect.top(), description - gap - indent, rect.height());
  cells.Description = QRectF(rect.left() + description, rect.top(), quantity - description - gap, rect.height());
  cells.Quantity = QRectF(rect.left() + quantity, rect.top(), rect.width() - quantity, rect.height());
  return cells;
}

}  // namespace

// Of the 10 mm the title is centred in the upper 8, the rule lies at 8.5, and the last 1.5 keep
// the body clear of it.
TReportBand TitleHeaderBand(const std::string& title) {
  TReportBand band;
  band.Height = [](const TBandContext& context) { return context.Mm(10); };
  band.Paint = [title](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    painter.setFont(context.Font(kTitlePoints, true));
    painter.drawText(Inset(rect, 0, 0, 0).adjusted(0, 0, 0, -context.Mm(2)), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(title));
    painter.setPen(QPen(Qt::black, context.Mm(0.3)));
    painter.drawLine(QPointF(rect.left(), rect.bottom() - context.Mm(1.5)),
                     QPointF(rect.right(), rect.bottom() - context.Mm(1.5)));
  };
  return band;
}

// With notes, 1 + 4.5 + 1 mm come before the rule, so the bottom row spans 8 to 15 of the 18 mm;
// without them the rule is at 1 mm and the row spans 2.5 to 9.5 of the 12. A change to any of
// these steps means checking both heights.
TReportBand FooterBand(const TSheetFooter& footer, bool withNotes) {
  TReportBand band;
  band.Height = [withNotes](const TBandContext& context) { return context.Mm(withNotes ? 18 : 12); };
  band.Paint = [footer, withNotes](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    painter.setPen(QPen(Qt::black, context.Mm(0.2)));
    painter.setFont(context.Font(kLabelPoints));
    // Runs down the band; the rule and the bottom row are placed from it, so they move up by
    // themselves when the notes are left out.
    double top = rect.top() + context.Mm(1);
    const double line = context.Mm(4.5);
    if (withNotes) {
      // When this line is off, the left half stays blank and the emergency text keeps its place in
      // the right half.
      if (footer.EndCaps)
        painter.drawText(QRectF(rect.left(), top, rect.width() / 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(footer.EndCapsText));
      painter.drawText(QRectF(rect.left() + rect.width() / 2, top, rect.width() / 2, line),
                       Qt::AlignLeft | Qt::AlignVCenter, Q(footer.EmergencyText));
      top += line + context.Mm(1);
    }
    painter.drawLine(QPointF(rect.left(), top), QPointF(rect.right(), top));
    top += context.Mm(1.5);
    const double rowHeight = context.Mm(7);
    // The bottom row uses fixed offsets: date 0 to 30 mm, logo 40 to 72, web address 80 to 140.
    // The page label takes the last 30 mm at the right edge, 160 to 190 on a 190 mm band.
    painter.drawText(QRectF(rect.left(), top, context.Mm(30), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(footer.Date));
    PaintMakerLogo(painter, QRectF(rect.left() + context.Mm(40), top, context.Mm(32), rowHeight));
    painter.drawText(QRectF(rect.left() + context.Mm(80), top, context.Mm(60), rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(footer.WebAddress));
    // Page and PageCount are read while painting, so the layout must know the total before it
    // paints the first footer.
    painter.setFont(context.Font(kLabelPoints, true));
    const double right = rect.right();
    // One label, so that readers of the file keep "n / N" together.
    painter.drawText(QRectF(right - context.Mm(30), top, context.Mm(30), rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(context.Page) + " / " + QString::number(context.PageCount));
  };
  return band;
}

// The rule lies 2 mm down and the title stands below it, centred between 3 and 9 mm.
TReportBand SectionTitleBand(const std::string& title) {
  TReportBand band;
  band.Height = [](const TBandContext& context) { return context.Mm(9); };
  band.Paint = [title](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    const double rule = rect.top() + context.Mm(2);
    painter.setPen(QPen(Qt::black, context.Mm(0.2)));
    painter.drawLine(QPointF(rect.left(), rule), QPointF(rect.right(), rule));
    painter.setFont(context.Font(9, true));
    painter.drawText(QRectF(rect.left(), rule + context.Mm(1), rect.width(), rect.bottom() - rule - context.Mm(1)),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(title));
  };
  return band;
}

// Headings are matched to columns by position: code, description, quantity.
TReportBand ColumnHeadingsBand(const std::vector<std::string>& headings, const TListColumns& columns) {
  TReportBand band;
  band.Height = [](const TBandContext& context) { return context.Mm(7); };
  band.Paint = [headings, columns](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    painter.setFont(context.Font(kLabelPoints, true));
    // The text ends 1.5 mm above the band's bottom and the rule lies 0.8 mm above it, which leaves
    // 0.7 mm between them.
    const QRectF text = rect.adjusted(0, 0, 0, -context.Mm(1.5));
    // The Heading kind has no indent, so the first heading starts at the column edge, 1.6 mm left
    // of the Item codes below.
    const TRowCells cells = CellsOf(text, context, columns, TSheetRowKind::Heading);
    const std::array<QRectF, 3> places = {cells.Code, cells.Description, cells.Quantity};
    // Two headings leave the quantity cell empty and a fourth would be ignored. The third is
    // right-aligned like the quantities under it.
    for (std::size_t i = 0; i < headings.size() && i < places.size(); ++i)
      painter.drawText(places[i], (i == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, Q(headings[i]));
    painter.setPen(QPen(Qt::black, context.Mm(0.2)));
    painter.drawLine(QPointF(rect.left(), rect.bottom() - context.Mm(0.8)),
                     QPointF(rect.right(), rect.bottom() - context.Mm(0.8)));
  };
  return band;
}

// The taller of the wrapped code and the wrapped description sets the height. Height and Paint
// must keep using the same cells and fonts: if one changed alone, the text could wrap into more
// lines than the band has room for.
TReportBand ListRowBand(const TSheetRow& row, const TListColumns& columns) {
  TReportBand band;
  band.Height = [row, columns](const TBandContext& context) {
    const QFont font = context.Font(kLabelPoints, IsBold(row.Kind));
    // Only the cell widths matter for measuring, so the rectangle has no height.
    const TRowCells cells = CellsOf(QRectF(0, 0, context.Width, 0), context, columns, row.Kind);
    const double code = WrappedTextHeight(context, font, cells.Code.width(), Q(row.Code));
    const double description =
        WrappedTextHeight(context, context.Font(kLabelPoints), cells.Description.width(), Q(row.Description));
    return std::max(code, description) + context.Mm(kRowPadding);
  };
  band.Paint = [row, columns](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    const TRowCells cells = CellsOf(rect, context, columns, row.Kind);
    const int flags = Qt::AlignTop | Qt::TextWordWrap;
    painter.setFont(context.Font(kLabelPoints, IsBold(row.Kind)));
    painter.drawText(cells.Code, Qt::AlignLeft | flags, Q(row.Code));
    painter.setFont(context.Font(kLabelPoints));
    painter.drawText(cells.Description, Qt::AlignLeft | flags, Q(row.Description));
    if (columns.Quantity > 0) painter.drawText(cells.Quantity, Qt::AlignRight | flags, Q(row.Quantity));
  };
  return band;
}

// The extra 2 mm are split evenly, as the box starts 1 mm down. A null picture leaves the band its
// full height, and its frame if one is asked for.
TReportBand PictureBand(const QImage& picture, double left, double width, double height, bool frame) {
  TReportBand band;
  band.Height = [height](const TBandContext& context) { return context.Mm(height + 2); };
  band.Paint = [picture, left, width, height, frame](QPainter& painter, const QRectF& rect,
                                                     const TBandContext& context) {
    const QRectF box(rect.left() + context.Mm(left), rect.top() + context.Mm(1), context.Mm(width),
                     context.Mm(height));
    if (!picture.isNull()) {
      // A 400 x 200 picture in a 34 x 34 mm box becomes 34 x 17 mm and is then centred with 8.5 mm
      // free above and below. Small pictures are enlarged the same way.
      const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
      const QRectF target(box.left() + (box.width() - size.width()) / 2,
                          box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, picture);
    }
    if (frame) {
      painter.setPen(QPen(Qt::black, context.Mm(0.3)));
      // The frame is drawn over the picture, so a brush left set on the painter would fill the box
      // and hide it.
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
    }
  };
  return band;
}

TReportBand WrappedTextBand(const std::string& text, double points) {
  TReportBand band;
  // Of the extra 2 mm, Paint skips one above the text and the other stays free below it.
  band.Height = [text, points](const TBandContext& context) {
    return WrappedTextHeight(context, context.Font(points), context.Width, Q(text)) + context.Mm(2);
  };
  band.Paint = [text, points](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    painter.setFont(context.Font(points));
    painter.drawText(rect.adjusted(0, context.Mm(1), 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(text));
  };
  return band;
}

// Both notes start at the same height and the taller one sets the row's, so a pair stays level
// when only one of them wraps.
TReportBand NoteRowBand(const std::string& left, const std::string& right) {
  TReportBand band;
  band.Height = [left, right](const TBandContext& context) {
    // On 190 mm each column is (190 - 4) / 2 = 93 mm wide and the right one starts at 97. Paint
    // repeats this sum from its rectangle, so the two must change together.
    const double column = (context.Width - context.Mm(4)) / 2;
    const QFont font = context.Font(kLabelPoints);
    return std::max(WrappedTextHeight(context, font, column, Q(left)), WrappedTextHeight(context, font, column, Q(right))) +
           context.Mm(0.5);
  };
  band.Paint = [left, right](QPainter& painter, const QRectF& rect, const TBandContext& context) {
    const double column = (rect.width() - context.Mm(4)) / 2;
    painter.setFont(context.Font(kLabelPoints));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(QRectF(rect.left(), rect.top(), column, rect.height()), flags, Q(left));
    painter.drawText(QRectF(rect.left() + column + context.Mm(4), rect.top(), column, rect.height()), flags, Q(right));
  };
  return band;
}

}  // namespace zo
