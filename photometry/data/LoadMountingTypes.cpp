/*
 * Collects the mounting types of one article with a single joined query and folds their codes into
 * two numbers for lighting programs.
 */
#include "photometry/data/LoadMountingTypes.h"

#include <exception>

#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {

bool LoadMountingTypes(TDataLayer& layer, const std::string& articleCode, std::int32_t& dialuxMask,
                       std::int32_t& reluxCode, std::vector<std::string>& descriptions) {
  // Reset before the connection test, so the caller never sees old codes, even on false.
  dialuxMask = 0;
  reluxCode = 0;
  TOdbcConnection* connection = Cmdb_ConnectionOf(layer, "ZUZEZOV");
  if (!connection) return false;
  try {
    TOdbcStatement query(*connection);
    // The stored codes are upper case: the article's code is upper-cased so
    // that it matches them on servers that compare with case.
    query.Execute(
        "SELECT Montaggio, DESCRIZIONE, MONT_DIALUX, MONT_RELUX FROM MONTAGGI_ARTICOLI"
        " INNER JOIN MONTAGGI_ANAG_HIREZ ON MONTAGGI_ARTICOLI.Montaggio = MONTAGGI_ANAG_HIREZ.COD_MONT"
        " WHERE MONTAGGI_ARTICOLI.Articolo = ? ORDER BY MONTAGGI_ARTICOLI.Montaggio",
        {UpperCase(articleCode)});
    const int description = query.FindColumn("DESCRIZIONE");
    const int dialux = query.FindColumn("MONT_DIALUX");
    const int relux = query.FindColumn("MONT_RELUX");
    bool any = false;
    while (query.Fetch()) {
      any = true;
      descriptions.push_back(query.Value(description).IsNull() ? std::string() : query.Value(description).AsString());
      // Codes combine as bits: 1 and 4 give 5. Null adds nothing.
      if (!query.Value(dialux).IsNull()) dialuxMask |= static_cast<std::int32_t>(query.Value(dialux).AsInteger());
      // Overwritten by each row, so a null in the last row gives 0 even if earlier rows had a
      // code.
      reluxCode = query.Value(relux).IsNull() ? 0 : static_cast<std::int32_t>(query.Value(relux).AsInteger());
    }
    return any;
  } catch (const std::exception&) {
    // Descriptions and codes gathered before the failure stay in the outputs, so the caller must
    // check the result.
    return false;
  }
}

}  // namespace zo
