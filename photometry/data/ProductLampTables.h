#pragma once
// The tables that link products to lamps, of the network database (alias
// "ZUZEZOV") or the user database ("FOTOUSR"): fresh ones that the caller
// closes, or the set the photometric data module keeps open for repeated
// look-ups. Each is opened with its primary key, without loading its rows.

#include <memory>

namespace zo {

class TDataLayer;
class TDMFoto;
class TR8Table;

// The four tables of one database, in the order they open.
struct TProductLampTables {
  TR8Table* productLamps = nullptr;
  TR8Table* lamps = nullptr;
  TR8Table* product = nullptr;
  TR8Table* products = nullptr;
};

// A new lamp table ("LAMPADE" or "FOUTLAMP").
bool OpenLampTable(TDataLayer& layer, std::unique_ptr<TR8Table>& table, bool fromNetwork);

// Four new tables, opened in the order product lamps, lamps, product,
// products; the first failure stops the opening (the tables opened so far
// stay with the caller).
bool OpenProductLampTables(TDataLayer& layer, std::unique_ptr<TR8Table>& productLamps,
                           std::unique_ptr<TR8Table>& lamps, std::unique_ptr<TR8Table>& product,
                           std::unique_ptr<TR8Table>& products, bool fromNetwork);

// Closes and frees each table and clears its reference.
void CloseProductLampTables(std::unique_ptr<TR8Table>& productLamps, std::unique_ptr<TR8Table>& lamps,
                            std::unique_ptr<TR8Table>& product, std::unique_ptr<TR8Table>& products);

// The module's cached set of one database, each table opened on first use;
// false at the first that does not open (those opened so far stay cached).
bool GetProductLampTables(TDataLayer& layer, TDMFoto& module, TProductLampTables& tables, bool fromNetwork);

}  // namespace zo
