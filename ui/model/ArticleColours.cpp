/*
 * Reads an article's colours from the catalogue database and builds the lines the dialog lists;
 * ColourOfEntry cuts the code back out of such a line. The two must agree on the entry's format,
 * so a change to one needs a change to the other.
 */
#include "ui/model/ArticleColours.h"

#include <exception>

#include "app/EngineLog.h"
#include "app/data/TableAccess.h"
#include "config/CatalogueDescriptions.h"
#include "platform/Cp1252.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {

std::vector<std::string> ReadArticleColours(TDataLayer& layer, const TCatalogueTables& catalogue,
                                            std::string_view code, bool excludeWithdrawn, std::int32_t language) {
  std::vector<std::string> entries;
  if (code.empty()) return entries;
  TOdbcConnection* connection = Cmdb_ConnectionOf(layer, "ZUZEZOV");
  // No connection gives an empty list without a log line; a failing query is logged.
  if (!connection) return entries;
  try {
    TOdbcStatement query(*connection);
    // In key order, as the table lists them, on every engine.
    query.Execute(connection->Dialect().Select("COLORI_ARTICOLI", "ARTICOLO = ?") + " ORDER BY Colore",
                  {TVariant(std::string(code))});
    const int colour = query.FindColumn("Colore");
    const int state = query.FindColumn("Stato");
    // Colore is required, Stato is not: without a Stato column no colour is left out.
    if (colour < 0) return entries;
    while (query.Fetch()) {
      if (excludeWithdrawn && state >= 0 && query.Value(state).AsString() == kWithdrawnColourState) continue;
      const std::string value = query.Value(colour).AsString();
      entries.push_back(value + " - " + GetColourDescription(catalogue, value, language));
    }
  } catch (const std::exception& error) {
    // The list stays as far as it got: the dialog works without colours.
    LogProc("ReadArticleColours - " + std::string(error.what()));
  }
  return entries;
}

// "123 - Red" gives "123". This relies on codes of three characters, since a shorter one would
// bring the blank along.
std::string ColourOfEntry(std::string_view entry) { return Utf8Substr(entry, 0, 3); }

}  // namespace zo
