/*
 * Converts open policies to their names and back, and tells which of them load the whole table.
 */
#include "app/data/OpenPolicy.h"

namespace zo {
namespace {

// The position is the enumerator's value, 3 being toco_query_on_demand; both conversions rely on
// this order, so a new policy needs its name at the matching place.
constexpr const char* kNames[] = {
    "toco_memory",          "toco_memory_down_time",           "toco_memory_refresh_time",
    "toco_query_on_demand", "toco_query_on_demand_no_elapsed", "toco_memory_memory",
    "toco_memory_local_cached", "toco_memory_local_cached_once"};

}  // namespace

const char* OpenPolicyName(TOpenPolicy policy) { return kNames[static_cast<int>(policy)]; }

std::optional<TOpenPolicy> OpenPolicyNamed(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
    if (name == kNames[i]) return static_cast<TOpenPolicy>(i);
  return std::nullopt;
}

bool LoadsWholeTable(TOpenPolicy policy) {
  return policy != TOpenPolicy::toco_query_on_demand && policy != TOpenPolicy::toco_query_on_demand_no_elapsed &&
         policy != TOpenPolicy::toco_memory_memory;
}

}  // namespace zo
