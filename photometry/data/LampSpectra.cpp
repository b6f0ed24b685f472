/*
 * Finds the spectra that belong to a light source and reads one of them into scaled intensities.
 * ListLampSpectra queries by association code, then by lamp code, and turns each row into a key
 * text of id and two factors. ReadSpectrumData takes such a key apart again, looks up the
 * descriptive fields through indexed tables and fetches the curve with a query. The SQL is built
 * for the engine at hand. The two functions share no state beyond the key format, so a change to
 * that format must be made in both.
 */
#include "photometry/data/LampSpectra.h"

#include <charconv>
#include <exception>
#include <memory>
#include <optional>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "photometry/data/SpectrumDialect.h"
#include "platform/Field.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

constexpr const char* kNetworkSpectra = "ZUZEZOV";

// The factors are whole numbers in hundredths: 100 means 1.0 after ReadSpectrumData divides by
// 100.
struct TSpectrumRow {
  std::int64_t id = 0, colourFactor = 0, powerFactor = 0;
};

// The result chooses between engine-specific SQL expressions; the quoting of identifiers still
// comes from the connection's own dialect.
TSqlEngine DialectOf(const TOdbcConnection& connection) {
  return SpectrumDialect(connection.Dialect().Engine(), AppSettings().ConfCode, AppSettings().NetDatabaseDriverName);
}

// RunListQuery finds its columns by name, so this query and the one in LampSql must both deliver
// the spectrum id, Kcolore and Kpotenza.
std::string AssociationSql(const TSqlDialect& sql) {
  const std::string code = sql.Identifier("Codice associazione");
  return "SELECT SPASS." + code + ", SP.*, SPASS.Kcolore, SPASS.Kpotenza FROM SPETTRO_ASSOCIAZIONE SPASS"
         " INNER JOIN SPETTRO SP ON SPASS.Id_Spettro = SP.Id_Spettro WHERE SPASS." + code +
         " = ? ORDER BY SP.Spettro, SPASS.Kpotenza";
}

// A LED lamp's association code is "LR" and its LED id as five digits.
std::string LampSql(TSqlEngine engine, const TSqlDialect& sql) {
  const std::string led = "LAMPADE_LED." + sql.Identifier("Id LED");
  const std::string association = "SPETTRO_ASSOCIAZIONE." + sql.Identifier("Codice associazione");
  std::string ledCode;
  // Zeros are put in front and the last five characters kept: LED id 42 becomes 0000042, then
  // 00042, and the code is LR00042. In SQLite a negative start makes substr count from the end.
  switch (engine) {
    case TSqlEngine::Access: ledCode = "'LR' + RIGHT('00000' + CStr(" + led + "),5)"; break;
    case TSqlEngine::SQLite: ledCode = "'LR' || substr('00000' || CAST(" + led + " AS TEXT), -5)"; break;
    case TSqlEngine::PostgreSQL: ledCode = "'LR' || RIGHT('00000' || CAST(" + led + " AS VARCHAR), 5)"; break;
    default: ledCode = "'LR' + RIGHT('00000' + CAST(" + led + " AS VARCHAR(5)),5)"; break;
  }
  const std::string lampJoin =
      "LAMPADE_LED INNER JOIN LAMPADE ON LAMPADE_LED." + sql.Identifier("Id Lampada") + " = LAMPADE.Id";
  const std::string associationJoin = " INNER JOIN SPETTRO_ASSOCIAZIONE ON " + ledCode + " = " + association;
  const std::string spectrumJoin = " INNER JOIN SPETTRO ON SPETTRO_ASSOCIAZIONE.Id_Spettro = SPETTRO.Id_Spettro";
  // Access wants each join of more than two tables in parentheses.
  const std::string from = engine == TSqlEngine::Access
                               ? "(((" + lampJoin + ")" + associationJoin + ")" + spectrumJoin + ")"
                               : lampJoin + associationJoin + spectrumJoin;
  // The factors come from the LED's own row here, not from the association, and are renamed to the
  // column names RunListQuery looks for.
  return "SELECT " + association + ", SPETTRO.*, LAMPADE_LED." + sql.Identifier("Spettro Kcolore") +
         " AS Kcolore, LAMPADE_LED." + sql.Identifier("Spettro Kpotenza") + " AS Kpotenza FROM " + from +
         " WHERE LAMPADE.Lampada = ? ORDER BY SPETTRO.Spettro, SPETTRO_ASSOCIAZIONE.Kpotenza";
}

// The range and the multiple-of-5 test leave (780 - 380) / 5 + 1 = 81 wavelengths, which is
// kSpectrumValues. Ascending order matters because the reader fills its arrays in row order.
std::string ValuesSql(TSqlEngine engine, const TSqlDialect& sql) {
  const std::string wave = "SPETTRO_VALORI." + sql.Identifier("Lunghezza onda");
  const std::string modulo = engine == TSqlEngine::Access ? wave + " MOD 5" : wave + " % 5";
  return "SELECT " + wave + ", SPETTRO_VALORI.Intensita FROM SPETTRO_VALORI WHERE (SPETTRO_VALORI.Id_Spettro = ?)"
         " AND (" + wave + " >= 380) AND (" + wave + " <= 780) AND (" + modulo + ") = 0 ORDER BY " + wave;
}

// Null counts as 0, so a missing factor is treated in ListLampSpectra just like a stored 0.
std::int64_t IntegerOf(const TVariant& value) { return value.IsNull() ? 0 : value.AsInteger(); }

// Errors are not caught here; ListLampSpectra catches them and leaves the key list as it was.
std::vector<TSpectrumRow> RunListQuery(TOdbcConnection& connection, const std::string& sql, const std::string& code) {
  TOdbcStatement query(connection);
  // The stored codes are upper case, and some servers compare with case.
  query.Execute(sql, {UpperCase(code)});
  const int id = query.FindColumn("Id_spettro");
  const int colour = query.FindColumn("Kcolore");
  const int power = query.FindColumn("Kpotenza");
  std::vector<TSpectrumRow> rows;
  while (query.Fetch())
    rows.push_back({IntegerOf(query.Value(id)), IntegerOf(query.Value(colour)), IntegerOf(query.Value(power))});
  return rows;
}

// The whole trimmed text must be one number that fits 32 bits: 42 passes, while 42a, an empty text
// and an overflowing number give nullopt.
std::optional<std::int32_t> StrictInteger(std::string_view text) {
  text = TrimText(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Closes both tables on every way out of ReadSpectrumData, early returns included.
struct TClosedTables {
  std::unique_ptr<TR8Table> spectra, ledNames;
  ~TClosedTables() {
    Cmdb_CloseTable(spectra);
    Cmdb_CloseTable(ledNames);
  }
};

std::string DescriptionOf(TR8Table& spectra, TR8Table& ledNames) {
  const std::string chromaticity(TrimText(spectra.FieldByName("Cromaticita").AsString()));
  if (!chromaticity.empty()) {
    // The key search below passes a type and a value, so the index must be on these two fields in
    // this order.
    Cmdb_SetIndex(ledNames, "Tipo;Valore");
    if (Cmdb_FindKey(ledNames, {"COLO", chromaticity})) return ledNames.FieldByName("Descrizione").AsString();
    return chromaticity;
  }
  const std::string description(TrimText(spectra.FieldByName("Descrizione").AsString()));
  return description.empty() ? spectra.FieldByName("Spettro").AsString() : description;
}

}  // namespace

void ListLampSpectra(TDataLayer& layer, std::string associationCode, std::string lampCode,
                     std::vector<std::string>& keys) {
  TOdbcConnection* connection = Cmdb_ConnectionOf(layer, kNetworkSpectra);
  if (!connection || !Cmdb_TableExists(layer, "SPETTRO", kNetworkSpectra)) return;
  const TSqlEngine engine = DialectOf(*connection);
  std::vector<TSpectrumRow> rows;
  try {
    // An association code without spectra falls back to the lamp code.
    while (rows.empty()) {
      // Each code is cleared once it has been tried, which is what ends the loop: at most one
      // query per code, then the return. The parameters are taken by value for this reason.
      if (!TrimText(associationCode).empty()) {
        rows = RunListQuery(*connection, AssociationSql(connection->Dialect()), associationCode);
        associationCode.clear();
      } else if (!TrimText(lampCode).empty()) {
        rows = RunListQuery(*connection, LampSql(engine, connection->Dialect()), lampCode);
        lampCode.clear();
      } else {
        return;
      }
    }
  } catch (const std::exception&) {
    return;
  }
  // A factor of 0 stands for 100 only where the spectrum is the one choice.
  for (TSpectrumRow row : rows) {
    for (std::int64_t* factor : {&row.colourFactor, &row.powerFactor}) {
      if (*factor != 0) continue;
      // With several spectra a single 0 makes the list unusable, and the clear also removes keys
      // the caller had before. One row with id 7 and factors 0 and 80 gives 7-100-80 instead.
      if (rows.size() > 1) {
        keys.clear();
        return;
      }
      *factor = 100;
    }
    keys.push_back(std::to_string(row.id) + "-" + std::to_string(row.colourFactor) + "-" +
                   std::to_string(row.powerFactor));
  }
}

void ReadSpectrumData(TDataLayer& layer, const std::string& key, double x, TSpectrumData& spectrum) {
  // Sized before anything can fail, so the caller finds 81 entries, Null at first, after every
  // early return. The other outputs are not reset.
  spectrum.Wavelengths.assign(kSpectrumValues, TVariant());
  spectrum.Intensities.assign(kSpectrumValues, TVariant());
  TOdbcConnection* connection = Cmdb_ConnectionOf(layer, kNetworkSpectra);
  TClosedTables tables;
  if (!connection || !Cmdb_OpenTable(layer, tables.spectra, kNetworkSpectra, "SPETTRO.DB", false, "Id_spettro") ||
      !Cmdb_OpenTable(layer, tables.ledNames, kNetworkSpectra, "LED_ANAG.DB", false, "Tipo;Valore"))
    return;

  std::string rest = key, part;
  std::optional<std::int32_t> parts[3];
  // The key 42-100-80 gives id 42, colour factor 1.0 and power factor 0.8. Both factors are set
  // before the spectrum is searched, so they are filled even when the id is not found.
  for (auto& value : parts) {
    CutToken(part, rest, "-");
    value = StrictInteger(part);
    if (!value) return;
  }
  const std::int32_t id = *parts[0];
  spectrum.ColourFactor = *parts[1] / 100.0;
  spectrum.PowerFactor = *parts[2] / 100.0;

  try {
    TR8Table& spectra = *tables.spectra;
    if (!Cmdb_FindKey(spectra, {id})) return;
    spectrum.Description = DescriptionOf(spectra, *tables.ledNames);
    spectrum.RatedColourTemperature = spectra.FieldByName("CCT rated").AsString();
    spectrum.RatedColourRendering = spectra.FieldByName("CRI rated").AsString();
    spectrum.ColourTemperature = static_cast<std::int32_t>(spectra.FieldByName("CCT").AsInteger());
    // With x = 1000, a flux of 500 and a colour factor of 0.8 the scale is 1.6, and a stored 0.5
    // becomes 0.8. The power factor is only handed out, not applied.
    const double flux = spectra.FieldByName("Flusso fotopico").AsFloat();
    // Without a photopic flux the scale is undefined: the stored values stay.
    const double scale = flux != 0 ? x / flux * spectrum.ColourFactor : 1.0;
    if (flux == 0)
      LogProc("ReadSpectrumData: spectrum " + std::to_string(id) + " has no photopic flux, intensities unscaled");

    TOdbcStatement values(*connection);
    values.Execute(ValuesSql(DialectOf(*connection), connection->Dialect()), {id});
    // The index counts rows, not wavelengths: if 385 is absent, entry 1 holds 390 and the tail
    // stays Null, so read each intensity with its wavelength. The bound is tested before the
    // fetch, so surplus rows cannot overrun the arrays.
    for (int i = 0; i < kSpectrumValues && values.Fetch(); ++i) {
      spectrum.Wavelengths[i] = IntegerOf(values.Value(0));
      spectrum.Intensities[i] = (values.Value(1).IsNull() ? 0.0 : values.Value(1).AsFloat()) * scale;
    }
  } catch (const std::exception&) {
    // The outputs stay as far as they were filled.
  }
}

}  // namespace zo
