/*
 * Opens a lamp table, finds one row by id or by code and copies it into a lamp record. A false
 * answer can still leave the record partly filled, because fields are stored as they are read.
 */
#include "photometry/data/ReadLampRecord.h"

#include <exception>
#include <memory>

#include "app/AppSettings.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/ProductLampTables.h"
#include "photometry/data/RecordFieldReader.h"

namespace zo {
namespace {

// Indexed by the language setting, 0 for Italian to 4 for Spanish, so the order must stay.
constexpr const char* kDescriptionFields[] = {"Descrizione italiano", "Descrizione inglese", "Descrizione tedesco",
                                              "Descrizione francese", "Descrizione spagnolo"};

bool ReadFields(const TR8Table& table, TLampRecord& lamp, int language) {
  TRecordFieldReader read(table);
  read.Integer("Id", lamp.Id);
  read.Text("Lampada", 10, lamp.Code);
  read.Real("Potenza", lamp.Power);
  read.Single("Flusso", lamp.Flux);
  read.Integer("Efficienza", lamp.Efficiency);
  read.Integer("Temperatura colore", lamp.ColourTemperature);
  read.Integer("IRC", lamp.ColourRendering);
  read.Integer("Durata", lamp.Life);
  read.Text("Attacco", 10, lamp.Base);
  read.Integer("Tipo", lamp.Type);
  for (int i = 0; i < 4; ++i) read.Text("Dummy" + std::to_string(i + 1), 10, lamp.SpareCodes[i]);
  // Checked once for the whole run above, since the reader stays stopped after the first missing
  // field.
  if (!read.Complete()) return false;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "LAM_A00" + std::to_string(i + 1);
    // Asked of the table first, because a missing name given to the reader would stop it and the
    // description would then fail too.
    if (table.FindField(name)) read.Text(name, 50, lamp.AttributeTexts[i]);
  }
  if (language < 0 || language > 4) return false;
  return read.Text(kDescriptionFields[language], 100, lamp.Description);
}

}  // namespace

bool ReadLampRecord(TDataLayer& layer, std::int32_t lampId, const std::string& lampCode, bool fromNetwork,
                    TLampRecord& lamp) {
  std::unique_ptr<TR8Table> table;
  if (!OpenLampTable(layer, table, fromNetwork)) return false;
  struct TCloser {
    std::unique_ptr<TR8Table>& table;
    ~TCloser() { Cmdb_CloseTable(table); }
  } closer{table};
  if (lampId <= 0 && lampCode.empty()) return false;
  try {
    // An id above 0 wins even when a code is given as well; the code is then not compared.
    if (lampId > 0) {
      Cmdb_SetIndex(*table, "Id");
      if (!Cmdb_FindKey(*table, {lampId})) return false;
    } else {
      Cmdb_SetIndex(*table, "Lampada");
      if (!Cmdb_FindKey(*table, {lampCode})) return false;
    }
    return ReadFields(*table, lamp, AppSettings().Lingua);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zo
