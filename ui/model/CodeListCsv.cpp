/*
 * Turns a part list into the rows of a code list and writes them as semicolon-separated text.
 * FillCodeListRows completes each row, CodeListCsvText formats the rows, and WriteCodeListCsv puts
 * the result in place of the file.
 */
#include "ui/model/CodeListCsv.h"

#include <system_error>

#include "config/CatalogueDescriptions.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include "platform/ReplaceFileContents.h"
#include "ui/model/ArticleColours.h"

namespace zo {
namespace {

void AppendQuoted(std::string& line, std::string_view field) {
  line += '"';
  for (const char c : field) {
    // A quote inside a field is doubled so that it does not end the field: 5"A becomes "5""A".
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

std::vector<TCodeListRow> FillCodeListRows(const TPartList& parts, const TArticleColourLookup& colours,
                                           const TCatalogueTables& catalogue, std::int32_t language) {
  std::vector<TCodeListRow> rows;
  for (const Lds_partlist_item& item : parts) {
    // A part without a code gives no row; parts sharing a code are not merged and keep a row each.
    if (item.Code.empty()) continue;
    TCodeListRow row{item.Code, item.Color, GetBodyDescription(catalogue, item.Code, language), item.Qty};
    if (row.Colour.empty()) {
      const std::vector<std::string> offered = colours(item.Code);
      // Only a single offered colour is unambiguous; with none or several the colour stays empty.
      if (offered.size() == 1) row.Colour = ColourOfEntry(offered.front());
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CodeListQuantity(double qty) { return FormatFixed(qty, 0); }

std::string CodeListCsvText(const std::vector<TCodeListRow>& rows) {
  std::string text;
  for (const TCodeListRow& row : rows) {
    std::string line;
    AppendQuoted(line, row.Code);
    line += ';';
    AppendQuoted(line, row.Colour);
    // The quantity goes unquoted and without decimals, as in "A1";"White";3, and CR LF ends every
    // row, the last included.
    line += ';' + CodeListQuantity(row.Qty) + "\r\n";
    text += Utf8ToCp1252(line);
  }
  return text;
}

std::error_code WriteCodeListCsv(const std::filesystem::path& file, const std::vector<TCodeListRow>& rows) {
  // Written whole beside the old file and renamed over it: an export that
  // fails leaves the earlier list as it was.
  return ReplaceFileContents(file, CodeListCsvText(rows), 0644, TFileMode::KeepExisting);
}

}  // namespace zo
