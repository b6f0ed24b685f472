#pragma once
// The rights of a user in the users table "UTENTI" of the network database.
// Only a matching user (login and password equal, both not empty) gets the
// rights of the row; any other case, a database failure included, gets 10,
// so the database never keeps the workstation from starting.

#include <cstdint>
#include <string>

namespace zo {

class TDataLayer;
class TR8Table;

inline constexpr std::int32_t kDefaultRights = 10;

// dataFolder is not used: the table is found through the network alias.
std::int32_t CheckUserLogin(TDataLayer& layer, const std::string& dataFolder, const std::string& login,
                            const std::string& password);

// On the open users table, keyed by "Utente".
std::int32_t GetDiritti(TR8Table& users, const std::string& login, const std::string& password);

}  // namespace zo
