#pragma once

#include <string>

#include "photometry/data/ProductLampTables.h"
#include "photometry/data/ProductPhotometryHeader.h"

namespace zo {

class TDataLayer;

// Reads the header of a product by its code from the products table, then
// its lamps. The lamp codes are the caller's (already in header.Lamps): a lamp
// with an empty code or one the lamp table lacks is skipped; for one that is
// found the lamp id comes from the lamp table and the count and losses from
// the product's row of that lamp in the product-lamp table.
//
// With tables.products null the four tables of the network or the user
// database are opened for this call and closed after it; otherwise the given
// ones are used. False when they do not open, when the product is not found
// or when its state ("Stato") is 4; the first missing field ends the reading
// with the result still true. At most 20 lamps are read (more are logged).
bool ReadProductPhotometry(TDataLayer& layer, const TProductLampTables& tables, const std::string& productCode,
                           TProductPhotometryHeader& header, bool fromNetwork);

}  // namespace zo
