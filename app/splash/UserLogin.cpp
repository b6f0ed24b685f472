/*
 * Opens the users table for a single lookup, has GetDiritti turn login and password into a rights
 * number, and closes the table again; both functions log standard exceptions and return a number
 * instead of passing them on.
 */
#include "app/splash/UserLogin.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"

namespace zo {

std::int32_t CheckUserLogin(TDataLayer& layer, const std::string& /*dataFolder*/, const std::string& login,
                            const std::string& password) {
  // Set before the try, so a failed or throwing open still returns the default.
  std::int32_t rights = kDefaultRights;
  try {
    std::unique_ptr<TR8Table> users;
    if (Cmdb_OpenTable(layer, users, kAliasNetwork, "UTENTI", true, "Utente") && users) {
      LogProc("Aperta tabella Utenti");
      rights = GetDiritti(*users, login, password);
      // The rights are already stored here, so a close that throws is logged without losing them.
      Cmdb_CloseTable(users);
    } else {
      LogProc("Errore apertura tabella Utenti");
    }
  } catch (const std::exception& error) {
    LogProc(std::string("Error opening tabella Utenti: ") + error.what());
  }
  return rights;
}

std::int32_t GetDiritti(TR8Table& users, const std::string& login, const std::string& password) {
  try {
    if (!Cmdb_FindKey(users, {TVariant(login)})) {
      LogProc("Errore ricerca chiave nella tabella Utenti");
      return kDefaultRights;
    }
    const std::string user = users.FieldByName("Utente").AsString();
    const std::string stored = users.FieldByName("Password").AsString();
    // Comparing the name again rejects a row the key search might match more loosely, such as
    // "ROSSI" for "rossi".
    if (user.empty() || stored.empty() || user != login || stored != password) return kDefaultRights;
    const TField* rights = users.FindField("Diritti");
    if (!rights) return kDefaultRights;
    const std::int64_t value = rights->AsInteger();
    // Clamping keeps an oversized value from wrapping: 3000000000 gives 2147483647, not
    // -1294967296.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  } catch (const std::exception& error) {
    LogProc(std::string("Error GetDiritti: ") + error.what());
    return kDefaultRights;
  }
}

}  // namespace zo
