#pragma once
// The product search's readers over the photometric layer: the product-lamp
// tables kept by the photometric data module, ReadLampRecord and
// ReadProductPhotometry.

#include "config/ProductSearch.h"

namespace zo {

class TDataLayer;

class TPhotometricLayerRecords : public TPhotometricRecords {
 public:
  TPhotometricLayerRecords(TDataLayer& layer, TDMFoto& foto) : layer_(layer), foto_(foto) {}

  [[nodiscard]] bool ProductLampTables(int database, TProductSearchTables& tables) override;
  [[nodiscard]] bool ReadLamp(int database, const std::string& lampCode, TLampFigures& lamp) override;
  [[nodiscard]] bool ReadProduct(int database, const TProductSearchTables& tables,
                                 const std::string& productCode) override;

 private:
  TDataLayer& layer_;
  TDMFoto& foto_;
};

}  // namespace zo
