/*
 * Sets up the catalogue table, gives the layer a plain pointer to it and opens it; the caller owns
 * the object and receives it even when the open raised an exception, which is only logged.
 */
#include "app/data/CatalogTable.h"

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"

namespace zo {

std::unique_ptr<TR8Table> OpenCatalogTable(TDataLayer& layer) {
  auto catalog = std::make_unique<TR8Table>(layer, "Db_Tables");
  catalog->SetDatabaseName(kAliasNetwork);
  catalog->SetTableName("DB_TABLES");
  catalog->SetConnection(layer.NetworkConnection());
  catalog->SetTabPolicy(TOpenPolicy::toco_memory);
  catalog->SetSQL("Select * from db_Tables");
  catalog->SetIndexFieldNames("TAB_Tabella");
  layer.SetCatalogTable(catalog.get());
  try {
    catalog->Open();
  } catch (const std::exception&) {
    LogProc("Error opening Db_Tables - Db_Indexes");
  }
  return catalog;
}

}  // namespace zo
