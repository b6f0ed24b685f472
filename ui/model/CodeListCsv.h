#pragma once
// The code list for the quotation tool: one row per article code of the part
// list with its colour, its description and its quantity, completed by the
// user in the colour dialog and saved as a small CSV file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/CatalogueTables.h"
#include "config/PartList.h"

namespace zo {

struct TCodeListRow {
  std::string Code;
  std::string Colour;
  std::string Description;
  double Qty = 0.0;
};

// The colours offered for a code, withdrawn ones left out (ReadArticleColours).
using TArticleColourLookup = std::function<std::vector<std::string>(std::string_view code)>;

// One row per part-list item with a code, in list order. An item without a
// colour takes the article's only colour on offer, else stays without one.
// Descriptions are the body descriptions in language 1..5.
std::vector<TCodeListRow> FillCodeListRows(const TPartList& parts, const TArticleColourLookup& colours,
                                           const TCatalogueTables& catalogue, std::int32_t language);

// The quantity as written: rounded half away from zero, no decimals.
std::string CodeListQuantity(double qty);

// The file's bytes: per row "code";"colour";quantity and CR LF, in CP1252.
// A double quote inside a code or a colour is doubled, so that the field
// still ends where it should.
std::string CodeListCsvText(const std::vector<TCodeListRow>& rows);

// Writes the file whole, replacing one that exists; empty on success, else
// why it could not be written (an older list then stays as it was).
[[nodiscard]] std::error_code WriteCodeListCsv(const std::filesystem::path& file,
                                               const std::vector<TCodeListRow>& rows);

}  // namespace zo
