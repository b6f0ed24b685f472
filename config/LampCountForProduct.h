#pragma once
// The number of lamps of one lamp per product, for the part list: the
// product of a code list is searched in the product tables of the network
// or the user database (code combinations, then the codes and their base
// code, then products beginning with a code), and its product-lamp pair
// gives the count.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TDataLayer;

// Results of GetLampCountForProduct.
inline constexpr std::int32_t kLampCountRead = 1;
inline constexpr std::int32_t kLampTablesUnavailable = -1;
inline constexpr std::int32_t kLampNotFound = -16;
inline constexpr std::int32_t kLampCountNotPositive = -17;

struct TLampCount {
  std::int32_t Result = kLampTablesUnavailable;
  std::int32_t Count = 1;  // 1 unless Result is kLampCountRead
  bool ProductFound = false;
  bool LampFound = false;
};

// databaseFlag 1: the network tables PRODOTTI, LAMPADE, PRODLAMP (alias
// ZUZEZOV); 0: the user tables FOUTPROD, FOUTLAMP, FOUTPLAM (alias FOTOUSR).
// Empty lines of the code list name no product. Never raises.
TLampCount GetLampCountForProduct(TDataLayer& layer, const std::vector<std::string>& codeList,
                                  std::string_view lampCode, int databaseFlag);

// Every ordered arrangement of 4, then 3, then 2 distinct lines of the code
// list with the lamp code added (when given and absent), joined by "+",
// without repeats.
std::vector<std::string> BuildCodeCombinations(const std::vector<std::string>& codeList, std::string_view lampCode);

}  // namespace zo
