#pragma once
// The product and lamp of the photometric database that a light source of
// the configuration corresponds to: code candidates from the configuration,
// the product search over the product and lamp tables of one database
// (network 1, user 0), the number of lamps, the lamp flux and the
// photometric, colour and structure coefficients.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

class TDMFoto;
class TR8Table;

inline constexpr int kNetworkDatabase = 1;
inline constexpr int kUserDatabase = 0;

// The figures of a lamp row that the engine uses.
struct TLampFigures {
  std::string Code;
  double Power = 0.0;  // W
  double Flux = 0.0;   // lm
  std::int32_t Efficacy = 0;
  std::int32_t ColourTemperature = 0;  // K
  std::int32_t Cri = 0;
  std::int32_t Life = 0;
};

// The four product and lamp tables of one database.
struct TProductSearchTables {
  TR8Table* Pairs = nullptr;     // product id, lamp id: "Numero lampade"
  TR8Table* Lamps = nullptr;     // "Lampada", "Id", "Flusso"
  TR8Table* Product = nullptr;   // the second product table
  TR8Table* Products = nullptr;  // "Codice prodotto", "Prodotto id", "Stato", "Fotometrica", ...
};

// The lamp and product readers of the photometric layer.
class TPhotometricRecords {
 public:
  virtual ~TPhotometricRecords() = default;
  // The tables of the database, opened once and kept; false when one cannot be opened.
  [[nodiscard]] virtual bool ProductLampTables(int database, TProductSearchTables& tables) = 0;
  // The lamp of that code; false when there is none.
  [[nodiscard]] virtual bool ReadLamp(int database, const std::string& lampCode, TLampFigures& lamp) = 0;
  // The product of exactly that code, unless withdrawn ("Stato" 4), with the
  // products table left on its row.
  [[nodiscard]] virtual bool ReadProduct(int database, const TProductSearchTables& tables,
                                         const std::string& productCode) = 0;
};

// What the search found of a product (the products table's row).
struct TProductHit {
  std::int32_t Id = 0;
  std::string Code;
  std::int32_t Photometry = 0;
  double Coefficient = 0.0;
};

// The four-character values of the LISTINO attributes that decide source s
// on insert i: its photometry's, then those of the insert's conditions.
// False for an insert out of range, else the outcome of the conditions.
bool BuildProductCodeList(TConfigEngine& engine, int s, int i, std::vector<std::string>& codeList);

// The product of the code list in one database. The code list gains its base code.
void FindProductPhotometry(TPhotometricRecords& records, TDMFoto& foto, int database, const TProductSearchTables& tables,
                           std::vector<std::string>& codeList, const std::string& curveCode,
                           const std::string& lampCode, TProductHit& product, bool& productFound, bool& pairFound);

struct TLampFiguresResult {
  double Flux = 0.0;
  double Coefficient = 1.0;  // the product's photometric coefficient
  std::int32_t LampCount = 1;
  TProductHit Product;
  TLampFigures Lamp;
  bool ProductFound = false;
  bool LampFound = false;
};

inline constexpr int kFiguresLampNotFound = -16;
inline constexpr int kFiguresLampCountNotPositive = -17;
inline constexpr int kFiguresLampFluxMissing = -18;

// Product, lamp count and lamp flux (times the count): 1, -1 without the
// tables, or one of the codes above.
int ReadLampFigures(TPhotometricRecords& records, TDMFoto& foto, std::vector<std::string> codeList,
                    const std::string& curveCode, const std::string& lampCode, int database,
                    TLampFiguresResult& result);

struct TSourceProductResult {
  double Flux = 0.0;
  double Coefficient = 1.0;
  std::string AccessoryText;
  std::string ColourText;
  std::vector<std::string> CodeList;
  bool ProductFound = false;
  bool LampFound = false;
  bool ProductDefaulted = false;
  TLampFigures Lamp;
  TProductHit Product;
};

// Product, lamp and coefficients of descriptor source s in one database;
// true when a lamp was found with a product (found or taken by default).
bool FTM_TrovaProdottiELampadeCoeff(TConfigEngine& engine, TPhotometricRecords& records, TDMFoto& foto, int s,
                                    int database, TSourceProductResult& result);

}  // namespace zo
