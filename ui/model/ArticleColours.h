#pragma once
// The colours the catalogue offers an article in (table COLORI_ARTICOLI of
// the network database), as the code-list dialog lists them: the colour code,
// " - " and the colour's description in the user's language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/CatalogueTables.h"

namespace zo {

class TDataLayer;

// "FPRO" in Stato marks a colour that is no longer offered.
inline constexpr std::string_view kWithdrawnColourState = "FPRO";

// The entries of the article `code` in table order, withdrawn colours left
// out when asked. An empty code, a database that cannot be reached and a
// query that fails give no entries. The code goes to the server as a
// parameter of the statement, never inside its text.
std::vector<std::string> ReadArticleColours(TDataLayer& layer, const TCatalogueTables& catalogue,
                                            std::string_view code, bool excludeWithdrawn, std::int32_t language);

// The colour code of an entry: its first three characters.
std::string ColourOfEntry(std::string_view entry);

}  // namespace zo
