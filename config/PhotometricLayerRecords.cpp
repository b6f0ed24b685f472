/*
 * Answers the product search's requests from the photometric layer, turning the database number
 * into a network flag and the layer's records into the search's own structures; ProductLampTables
 * and ReadLamp leave their output untouched on failure.
 */
#include "config/PhotometricLayerRecords.h"

#include "photometry/data/ProductLampTables.h"
#include "photometry/data/ReadLampRecord.h"
#include "photometry/data/ReadProductPhotometry.h"

namespace zo {

bool TPhotometricLayerRecords::ProductLampTables(int database, TProductSearchTables& tables) {
  TProductLampTables open;
  if (!GetProductLampTables(layer_, foto_, open, database == kNetworkDatabase)) return false;
  tables = {open.productLamps, open.lamps, open.product, open.products};
  return true;
}

bool TPhotometricLayerRecords::ReadLamp(int database, const std::string& lampCode, TLampFigures& lamp) {
  TLampRecord record;
  if (!ReadLampRecord(layer_, 0, lampCode, database == kNetworkDatabase, record)) return false;
  lamp = {record.Code,     record.Power,           static_cast<double>(record.Flux), record.Efficiency,
          record.ColourTemperature, record.ColourRendering, record.Life};
  return true;
}

bool TPhotometricLayerRecords::ReadProduct(int database, const TProductSearchTables& tables,
                                           const std::string& productCode) {
  TProductPhotometryHeader header;
  // The header is dropped: the search reads the product from the current record of the Products
  // table, so this call has to leave the table there.
  return ReadProductPhotometry(layer_, {tables.Pairs, tables.Lamps, tables.Product, tables.Products}, productCode,
                               header, database == kNetworkDatabase);
}

}  // namespace zo
