/*
 * Walks the TABLES section group by group and turns its line types and layers into entries of
 * TDxfTables. leggi_tabelle picks a reader by the table's name; the LTYPE and LAYER readers share
 * ReadTableEntries, which calls back for each entry, while the others go to DxfSkipTable. Each
 * reader stops at the code-0 group that ends its part and pushes it back when the level above must
 * see it, so nesting works with one group of look-ahead. Unknown groups are reported and reading
 * goes on; only a full table stops it.
 */
#include "drawing/DxfTableReader.h"

#include <initializer_list>

#include "app/EngineLog.h"
#include "drawing/DxfGroupCodes.h"
#include "drawing/DxfNumber.h"

namespace zo {
namespace {

// Logs the table's capacity, not the number of entries in the file, which is unknown because
// reading stops at the first entry that does not fit.
void ReportFullTable(const char* what, std::size_t capacity) {
  LogProc({"                  ERRORE !!!",
           "  Numero di " + std::string(what) + " del file DXF eccessivo Max = " + std::to_string(capacity)});
}

std::string FirstCharacters(const std::string& value) { return value.substr(0, kDxfNameLength); }

// The groups of a table up to its ENDTAB. Each code-0 group starts an entry,
// which `readEntry` adds and reads; it returns false when the table is full.
// Other groups than `knownCodes` are reported under the table's name.
template <typename TReadEntry>
bool ReadTableEntries(TDxfGroupReader& reader, const char* table, std::initializer_list<std::int32_t> knownCodes,
                      TReadEntry readEntry) {
  std::string& value = reader.DxfGroupValue;
  // Only a code-0 group ends the table: an entry may be named "ENDTAB".
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0 && value == "ENDTAB") break;
    if (code == 0 && value == "ENDSEC") {  // a table without its ENDTAB: the section ends here
      reader.DxfPushBackGroup(code, value);
      break;
    }
    if (code == 0) {
      // On success the entry reader has pushed back the code-0 group that ended the entry, so the
      // next pass sees it as a new entry, ENDTAB or ENDSEC.
      if (!readEntry()) return false;
    } else if (!IsOneOfCodes(code, knownCodes)) {
      reader.DxfReportError(table, 0, code);
    }
  }
  return true;
}

}  // namespace

bool leggi_tabelle(TDxfGroupReader& reader, TDxfTables& tables) {
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0 && value == "ENDSEC") break;
    // Reached for an ENDTAB whose table named no reader, since the readers below consume their
    // own.
    if (code == 0 && value == "ENDTAB") continue;
    if (code == 0) {
      if (value != "TABLE") reader.DxfReportError("TABLES", 0, 0);
    } else if (code == 2) {
      bool fits = true;
      if (value == "LTYPE") {
        fits = DxfReadLineTypeTable(reader, tables);
      } else if (value == "LAYER") {
        fits = DxfReadLayerTable(reader, tables);
      } else {
        // Passing over the whole table matters: its entries' code-0 groups would be reported here,
        // and their code-2 names would be taken for table names.
        DxfSkipTable(reader);
      }
      if (!fits) return false;
    } else if (!IsOneOfCodes(code, {5, 100, 330, 360})) {
      reader.DxfReportError("TABLES", 0, code);
    }
  }
  return true;
}

void DxfSkipTable(TDxfGroupReader& reader) {
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code != 0) continue;
    // Tested only on code-0 groups, so a name or text that reads "ENDTAB" does not end the
    // skipping.
    if (value == "ENDTAB") break;
    if (value == "ENDSEC") {  // the section's end is the caller's
      reader.DxfPushBackGroup(code, value);
      break;
    }
  }
}

bool DxfReadLineTypeTable(TDxfGroupReader& reader, TDxfTables& tables) {
  const auto readLineType = [&] {
    // The entry is added with defaults before it is read, and is filled before the next one is
    // added.
    TDxfLineType* entry = tables.AddLineType();
    if (!entry) {
      ReportFullTable("tipi di linea", TDxfTables::kMaxLineTypes);
      return false;
    }
    leggi_un_ltype(reader, *entry);
    return true;
  };
  return ReadTableEntries(reader, "LTYPE", {2, 5, 9, 40, 44, 45, 46, 49, 50, 70, 72, 73, 74, 75, 100, 330, 340, 360},
                          readLineType);
}

void leggi_un_ltype(TDxfGroupReader& reader, TDxfLineType& entry) {
  std::string& value = reader.DxfGroupValue;
  // The value still holds the code-0 group that ReadTableEntries has just read, so this check must
  // come before the string is cleared.
  if (value != "LTYPE") reader.DxfReportError(value, -1, 0);
  entry = TDxfLineType{};
  value.clear();
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      reader.DxfPushBackGroup(code, value);
      break;
    }
    if (code == 2) {
      entry.Name = FirstCharacters(value);
    } else if (code == 73) {
      const std::int32_t elements = DxfStrToInt(value).Value;
      // Reduces the element count to one of three patterns: 2 or 3 elements give 2, 4 or 5 give 3,
      // and any other count gives 1, so 0 and 6 both give 1.
      entry.Pattern = elements == 2 || elements == 3 ? 2 : elements == 4 || elements == 5 ? 3 : 1;
    } else if (!IsOneOfCodes(code, {3, 5, 9, 40, 44, 45, 46, 49, 50, 70, 72, 74, 75, 100, 330, 340, 360})) {
      reader.DxfReportError(value, -1, code);
    }
  }
  // An entry without a name is reported but stays in the table and takes up a place.
  if (entry.Name.empty()) reader.DxfReportError("Tipo di linea senza nome", -1, -1);
}

bool DxfReadLayerTable(TDxfGroupReader& reader, TDxfTables& tables) {
  const auto readLayer = [&] {
    TDxfLayer* entry = tables.AddLayer();
    if (!entry) {
      ReportFullTable("piani", TDxfTables::kMaxLayers);
      return false;
    }
    DxfReadLayer(reader, tables, *entry);
    return true;
  };
  return ReadTableEntries(reader, "LAYER", {2, 5, 6, 70, 100, 290, 330, 360, 370, 390}, readLayer);
}

void DxfReadLayer(TDxfGroupReader& reader, const TDxfTables& tables, TDxfLayer& entry) {
  std::string value;
  entry.Name.clear();
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      reader.DxfPushBackGroup(code, value);
      break;
    }
    if (code == 2) {
      entry.Name = FirstCharacters(value);
    } else if (code == 6) {
      // The name is resolved at once, so a line type counts only if its table came earlier in the
      // file; otherwise the layer gets 1.
      entry.LineType = tables.DxfLineTypeByName(value);
    } else if (code == 62 || code == 70) {
      const TDxfIntConversion number = DxfStrToInt(value);
      if (DxfCheckNumber(number.ErrorPosition)) reader.DxfReportError("PIANO", 0, code);
      if (code == 62) {
        entry.Colour = number.Value;
      } else {
        // Only the lowest bit counts: 65 is odd and freezes the layer, 64 and 4 do not, and a
        // negative value never does.
        entry.Frozen = number.Value >= 0 && number.Value % 2 == 1;
      }
    } else if (!IsOneOfCodes(code, {5, 100, 290, 330, 360, 370, 390})) {
      reader.DxfReportError("PIANO", 0, code);
    }
  }
  if (entry.Name.empty()) reader.DxfReportError("Piano senza nome", -1, -1);
}

}  // namespace zo
