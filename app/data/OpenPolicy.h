#pragma once
// How a table fills its memory: the whole table at open, one row and then
// on demand, from a local cache file, or not from any server at all. The
// names are also the values of DB_TABLES.TAB_Policy.

#include <optional>
#include <string_view>

namespace zo {

enum class TOpenPolicy {
  toco_memory = 0,
  toco_memory_down_time = 1,
  toco_memory_refresh_time = 2,
  toco_query_on_demand = 3,
  toco_query_on_demand_no_elapsed = 4,
  toco_memory_memory = 5,
  toco_memory_local_cached = 6,
  toco_memory_local_cached_once = 7,
};

const char* OpenPolicyName(TOpenPolicy policy);
// The policy whose name is exactly this text; nullopt for any other text.
std::optional<TOpenPolicy> OpenPolicyNamed(std::string_view name);
// Policies that load the whole table at open (all but the on-demand ones and
// the pure memory table).
bool LoadsWholeTable(TOpenPolicy policy);

}  // namespace zo
