/*
 * Finds the product and lamps that go with one light source of a configuration, sums their flux
 * and works out a coefficient. FTM_TrovaProdottiELampadeCoeff gathers product codes through
 * BuildProductCodeList, then runs ReadLampFigures for each lamp, which has FindProductPhotometry
 * choose a product. The functions also talk through table cursors: a successful find leaves the
 * record whose fields are read next, so moving a table between the two changes the result. The
 * order of the code list matters too, as earlier codes are tried first.
 */
#include "config/ProductSearch.h"

#include <algorithm>
#include <cmath>

#include "app/TokenParsing.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/ArticleCode.h"
#include "config/LampCountForProduct.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "config/MatchCodeList.h"
#include "photometry/data/DMFoto.h"
#include "platform/Cp1252.h"
#include "platform/Field.h"

namespace zo {
namespace {

// Coefficients and fluxes below this count as missing, which spares an exact comparison with 0.
constexpr double kNoValue = 1e-8;
constexpr std::int32_t kWithdrawn = 4;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void AddOnce(std::vector<std::string>& lines, const std::string& line) {
  if (!Contains(lines, line)) lines.push_back(line);
}

std::string UpperCopy(std::string text) {
  UpperCaseAscii(text);
  return text;
}

bool IsNone(const std::string& value) {
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value == "N_A";
}

// The tables are 1-based and the Next counters name the first free entry, so an index of 0 fails
// here as well as one past the end.
bool AttribInUse(const TLdsTables& tables, int a) { return a >= 1 && a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; }
bool FotomInUse(const TLdsTables& tables, int p) { return p >= 1 && p < tables.Counts.NextFotom && p <= kLdsMaxFotoms; }

// A missing column reads as 0 here and in FieldInt, and as empty text in SearchFieldText, so
// callers cannot tell it from an empty value.
double FieldFloat(const TR8Table& table, const char* name) {
  const TField* field = table.FindField(name);
  return field ? field->AsFloat() : 0.0;
}
std::int32_t FieldInt(const TR8Table& table, const char* name) {
  const TField* field = table.FindField(name);
  return field ? static_cast<std::int32_t>(field->AsInteger()) : 0;
}
std::string SearchFieldText(const TR8Table& table, const char* name) {
  const TField* field = table.FindField(name);
  return field ? field->AsString() : std::string();
}

// Reads the current record, so the products table must already stand on the wanted product.
TProductHit HitOf(const TR8Table& products) {
  return {FieldInt(products, "Prodotto id"), SearchFieldText(products, "Codice prodotto"), FieldInt(products, "Fotometrica"),
          FieldFloat(products, "Coefficiente fotometrica")};
}

bool PairExists(TR8Table& pairs, std::int32_t productId, std::int32_t lampId) {
  // On success the pairs table stays on the pair, from which ReadLampFigures takes the number of
  // lamps; the index set here also serves its search by product alone.
  Cmdb_SetIndex(pairs, "Prodotto id;Lampada id");
  return Cmdb_FindKey(pairs, {TVariant(productId), TVariant(lampId)});
}

// The "Id" of a code in a table keyed by `keyField`; -1 when absent.
std::int32_t IdOf(TR8Table* table, const char* keyField, const std::string& code) {
  if (!table || !table->Active() || code.empty()) return -1;
  // A find leaves the table on that record; ReadLampFigures reads the lamp's flux from it.
  Cmdb_SetIndex(*table, keyField);
  return Cmdb_FindKey(*table, {TVariant(code)}) ? FieldInt(*table, "Id") : -1;
}

// The products from c onward in key order whose code begins with c, each
// offered to `accept` until it takes one.
template <typename TAccept>
bool WalkProducts(TR8Table& products, const std::string& c, TAccept accept) {
  const std::string prefix = UpperCopy(c);
  Cmdb_SetIndex(products, "Codice prodotto");
  Cmdb_FindNearest(products, {TVariant(c)});
  for (; !products.Eof(); products.Next()) {
    const std::string code = SearchFieldText(products, "Codice prodotto");
    if (UpperCopy(code).rfind(prefix, 0) != 0) return false;
    if (FieldInt(products, "Stato") == kWithdrawn) continue;
    // accept may move this same table, and the walk goes on from where it leaves it; on true the
    // current record is what HitOf reads next.
    if (accept(code)) return true;
  }
  return false;
}

// The base code of a product line: six characters for a variant code, else four.
std::string SearchBaseCode(const std::string& line) {
  // "AB12.Y05" gives "AB12.Y", while "AB12.05" gives "AB12".
  for (const char* variant : {".Y", ".S", ".R", ".I", ".M", ".N"})
    if (line.find(variant) != std::string::npos) return Utf8Substr(line, 0, 6);
  return Utf8Substr(line, 0, 4);
}

// The coefficient of (accessory, colour) in the coefficient table; 1 when absent or below 1e-8.
double CoefficientOf(TDMFoto& foto, const std::string& accessory, const std::string& colour) {
  TR8Table* table = foto.A2Coef.get();
  if (!table || !table->Active()) return 1.0;
  Cmdb_SetIndex(*table, "CF_Accessorio;CF_Colore");
  if (!Cmdb_FindKey(*table, {TVariant(accessory), TVariant(colour)})) return 1.0;
  const double value = FieldFloat(*table, "CF_Coeff");
  return value < kNoValue ? 1.0 : value;
}

}  // namespace

// Lists four-character Listino values: first those linked to the source's Fotom entry, by
// ascending attribute number, then those met through matching insert conditions. The result tells
// whether the conditions hold, but the list is filled either way. With attributes 7 "CD34" and 3
// "AB12" linked, and conditions that must all match on 3 and 9 "EF56", the list becomes AB12,
// CD34, EF56.
bool BuildProductCodeList(TConfigEngine& engine, int s, int i, std::vector<std::string>& codeList) {
  TLdsTables& tables = engine.Tables();
  codeList.clear();
  if (i < 1 || i >= tables.Counts.NextInsert || i > kLdsMaxInserts) return false;
  const TLdsInsert& insert = tables.Insert(i);
  const int p = tables.Source(s).FotomIndex;
  // A bound entry takes its code from the insert alone and skips the conditions; the result is
  // true even if that code is empty.
  if (FotomInUse(tables, p) && tables.Fotom(p).HookBound == 1) {
    if (!insert.Code.empty()) codeList.push_back(insert.Code);
    return true;
  }
  const auto fourCharacters = [&](int a) {
    return AttribInUse(tables, a) && tables.Attrib(a).Kind == kAttribListino &&
           Utf8Length(tables.Attrib(a).CurrentValue) == 4;
  };
  std::vector<int> collected;
  if (FotomInUse(tables, p)) {
    const TLdsFotom& fotom = tables.Fotom(p);
    for (int k = 0; k < std::min(fotom.AttribCount, kLdsMaxFotomAttribs); ++k) {
      const int a = fotom.AttribIndexes[static_cast<std::size_t>(k)];
      if (AttribInUse(tables, a) && tables.Attrib(a).Kind == kAttribListino) collected.push_back(a);
    }
    std::sort(collected.begin(), collected.end());
  }
  std::vector<int> conditions;
  bool outcome = true;
  if (insert.CondCount > 0) {
    const bool all = insert.CondLogic == 1;
    // When all conditions must hold, the outcome starts true and the first failure ends the loop.
    // Otherwise it starts false and the first match ends it, so at most one condition attribute is
    // kept.
    outcome = all;
    for (int k = 1; k <= std::min(insert.CondCount, kLdsMaxInsertCondCount); ++k) {
      std::int32_t attrib = 0;
      std::string values;
      GetInsertCondition(tables, i, k, attrib, values);
      if (!AttribInUse(tables, attrib)) {
        if (all) {
          outcome = false;
          break;
        }
        continue;
      }
      std::string current = CutLdsText(tables.Attrib(attrib).CurrentValue, 20);
      // Lets an attribute without a value satisfy a condition that lists N_A.
      if (current.empty() && values.find("N_A") != std::string::npos) current = "N_A";
      const bool match = MatchCodeList(current, values);
      if (all && !match) {
        outcome = false;
        break;
      }
      if (match && fourCharacters(attrib)) conditions.push_back(attrib);
      if (!all && match) {
        outcome = true;
        break;
      }
    }
  }
  for (int a : collected)
    if (fourCharacters(a)) codeList.push_back(tables.Attrib(a).CurrentValue);
  // An attribute already collected is not repeated, but two attributes with the same text both add
  // it.
  for (int a : conditions)
    if (std::find(collected.begin(), collected.end(), a) == collected.end())
      codeList.push_back(tables.Attrib(a).CurrentValue);
  return outcome;
}

// Runs up to three searches, each looser than the last: the combined candidates, then each code
// exactly or as a prefix with the lamp's pair required, then any product with the prefix.
// pairFound is true only when a product read directly by its code has the pair; a prefix find
// reports false, and ReadLampFigures then leaves the product's coefficient unused. The base code
// added on the way goes into the caller's codeList.
void FindProductPhotometry(TPhotometricRecords& records, TDMFoto& foto, int database, const TProductSearchTables& tables,
                           std::vector<std::string>& codeList, const std::string& curveCode,
                           const std::string& lampCode, TProductHit& product, bool& productFound, bool& pairFound) {
  product = TProductHit{};
  productFound = pairFound = false;
  if (!tables.Products || !tables.Pairs || !tables.Lamps) return;
  TR8Table& products = *tables.Products;
  const std::vector<std::string> candidates = BuildCodeCombinations(codeList, lampCode);
  const std::int32_t lampId = IdOf(tables.Lamps, "Lampada", lampCode);
  const std::int32_t curveId = IdOf(foto.dbFoto.get(), "Codice curva", curveCode);
  const auto take = [&](bool pair) {
    product = HitOf(products);
    productFound = true;
    pairFound = pair;
  };

  for (const std::string& candidate : candidates) {
    if (!records.ReadProduct(database, tables, candidate)) continue;
    const TProductHit hit = HitOf(products);
    // The first candidate that can be read ends the search, even if the lamp has no pair with it.
    take(PairExists(*tables.Pairs, hit.Id, lampId));
    return;
  }
  if (!codeList.empty()) AddOnce(codeList, SearchBaseCode(codeList.front()));

  for (const std::string& c : codeList) {
    if (records.ReadProduct(database, tables, c) && PairExists(*tables.Pairs, HitOf(products).Id, lampId)) {
      take(true);
      return;
    }
    // An unknown lamp cannot be paired, so the prefix walk is left to the last pass.
    if (lampId < 0) continue;
    const bool found = WalkProducts(products, c, [&](const std::string& code) {
      const TProductHit hit = HitOf(products);
      // Only a known curve narrows the walk; a curveId of -1 lets any photometry through.
      if (curveId >= 0 && hit.Photometry != curveId) return false;
      if (!PairExists(*tables.Pairs, hit.Id, lampId)) return false;
      // Read last, so that the products table stands on the product that take records.
      return records.ReadProduct(database, tables, code);
    });
    if (found) {
      take(false);
      return;
    }
  }
  for (const std::string& c : codeList) {
    if (WalkProducts(products, c, [&](const std::string& code) { return records.ReadProduct(database, tables, code); })) {
      take(false);
      return;
    }
  }
}

// codeList comes by value, since FindProductPhotometry may add to it and the caller's list must
// not grow with each lamp. The product is looked up before the lamp is checked, so it can be
// filled in even when a lamp code is returned.
int ReadLampFigures(TPhotometricRecords& records, TDMFoto& foto, std::vector<std::string> codeList,
                    const std::string& curveCode, const std::string& lampCode, int database,
                    TLampFiguresResult& result) {
  result = TLampFiguresResult{};
  TProductSearchTables tables;
  if (!records.ProductLampTables(database, tables) || !tables.Lamps || !tables.Pairs || !tables.Products) return -1;
  bool pairFound = false;
  FindProductPhotometry(records, foto, database, tables, codeList, curveCode, lampCode, result.Product,
                        result.ProductFound, pairFound);
  if (result.ProductFound && pairFound && result.Product.Coefficient >= kNoValue)
    result.Coefficient = result.Product.Coefficient;
  if (!records.ReadLamp(database, lampCode, result.Lamp)) return kFiguresLampNotFound;
  const std::int32_t lampId = IdOf(tables.Lamps, "Lampada", lampCode);
  if (lampId < 0) return kFiguresLampNotFound;
  result.LampFound = true;
  // Reads the record on which IdOf left the lamps table; nothing between the two may move it.
  const double flux = FieldFloat(*tables.Lamps, "Flusso");
  if (result.ProductFound) {
    TR8Table& pairs = *tables.Pairs;
    if (PairExists(pairs, result.Product.Id, lampId)) {
      result.LampCount = FieldInt(pairs, "Numero lampade");
    } else {
      // Takes the product's first pair when this lamp has none: with product 12 paired to lamp 5
      // (2 lamps) and lamp 9 (4 lamps), lamp 7 gets 2. The id is checked because the nearest
      // record may belong to another product.
      Cmdb_FindNearest(pairs, {TVariant(result.Product.Id)});
      if (!pairs.Eof() && FieldInt(pairs, "Prodotto id") == result.Product.Id)
        result.LampCount = FieldInt(pairs, "Numero lampade");
    }
  }
  if (result.LampCount <= 0) return kFiguresLampCountNotPositive;
  if (flux < kNoValue) return kFiguresLampFluxMissing;
  result.Flux = flux * result.LampCount;
  return 1;
}

// Returns true once a lamp was accumulated, with or without a real product; ProductDefaulted tells
// the two apart. Flux is the sum over the lamps, while Lamp comes from the last lamp read, and
// Product and the photometric coefficient from the last lamp with a product.
bool FTM_TrovaProdottiELampadeCoeff(TConfigEngine& engine, TPhotometricRecords& records, TDMFoto& foto, int s,
                                    int database, TSourceProductResult& result) {
  TLdsTables& tables = engine.Tables();
  result = TSourceProductResult{};
  double colourCoefficient = 1.0;
  double structureCoefficient = 1.0;
  double photometricCoefficient = 1.0;
  bool coefficientsApplied = false;
  bool accumulated = false;
  const TLdsSource& source = tables.Source(s);
  const int p = source.FotomIndex;
  const std::int32_t tuple = source.TupleNumber;
  std::vector<std::string>& codeList = result.CodeList;

  BuildProductCodeList(engine, s, source.InsertIndex, codeList);
  if (codeList.empty()) {
    TValueIndexSet set;
    GetCurrentValueIndexes(tables, set);
    TMainBodyLamp texts;
    GetMainBodyLampCodeTexts(tables, set, texts);
    if (!texts.Main.empty()) codeList.push_back(texts.Main);
  }
  const bool named = FotomInUse(tables, p) && !tables.Fotom(p).Name.empty();
  if (named) {
    const std::string name = UpperCopy(tables.Fotom(p).Name);
    const auto endsWith = [&](const std::string& end) {
      return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("_UP")) AddOnce(codeList, "UP");
    if (endsWith("_DOWN") || endsWith("_DW")) {
      AddOnce(codeList, "DOWN");
      AddOnce(codeList, "DW");
    }
  }

  // One lamp of the source with its product: accumulated into the result.
  const auto accumulate = [&](const std::string& lampCode, const std::string& curveCode) {
    // An unreadable lamp leaves accumulated unset, so the fallback over the attributes can still
    // run.
    TLampFigures lamp;
    if (!records.ReadLamp(database, lampCode, lamp)) return;
    TLampFiguresResult figures;
    ReadLampFigures(records, foto, codeList, curveCode, lampCode, database, figures);
    result.Flux += figures.Flux;
    result.Lamp = figures.LampFound ? figures.Lamp : lamp;
    result.LampFound = result.LampFound || figures.LampFound;
    if (figures.ProductFound) {
      result.Product = figures.Product;
      photometricCoefficient = figures.Coefficient;
    }
    if (figures.ProductFound) {
      result.ProductFound = true;
      // A real product clears the default, and a later lamp without one does not bring it back.
      result.ProductDefaulted = false;
    } else if (!result.ProductFound) {
      result.ProductFound = true;
      result.ProductDefaulted = true;
    }
    accumulated = true;
  };

  const bool bound = FotomInUse(tables, p) && tables.Fotom(p).HookBound == 1;
  if (FotomInUse(tables, p) && !bound) {
    const TLdsFotom& fotom = tables.Fotom(p);
    // The order of the indexes counts: a code added by a colour reaches only the lamps after it,
    // and a later colour replaces the text and coefficient of an earlier one.
    for (int k = 0; k < std::min(fotom.AttribCount, kLdsMaxFotomAttribs); ++k) {
      const int a = fotom.AttribIndexes[static_cast<std::size_t>(k)];
      if (!AttribInUse(tables, a)) continue;
      const TLdsAttrib& attrib = tables.Attrib(a);
      const std::string& value = attrib.CurrentValue;
      if (attrib.Kind == kAttribColore) {
        result.ColourText = value;
        if (a > 1 && value != "NESSUNO" && value != "NESSUNA" && value != "N_A") {
          const int e = attrib.OnlyIfAttrib;
          result.AccessoryText = AttribInUse(tables, e) ? tables.Attrib(e).CurrentValue : std::string();
          AddOnce(codeList, result.AccessoryText + "." + Utf8Substr(value, 1, 2));
          colourCoefficient = CoefficientOf(foto, result.AccessoryText, value);
          if (colourCoefficient != 1.0) coefficientsApplied = true;
        }
      } else if (attrib.Kind == kAttribStruttura) {
        result.AccessoryText = value;
        result.ColourText = "000";
        structureCoefficient = CoefficientOf(foto, value, "000");
        if (structureCoefficient != 1.0) coefficientsApplied = true;
      } else if (attrib.Kind == kAttribSorgente) {
        accumulate(value, fotom.CurrentFile);
      }
    }
  }
  if (named && bound) {
    const std::string& lampCode = tables.Insert(source.InsertIndex).Lamp;
    // A source whose rule chose no tuple has no tuple file: the search goes without a curve.
    const std::string curve =
        tuple >= 1 && tuple <= kLdsMaxTuples ? tables.Fotom(p).Tuples[static_cast<std::size_t>(tuple - 1)].FileName
                                             : std::string();
    if (!IsNone(lampCode)) accumulate(lampCode, curve);
  }
  // No lamp came from the source itself, so the Sorgente attributes of the whole configuration
  // supply them, apart from those with no lamp chosen.
  if (!accumulated) {
    result.Flux = 0.0;
    const std::string curve = FotomInUse(tables, p) ? tables.Fotom(p).CurrentFile : std::string();
    for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
      const TLdsAttrib& attrib = tables.Attrib(a);
      if (attrib.Kind == kAttribSorgente && !IsNone(attrib.CurrentValue)) accumulate(attrib.CurrentValue, curve);
    }
  }
  if (result.ProductFound) {
    // Colour 0.9, structure 1 and photometric 0.95 give 0.855.
    result.Coefficient = coefficientsApplied ? colourCoefficient * structureCoefficient * photometricCoefficient
                                             : photometricCoefficient;
  }
  return accumulated && result.ProductFound;
}

}  // namespace zo
