/*
 * Fills a product header from the products table and then completes the lamps whose codes the
 * caller has put in it. ReadProductPhotometry picks the given tables or opens its own set,
 * ReadHeaderFields copies the product's row, and ReadLamps runs only after that row was read in
 * full. The header is filled in place, so whatever was read before a stop stays in it.
 */
#include "photometry/data/ReadProductPhotometry.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "app/EngineLog.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/RecordFieldReader.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::int32_t kWithdrawn = 4;

// False only for a withdrawn product; a missing field just ends the reading.
bool ReadHeaderFields(const TR8Table& products, TProductPhotometryHeader& header, bool& complete) {
  TRecordFieldReader read(products);
  read.Integer("Prodotto id", header.ProductId);
  read.Text("Codice prodotto", 40, header.ProductCode);
  read.Integer("Produttore", header.Maker);
  // The state is judged only when it was really read, so an old value in the caller's header
  // cannot reject the product. On rejection the id, code and maker are already stored.
  if (read.Integer("Stato", header.State) && header.State == kWithdrawn) return false;
  read.Integer("Famiglia", header.Family);
  read.Text("Banca dati", 10, header.DataBank);
  read.Text("Versione", 10, header.Version);
  read.Text("Formato", 20, header.Format);
  read.Text("Protocollo misurazione", 78, header.MeasuringProtocol);
  read.Text("Nome apparecchio", 78, header.LuminaireName);
  read.Text("Numero apparecchio", 78, header.LuminaireNumber);
  read.Text("Nome file", 8, header.FileName);
  read.Integer("Codice foto", header.PhotoCode);
  read.Integer("Fotometrica", header.Photometry);
  read.Date("Data misura", header.MeasuringDate);
  read.Text("Responsabile", 30, header.PersonInCharge);
  read.Integer("Lunghezza_diametro", header.LengthOrDiameter);
  read.Integer("Larghezza", header.Width);
  read.Integer("Altezza", header.Height);
  read.Integer("Lunghezza s_ emittente", header.EmittingLength);
  read.Integer("Larghezza s_ emittente", header.EmittingWidth);
  read.Integer("Altezza emittente C0", header.EmittingHeight[0]);
  read.Integer("Altezza emittente C90", header.EmittingHeight[1]);
  read.Integer("Altezza emittente C180", header.EmittingHeight[2]);
  read.Integer("Altezza emittente C270", header.EmittingHeight[3]);
  read.Real("Fattore di scala", header.ScaleFactor);
  read.Real("Inclinazione", header.Inclination);
  // The lamp count is the last field read, so a complete header means the count is this product's
  // own.
  read.Integer("Lampade", header.LampCount);
  complete = read.Complete();
  return true;
}

void ReadLamps(TR8Table& productLamps, TR8Table& lamps, TProductPhotometryHeader& header) {
  // The lamp arrays have kMaxProductLamps elements, so a larger count has to be cut before the
  // loop indexes them; 25 becomes 20 in the header too.
  if (header.LampCount > kMaxProductLamps) {
    LogProc("ReadProductPhotometry: " + header.ProductCode + " has " + std::to_string(header.LampCount) +
            " lamps, read up to " + std::to_string(kMaxProductLamps));
    header.LampCount = kMaxProductLamps;
  }
  Cmdb_SetIndex(lamps, "Lampada");
  // The key order must match the values searched below: product id first, then lamp id.
  Cmdb_SetIndex(productLamps, "Prodotto id;Lampada id");
  for (int i = 0; i < std::max(header.LampCount, 0); ++i) {
    TLampRecord& lamp = header.Lamps[i];
    if (lamp.Code.empty() || !Cmdb_FindKey(lamps, {lamp.Code})) continue;
    // The id is taken from the lamp row because it forms the second half of the product-lamp key.
    lamp.Id = static_cast<std::int32_t>(lamps.FieldByName("Id").AsInteger());
    // The product's row of this lamp; without one the count and losses stay.
    if (!Cmdb_FindKey(productLamps, {header.ProductId, lamp.Id})) continue;
    TRecordFieldReader read(productLamps);
    read.Integer("Prodotto id", header.ProductId);
    read.Integer("Lampada id", lamp.Id);
    read.Integer("Numero lampade", header.LampEntries[i].LampNumber);
    read.Real("Perdite", header.LampEntries[i].Losses);
    // The field names are the same for each lamp's row, so one that is missing here would be
    // missing for the next lamp as well.
    if (!read.Complete()) return;
  }
}

}  // namespace

bool ReadProductPhotometry(TDataLayer& layer, const TProductLampTables& tables, const std::string& productCode,
                           TProductPhotometryHeader& header, bool fromNetwork) {
  // Only the copy in the header is cut to 40 characters; the search below uses the code as given.
  header.ProductCode = Utf8Substr(productCode, 0, 40);
  std::unique_ptr<TR8Table> ownProductLamps, ownLamps, ownProduct, ownProducts;
  struct TCloser {
    std::unique_ptr<TR8Table>&a, &b, &c, &d;
    // Runs on every return, so tables opened before a later one failed are closed too. It touches
    // only the local pointers and leaves the caller's tables open.
    ~TCloser() { CloseProductLampTables(a, b, c, d); }
  } closer{ownProductLamps, ownLamps, ownProduct, ownProducts};
  TProductLampTables use = tables;
  // The products pointer alone decides. A given set without productLamps or lamps is still used,
  // but then only the header is read.
  if (!use.products) {
    if (!OpenProductLampTables(layer, ownProductLamps, ownLamps, ownProduct, ownProducts, fromNetwork)) return false;
    use = {ownProductLamps.get(), ownLamps.get(), ownProduct.get(), ownProducts.get()};
  }
  try {
    Cmdb_SetIndex(*use.products, "Codice prodotto");
    header.Text.clear();
    if (!Cmdb_FindKey(*use.products, {productCode})) return false;
    bool complete = false;
    if (!ReadHeaderFields(*use.products, header, complete)) return false;
    if (complete && use.productLamps && use.lamps) ReadLamps(*use.productLamps, *use.lamps, header);
  } catch (const std::exception&) {
    // A value that does not convert ends the reading like a missing field.
  }
  return true;
}

}  // namespace zo
