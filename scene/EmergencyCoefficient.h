#pragma once
// The emergency coefficient of a product's light source, looked up in the
// emergency table (A2_Emer) by product key, lamp code and source number.

#include <cstdint>
#include <string>

#include "app/ArticleCodeParts.h"

namespace zo {

class TR8Table;

// The table's current index is (EME_Codice, EME_Lampada, EME_Sorgente); the
// product key is the main part, joined by "+" to the body part unless that is
// empty or "0000". A row for the lamp code `keyText` wins over the row for
// "*". True when a row was found; coefficient is its EME_Coeff, else 1 (0
// without a lamp code). A missing or closed table finds nothing.
bool LookupEmergencyCoefficient(TR8Table* table, const TArticleCodeParts& code, std::int32_t value,
                                const std::string& keyText, double& coefficient);

}  // namespace zo
