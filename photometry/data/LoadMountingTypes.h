#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zo {

class TDataLayer;

// The mounting types of an article from the network database: each type's
// description is added to `descriptions` (entries already there stay), its
// lighting-design code is or-ed into `dialuxMask`, and `reluxCode` takes the
// other program's code of the last type (types in code order). Both codes
// start at 0. The article code is bound as a value, never pasted into the
// SQL. False when the article has no mounting or the query fails.
bool LoadMountingTypes(TDataLayer& layer, const std::string& articleCode, std::int32_t& dialuxMask,
                       std::int32_t& reluxCode, std::vector<std::string>& descriptions);

}  // namespace zo
