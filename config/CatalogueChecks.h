#pragma once
// Whether an attribute value is valid: admitted by the product catalogue (the
// engine's product table, for body values) and allowed by the descriptor's
// value constraints. The settings CheckCatalogo and CheckSpeciali and the
// program language choose how the catalogue is read.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"

namespace zo {

// Catalogue states of a body value, as the value list shows them.
inline constexpr std::int32_t kBodyNotOffered = -2;  // left out of the value list
inline constexpr std::int32_t kBodyNoState = -1;
inline constexpr std::int32_t kBodyMissing = 0;  // article missing or blocked
inline constexpr std::int32_t kBodyOffered = 1;
inline constexpr std::int32_t kBodyOtherLanguage = 2;  // active, not offered in this language
inline constexpr std::int32_t kBodyNew = 3;

// Whether the catalogue admits the value of attribute a: always for
// anything but a body value looked up while CheckCatalogo is on.
bool IsCatalogueBodyEnabled(TConfigEngine& engine, int a, std::string_view value);

// The catalogue state of a body value while CheckCatalogo is off.
std::int32_t GetCatalogueBodyState(TConfigEngine& engine, int a, std::string_view value);

// Checks the current value of a; a failure leaves its message in
// LastCheckMessage.
bool CheckAttribValue(TConfigEngine& engine, int a);

// Checks the value for a; a value missing from the catalogue or from the
// attribute's values is written to the engine log.
bool LogAttribValueCheck(TConfigEngine& engine, int a, std::string_view value);

// The article's short text (PR2_A003) of a body value; empty when there is
// none to look up or the article is missing.
std::string GetArticleFieldA003(TConfigEngine& engine, int a, std::string_view value);

}  // namespace zo
