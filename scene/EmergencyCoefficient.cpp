/*
 * Builds a product key from the code parts and reads the coefficient from the first matching table
 * row.
 */
#include "scene/EmergencyCoefficient.h"

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"

namespace zo {

bool LookupEmergencyCoefficient(TR8Table* table, const TArticleCodeParts& code, std::int32_t value,
                                const std::string& keyText, double& coefficient) {
  coefficient = 1.0;
  if (table == nullptr || !table->Active() || code.First.empty()) return false;
  if (keyText.empty()) {
    coefficient = 0;
    return false;
  }
  const std::string key =
      !code.Second.empty() && code.Second != "0000" ? code.First + "+" + code.Second : code.First;
  // The values stand in the index's field order; the "*" row is tried when the exact lamp code has
  // no row.
  if (!Cmdb_FindKey(*table, {key, keyText, value}) && !Cmdb_FindKey(*table, {key, "*", value})) return false;
  coefficient = table->FieldByName("EME_Coeff").AsFloat();
  return true;
}

}  // namespace zo
