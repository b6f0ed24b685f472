/*
 * Turns a recorded report into one string of RTF or XML and hands it to ReplaceFileContents in a
 * single call. Both writers go through the pages from 1 and pick out each page's texts, then its
 * pictures, so the recorded order holds within each kind. Places arrive in millimetres from the
 * corner of the printable area: XML passes them on as they are, RTF adds the margin and converts
 * to twips.
 */
#include "export/gui/ReportDocuments.h"

#include <QBuffer>
#include <QByteArray>
#include <cmath>
#include <cstdint>

#include "app/modules/FileErrorReason.h"
#include "platform/NumberFormat.h"
#include "platform/ReplaceFileContents.h"

namespace zo {
namespace {

// Must agree with the margins the report was laid out with, and with the 567 twips in the RTF
// header (10 * 1440 / 25.4 = 566.9).
constexpr double kMarginMm = 10;

std::string Written(const std::string& file, const std::string& bytes) {
  const std::error_code error = ReplaceFileContents(file, bytes, 0644, TFileMode::KeepExisting);
  return error ? FileErrorReason(error) : std::string();
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// RTF: twips from the page's corner, texts in 7-bit with \u escapes.
long Twips(double millimetres) { return std::lround(millimetres * 1440 / 25.4); }

std::string RtfText(const QString& text) {
  std::string out;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit == '\\' || unit == '{' || unit == '}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == '\t') {
      // The space ends the control word and is not shown as text.
      out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit >= 0x80) {
      // Signed 16 bits, each half of a surrogate pair on its own, "?" for readers without Unicode.
      out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
    }
  }
  return out;
}

// A frame placed on its page, as wide as its content.
std::string RtfFrame(const QRectF& place) {
  // The result ends in a number, so what follows must begin with a backslash or a space; a digit
  // would be read as part of the width. The width gets 20 twips (one point) of slack and stays
  // above zero.
  return "\\pard\\pvpg\\phpg\\posx" + std::to_string(Twips(kMarginMm + place.x())) + "\\posy" +
         std::to_string(Twips(kMarginMm + place.y())) + "\\absw" +
         std::to_string(std::max(1L, Twips(place.width()) + 20));
}

// XML: ISO-8859-1, every other character as a reference.
std::string XmlText(const QString& text) {
  std::string out;
  // UCS-4 joins surrogate pairs, so U+1F600 becomes the single reference &#128512; and not two
  // invalid halves.
  for (const char32_t c : text.toUcs4()) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;  // not allowed in XML 1.0
        // Code points below 0x100 have the same value in ISO-8859-1, so one byte is enough. The
        // result is not UTF-8 and must not be decoded as such.
        if (c < 0x100) {
          out += static_cast<char>(c);
        } else {
          out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        }
    }
  }
  return out;
}

std::string XmlText(const std::string& utf8) { return XmlText(QString::fromStdString(utf8)); }

std::string XmlPlace(const QRectF& place) {
  return "left=\"" + FormatFixed(place.x(), 2) + "\" top=\"" + FormatFixed(place.y(), 2) + "\" width=\"" +
         FormatFixed(place.width(), 2) + "\" height=\"" + FormatFixed(place.height(), 2) + "\"";
}

}  // namespace

std::string WriteReportRtf(const TRecordedReport& report, const TReportDocumentInfo& info, const std::string& file) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
      "{\\info{\\title " + RtfText(QString::fromStdString(info.Title)) + "}{\\author " +
      RtfText(QString::fromStdString(info.Author)) + "}}\n"
      "\\paperw11906\\paperh16838\\margl567\\margr567\\margt567\\margb567\n";
  for (std::int32_t page = 1; page <= report.PageCount; ++page) {
    // Frames are placed relative to the page they fall on, so the break has to come before the
    // page's first frame.
    if (page > 1) rtf += "\\page\n";
    for (const TRecordedText& text : report.Texts) {
      if (text.Page != page) continue;
      // RTF counts font sizes in half points: 10.5 points are written as 21. The braces keep font
      // and frame settings from reaching the next text.
      rtf += "{" + RtfFrame(text.Box) + "\\plain\\f0\\fs" + std::to_string(std::lround(text.Points * 2)) +
             (text.Font.bold() ? "\\b " : " ") + RtfText(text.Text) + "\\par}\n";
    }
    for (const TRecordedPicture& picture : report.Pictures) {
      if (picture.Page != page) continue;
      // The goal sizes in twips set the printed size whatever the pixel count: a picture 25.4 mm
      // wide gets 1440. The line break after them separates the last number from the hex digits.
      rtf += "{" + RtfFrame(picture.Place) + " {\\pict\\pngblip\\picw" +
             std::to_string(picture.Image.width()) + "\\pich" + std::to_string(picture.Image.height()) +
             "\\picwgoal" + std::to_string(Twips(picture.Place.width())) + "\\pichgoal" +
             std::to_string(Twips(picture.Place.height())) + "\n" + Png(picture.Image).toHex().toStdString() +
             "}\\par}\n";
    }
  }
  rtf += "}\n";
  return Written(file, rtf);
}

std::string WriteReportXml(const TRecordedReport& report, const TReportDocumentInfo& info,
                           const std::string& stylesheet, const std::string& file) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"" +
                    XmlText(stylesheet) + "\"?>\n<report title=\"" + XmlText(info.Title) + "\" creator=\"" +
                    XmlText(info.Author) + "\" rights=\"" + XmlText(info.Rights) + "\" pages=\"" +
                    std::to_string(report.PageCount) + "\">\n";
  // A page with nothing recorded still gets its element, so the elements match the pages
  // attribute.
  for (std::int32_t page = 1; page <= report.PageCount; ++page) {
    xml += " <page number=\"" + std::to_string(page) + "\">\n";
    for (const TRecordedText& text : report.Texts) {
      if (text.Page != page) continue;
      xml += "  <text " + XmlPlace(text.Box) + " font=\"" + XmlText(text.Font.family()) + "\" points=\"" +
             FormatFixed(text.Points, 2) + "\"" + (text.Font.bold() ? " bold=\"true\"" : "") + ">" + XmlText(text.Text) +
             "</text>\n";
    }
    for (const TRecordedPicture& picture : report.Pictures) {
      if (picture.Page != page) continue;
      // Base64 contains no character that XML would need escaped.
      xml += "  <picture " + XmlPlace(picture.Place) + " format=\"png\">" +
             Png(picture.Image).toBase64().toStdString() + "</picture>\n";
    }
    xml += " </page>\n";
  }
  xml += "</report>\n";
  return Written(file, xml);
}

}  // namespace zo
