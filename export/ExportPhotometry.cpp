/*
 * Reads coefficients, lamps, product rows and LED wavelengths from the photometric tables and
 * gathers what one EULUMDAT file needs in a TEulumdatSources. The tables are cursors: a lookup
 * sets the index, seeks, and then reads fields from the row it landed on, so the order of these
 * steps matters. EulumdatSources opens the tables, searches the product, copies its row, and then
 * reads the lamp rows, the header and the lamp. The curve is not loaded there; the result carries
 * a LoadCurve function that does it when called.
 */
#include "export/ExportPhotometry.h"

#include <exception>
#include <memory>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/PhotometricLayerRecords.h"
#include "config/ProductSearch.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"
#include "photometry/data/ProductLampTables.h"
#include "photometry/data/ReadLampRecord.h"
#include "photometry/data/ReadProductPhotometry.h"
#include "platform/Field.h"

namespace zo {

namespace {

// A column the table lacks and a null value both come back as nullptr, so the readers below treat
// them alike: Text and Number give nullopt, NumberOr0 gives 0.
const TField* Present(const TR8Table& table, const char* name) {
  const TField* field = table.FindField(name);
  return field && !field->IsNull() ? field : nullptr;
}

std::optional<std::string> Text(const TR8Table& table, const char* name) {
  if (const TField* field = Present(table, name)) return field->AsString();
  return std::nullopt;
}

std::optional<double> Number(const TR8Table& table, const char* name) {
  if (const TField* field = Present(table, name)) return field->AsFloat();
  return std::nullopt;
}

double NumberOr0(const TR8Table& table, const char* name) { return Number(table, name).value_or(0.0); }

// The product photometry row the products table stands on.
TProductPhotometry ProductRow(const TR8Table& products, bool hasCoefficient) {
  TProductPhotometry p;
  p.ProductId = static_cast<int>(NumberOr0(products, "Prodotto id"));
  // OwnCoefficient stays empty both when the search found no pair and when the column is null.
  if (hasCoefficient) p.OwnCoefficient = Number(products, "Coefficiente fotometrica");
  p.Version = Text(products, "Versione");
  p.Format = Text(products, "Formato");
  p.MeasurementReport = Text(products, "Protocollo misurazione");
  p.LuminaireName = Text(products, "Nome apparecchio");
  p.LuminaireNumber = Text(products, "Numero apparecchio");
  p.MeasurementDate = Text(products, "Data misura");
  p.Responsible = Text(products, "Responsabile");
  p.Length = NumberOr0(products, "Lunghezza_diametro");
  p.Width = NumberOr0(products, "Larghezza");
  p.Height = NumberOr0(products, "Altezza");
  p.LuminousLength = NumberOr0(products, "Lunghezza s_ emittente");
  p.LuminousWidth = NumberOr0(products, "Larghezza s_ emittente");
  p.LuminousHeightC0 = NumberOr0(products, "Altezza emittente C0");
  p.LuminousHeightC90 = NumberOr0(products, "Altezza emittente C90");
  p.LuminousHeightC180 = NumberOr0(products, "Altezza emittente C180");
  p.LuminousHeightC270 = NumberOr0(products, "Altezza emittente C270");
  // Kept optional, unlike the dimensions above, so that a null scale factor stays distinct from a
  // stored 0.
  p.ConversionFactor = Number(products, "Fattore di scala");
  p.Tilt = Number(products, "Inclinazione");
  return p;
}

// The product's rows of the product-lamp table, in key order.
std::vector<TProductLampRow> LampRows(TR8Table& pairs, int productId) {
  std::vector<TProductLampRow> rows;
  Cmdb_SetIndex(pairs, "Prodotto id;Lampada id");
  // The seek names just the first of the two key columns, so the loop has to check the product id
  // itself. It stops at the first row of another product, and a seek that lands on another product
  // yields an empty list.
  Cmdb_FindNearest(pairs, {TVariant(productId)});
  for (; !pairs.Eof() && static_cast<int>(NumberOr0(pairs, "Prodotto id")) == productId; pairs.Next())
    rows.push_back({static_cast<int>(NumberOr0(pairs, "Lampada id")), static_cast<int>(NumberOr0(pairs, "Numero lampade")),
                    NumberOr0(pairs, "Perdite")});
  return rows;
}

// Gives nullopt for an empty code or one the table lacks. In a row that is found, null columns
// become 0 or an empty string and cannot be told from stored ones.
std::optional<TEulumdatLamp> LampRow(TR8Table& lamps, const std::string& lampCode) {
  if (lampCode.empty()) return std::nullopt;
  Cmdb_SetIndex(lamps, "Lampada");
  if (!Cmdb_FindKey(lamps, {TVariant(lampCode)})) return std::nullopt;
  TEulumdatLamp lamp;
  lamp.Id = static_cast<int>(NumberOr0(lamps, "Id"));
  lamp.Type = Text(lamps, "Dummy1").value_or("");
  lamp.Base = Text(lamps, "Attacco").value_or("");
  lamp.Power = NumberOr0(lamps, "Potenza");
  lamp.Flux = NumberOr0(lamps, "Flusso");
  lamp.ColourTemperature = static_cast<int>(NumberOr0(lamps, "Temperatura colore"));
  lamp.Chromaticity = Text(lamps, "Cromaticita").value_or("");
  lamp.ColourRendering = static_cast<int>(NumberOr0(lamps, "IRC"));
  return lamp;
}

// The wavelengths of the lamp's rows of the LED table; nullopt when the
// table does not open.
std::optional<std::vector<double>> LedWavelengths(TDataLayer& layer, int lampId) {
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(layer, table, "ZUZEZOV", "LAMPADE_LED", false, "")) return std::nullopt;
  std::vector<double> wavelengths;
  try {
    Cmdb_SetIndex(*table, "Id Lampada;Id LED");
    Cmdb_FindNearest(*table, {TVariant(lampId)});
    for (; !table->Eof() && static_cast<int>(NumberOr0(*table, "Id Lampada")) == lampId; table->Next())
      wavelengths.push_back(NumberOr0(*table, "Lunghezza Onda"));
  } catch (const std::exception&) {
    // A failure while reading drops the wavelengths gathered so far and goes on to the close, so
    // the caller gets an empty list and not a partial one.
    wavelengths.clear();
  }
  Cmdb_CloseTable(table);
  return wavelengths;
}

}  // namespace

bool TDatabaseExportPhotometry::ReadLamp(const std::string& lampCode, TLampRecord& lamp) {
  return ReadLampRecord(layer_, 0, lampCode, true, lamp);
}

std::optional<double> TDatabaseExportPhotometry::Coefficient(const std::string& accessory, const std::string& colour) {
  TR8Table* table = foto_.A2Coef.get();
  if (!table || !table->Active()) return std::nullopt;
  Cmdb_SetIndex(*table, "CF_Accessorio;CF_Colore");
  if (!Cmdb_FindKey(*table, {TVariant(accessory), TVariant(colour)})) return std::nullopt;
  // A key that exists with a null coefficient gives 0, not nullopt.
  return NumberOr0(*table, "CF_Coeff");
}

// Both strings are written only after the key is found, so on false the caller's values are
// unchanged.
bool TDatabaseExportPhotometry::ReadLampNames(const std::string& lampCode, std::string& base, std::string& english) {
  TProductLampTables open;
  if (lampCode.empty() || !GetProductLampTables(layer_, foto_, open, true) || !open.lamps) return false;
  Cmdb_SetIndex(*open.lamps, "Lampada");
  if (!Cmdb_FindKey(*open.lamps, {TVariant(lampCode)})) return false;
  base = Text(*open.lamps, "Attacco").value_or("");
  english = Text(*open.lamps, "Descrizione inglese").value_or("");
  return true;
}

TEulumdatSources TDatabaseExportPhotometry::EulumdatSources(std::vector<std::string>& productCodes,
                                                            const std::string& curveCode, const std::string& lampCode,
                                                            TProductPhotometryHeader& header) {
  header = TProductPhotometryHeader{};
  TEulumdatSources sources;
  TProductLampTables open;
  if (!GetProductLampTables(layer_, foto_, open, true) || !open.products || !open.productLamps || !open.lamps) {
    // Tells tables that did not open apart from a search without a hit. On this path LoadCurve is
    // not set and the header keeps its cleared state.
    sources.TablesOpen = false;
    return sources;
  }
  TPhotometricLayerRecords records(layer_, foto_);
  const TProductSearchTables tables{open.productLamps, open.lamps, open.product, open.products};
  TProductHit hit;
  bool found = false;
  bool pairFound = false;
  FindProductPhotometry(records, foto_, kNetworkDatabase, tables, productCodes, curveCode, lampCode, hit, found,
                        pairFound);
  if (found) {
    // The search leaves the products table on the product's row.
    sources.Product = ProductRow(*open.products, pairFound);
    // Uses the id from the row just copied, so ProductRow has to run first.
    sources.Product->LampRows = LampRows(*open.productLamps, sources.Product->ProductId);
    // The lamp code and the count are set before the call, so ReadProductPhotometry receives a
    // header that already holds its one lamp set.
    header.Lamps[0].Code = lampCode;
    header.LampCount = 1;
    ReadProductPhotometry(layer_, open, hit.Code, header, true);
  }
  // Set again outside the branch, so the count is 1 also when no product was found, and whatever
  // the read above left in it.
  header.LampCount = 1;
  // The lamp is looked up by code whether or not a product was found. Its LED rows are keyed by
  // the Id in that row, so without a lamp LedWavelengths is not filled.
  sources.Lamp = LampRow(*open.lamps, lampCode);
  if (sources.Lamp) sources.LedWavelengths = LedWavelengths(layer_, sources.Lamp->Id);
  // The function is returned inside the sources and may run after this call. Capturing these
  // references instead of the object ties it to the layer and the TDMFoto, which must outlive the
  // sources.
  TDataLayer& layer = layer_;
  TDMFoto& foto = foto_;
  sources.LoadCurve = [&layer, &foto](const std::string& code, double coefficient, double rotationA, double rotationB,
                                      TLoadedCurve& curve) {
    TCurveLoadOptions options;
    options.ApplyFilters = true;
    options.KeepUnits = true;  // the file's intensities are candela per 1,000 lumens
    options.KeepStoredGrid = true;
    options.Multiplier = coefficient;
    options.Azimuth = rotationA;
    options.Inclination = rotationB;
    std::optional<TCurveHeader> loaded;
    const int result =
        LoadPhotometryByCurveCode(layer, OpenCurveTables(foto, true), code, options, loaded, curve.Table, curve.Failure);
    // The header is handed over only when the loader reports success and gave one; otherwise
    // curve.Header stays as the caller passed it, and the result code tells the outcome.
    if (result == kCurveLoaded && loaded) curve.Header = std::move(*loaded);
    return result;
  };
  return sources;
}

}  // namespace zo
