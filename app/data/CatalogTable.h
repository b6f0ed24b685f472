#pragma once
// DB_TABLES, the catalogue of the network database: one row per data table
// with its key, policy, indexes and last-modified stamp. Every table reads
// its row when it opens, so start-up opens the catalogue first.

#include <memory>

namespace zo {

class TDataLayer;
class TR8Table;

// Creates DB_TABLES on the network connection (alias ZUZEZOV), whole in
// memory and keyed by TAB_Tabella, makes it the layer's catalogue table and
// opens it. When it cannot be opened the line "Error opening Db_Tables -
// Db_Indexes" goes to the engine log and the table stays closed: tables then
// open without catalogue information.
std::unique_ptr<TR8Table> OpenCatalogTable(TDataLayer& layer);

}  // namespace zo
