/*
 * Maps a database side and a role number from 0 to 3 to an alias and table name, and opens the
 * tables either into the caller's pointers or into the module's cache. The opening functions go
 * through OpenRole, so the role order is shared by the name lists, the cache slots and
 * TProductLampTables.
 */
#include "photometry/data/ProductLampTables.h"

#include <array>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/DMFoto.h"

namespace zo {
namespace {

struct TSide {
  const char* alias;
  // The position in this list is the role number, so reordering it would open the wrong table for
  // a role.
  std::array<const char*, 4> names;  // product lamps, lamps, product, products
};
constexpr TSide kNetworkTables{"ZUZEZOV", {"PRODLAMP.DB", "LAMPADE.DB", "PRODUTTO.DB", "PRODOTTI.DB"}};
constexpr TSide kUserTables{"FOTOUSR", {"FOUTPLAM.DB", "FOUTLAMP.DB", "FOUTPROU.DB", "FOUTPROD.DB"}};

const TSide& SideOf(bool fromNetwork) { return fromNetwork ? kNetworkTables : kUserTables; }

bool OpenRole(TDataLayer& layer, std::unique_ptr<TR8Table>& table, bool fromNetwork, int role) {
  const TSide& side = SideOf(fromNetwork);
  return Cmdb_OpenTable(layer, table, side.alias, side.names[role], false, "");
}

}  // namespace

bool OpenLampTable(TDataLayer& layer, std::unique_ptr<TR8Table>& table, bool fromNetwork) {
  return OpenRole(layer, table, fromNetwork, 1);
}

bool OpenProductLampTables(TDataLayer& layer, std::unique_ptr<TR8Table>& productLamps,
                           std::unique_ptr<TR8Table>& lamps, std::unique_ptr<TR8Table>& product,
                           std::unique_ptr<TR8Table>& products, bool fromNetwork) {
  return OpenRole(layer, productLamps, fromNetwork, 0) && OpenRole(layer, lamps, fromNetwork, 1) &&
         OpenRole(layer, product, fromNetwork, 2) && OpenRole(layer, products, fromNetwork, 3);
}

void CloseProductLampTables(std::unique_ptr<TR8Table>& productLamps, std::unique_ptr<TR8Table>& lamps,
                            std::unique_ptr<TR8Table>& product, std::unique_ptr<TR8Table>& products) {
  // The list holds addresses because a unique_ptr cannot be copied into it.
  for (std::unique_ptr<TR8Table>* table : {&productLamps, &lamps, &product, &products}) Cmdb_CloseTable(*table);
}

bool GetProductLampTables(TDataLayer& layer, TDMFoto& module, TProductLampTables& tables, bool fromNetwork) {
  // The cache keeps the network set in slots 0 to 3 and the user set in 4 to 7; the user product
  // table, role 2, is slot 6.
  const int first = fromNetwork ? 0 : 4;
  for (int role = 0; role < 4; ++role) {
    std::unique_ptr<TR8Table>& cached = module.ProductLampTables[first + role];
    if (!cached && !OpenRole(layer, cached, fromNetwork, role)) return false;
  }
  // Assigned only when the whole set is open. The pointers are borrowed: the module still owns the
  // tables, so the caller must not free them.
  tables = {module.ProductLampTables[first].get(), module.ProductLampTables[first + 1].get(),
            module.ProductLampTables[first + 2].get(), module.ProductLampTables[first + 3].get()};
  return true;
}

}  // namespace zo
