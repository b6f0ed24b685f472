/*
 * Builds the photometric tables closed, under their alias and table names, then binds them to
 * connections and opens them in a second step, so the module can exist before any connection does.
 * OpenTables hands each table its connection before opening it and logs failures instead of
 * raising them. The calculated-field and deletion handlers attached at construction call back into
 * the module, which owns the tables. A deletion passes through two handlers that share one pending
 * log line: the first composes it, the second writes it. The free functions at the end lend out
 * raw table pointers that stay owned by the module.
 */
#include "photometry/data/DMFoto.h"

#include <exception>
#include <fstream>

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/Field.h"

namespace zo {
namespace {

constexpr const char* kNetwork = "ZUZEZOV";
constexpr const char* kUser = "FOTOUSR";

// Sets names only. The connection follows in OpenTables, so nothing is read from a database here.
std::unique_ptr<TR8Table> MakeTable(TDataLayer& layer, const char* name, const char* alias, const char* table) {
  auto made = std::make_unique<TR8Table>(layer, name);
  made->SetDatabaseName(alias);
  made->SetTableName(table);
  return made;
}

// The field list is given by hand because the calculated description has no stored value:
// A2ArreCalcFields fills it from ART_PuntDescr.
void DefineArticleFields(TR8Table& table) {
  table.AddFieldDef({"ART_Codice", TFieldType::String, 25});
  table.AddFieldDef({"ART_Descrizione", TFieldType::String, 50, TFieldKind::Calculated});
  table.AddFieldDef({"ART_PuntDescr", TFieldType::Integer});
  table.AddFieldDef({"ART_GruppoMerc", TFieldType::String, 10});
  table.AddFieldDef({"ART_Precisione", TFieldType::Smallint});
}

// As with the articles, DescrizioneInt is filled at run time from PUNTDESCR. COLORE RGB is the
// primary key and must be unique, while the index on CODICE allows several colours with the same
// code.
void DefineRalColourFields(TR8Table& table) {
  table.AddFieldDef({"COLORE RGB", TFieldType::Integer});
  table.AddFieldDef({"CODICE", TFieldType::Integer});
  for (const char* channel : {"R", "G", "B", "A"}) table.AddFieldDef({channel, TFieldType::Smallint});
  table.AddFieldDef({"RIFL", TFieldType::Float});
  table.AddFieldDef({"DESCRIZIONE", TFieldType::String, 50});
  table.AddFieldDef({"PUNTDESCR", TFieldType::Integer});
  table.AddFieldDef({"DescrizioneInt", TFieldType::String, 80, TFieldKind::Calculated});
  table.IndexDefs() = {{"A2CRalIndex1", "COLORE RGB", ixPrimary | ixUnique},
                       {"Ral_Codice", "CODICE", ixCaseInsensitive}};
}

// Shared by both calculated-field handlers. A null number gives an empty text without calling
// textById, so an unset number is never looked up as text 0.
void SetTextOfNumber(TMemTable& dataSet, const char* target, const char* number,
                     const std::function<std::string(int)>& textById) {
  const TField& source = dataSet.FieldByName(number);
  const std::string text = source.IsNull() ? std::string() : textById(static_cast<int>(source.AsInteger()));
  dataSet.FieldByName(target).SetValue(text);
}

}  // namespace

TDMFoto::TDMFoto(TDataLayer& layer, std::filesystem::path dataFolder, std::string login)
    : layer_(layer), dataFolder_(std::move(dataFolder)), login_(std::move(login)) {
  dbProd = MakeTable(layer, "dbProd", kNetwork, "Prodotti.db");
  dbSezi = MakeTable(layer, "dbSezi", kNetwork, "Fotosezi.db");
  dbFoto = MakeTable(layer, "dbFoto", kNetwork, "Fotometr.db");
  dbDise = MakeTable(layer, "dbDise", kNetwork, "DISEGNOF.DBF");
  dbLamp = MakeTable(layer, "dbLamp", kNetwork, "LAMPADE.DB");
  dbFami = MakeTable(layer, "dbFami", kNetwork, "FAMIGLIE.DB");
  dbCorp = MakeTable(layer, "dbCorp", kNetwork, "CORPI.DB");
  dbTree = MakeTable(layer, "dbTree", kNetwork, "A2_TREE.DB");
  A2Arre = MakeTable(layer, "A2Arre", kNetwork, "A2_Arre");
  A2CRal = MakeTable(layer, "A2CRal", kNetwork, "A2_Cral.DB");
  A2Prod = MakeTable(layer, "A2Prod", kNetwork, "A2_Prod");
  A2Cona = MakeTable(layer, "A2Cona", kNetwork, "A2_Cona.db");
  A2Emer = MakeTable(layer, "A2Emer", kNetwork, "A2_Emer.db");
  dbColo = MakeTable(layer, "dbColo", kNetwork, "Colori.DB");
  dbEste = MakeTable(layer, "dbEste", kNetwork, "Fotoeste.db");
  dbuSezi = MakeTable(layer, "dbuSezi", kUser, "Foutsezi.db");
  dbuFoto = MakeTable(layer, "dbuFoto", kUser, "Foutmetr.db");
  dbuProd = MakeTable(layer, "dbuProd", kUser, "Foutprod.db");
  dbuLamp = MakeTable(layer, "dbuLamp", kUser, "Foutlamp.db");
  dbuCorp = MakeTable(layer, "dbuCorp", kUser, "Foutcorp.db");
  capProdotti = MakeTable(layer, "capProdotti", "FotoCap", "Prodotti");
  A2Coef = MakeTable(layer, "A2Coef", kNetwork, "A2_Coef.db");
  A2Hafe = MakeTable(layer, "A2Hafe", kNetwork, "A2_Hafe.db");
  BRHash = MakeTable(layer, "BRHash", kNetwork, "BR_HASH.db");
  Log_Modifiche = MakeTable(layer, "Log_Modifiche", kNetwork, "LOG_MODIFICHE.db");
  Log_Utility = MakeTable(layer, "Log_Utility", kNetwork, "LOG_UTILITY.db");
  DefineArticleFields(*A2Arre);
  // The handler goes through the module and reads textById at each call, so a function assigned
  // after construction takes effect. Capturing this is valid because the tables are members and
  // the module can't be copied or moved.
  A2Arre->onCalcFields = [this](TMemTable& dataSet) { A2ArreCalcFields(dataSet); };
  DefineRalColourFields(*A2CRal);
  A2CRal->onCalcFields = [this](TMemTable& dataSet) { A2CRalCalcFields(dataSet); };
  // The three tables share one pair of handlers and one pending line, so the after-handler must
  // run before another of them starts a deletion.
  for (TR8Table* logged : {dbFoto.get(), dbEste.get(), capProdotti.get()}) {
    logged->events.beforeDelete = [this](TMemTable& dataSet) { dbFotoBeforeDelete(dataSet); };
    logged->events.afterDelete = [this](TMemTable& dataSet) { dbFotoAfterDelete(dataSet); };
  }
}

// Defined here, where TR8Table is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete the tables.
TDMFoto::~TDMFoto() = default;

void TDMFoto::OpenTables(TOdbcConnection* network, TOdbcConnection* user) {
  // dbProd stands for the whole set. If it failed to open, the next call binds and reopens
  // everything again; once it is open, tables that failed are not retried here.
  if (dbProd->Active()) return;
  // Dropped before the rebinding, so that no product-lamp table opened by a loader survives from
  // an earlier connection.
  for (auto& table : ProductLampTables) table.reset();
  for (TR8Table* table : {dbuProd.get(), dbuSezi.get(), dbuFoto.get(), dbuLamp.get(), dbuCorp.get()})
    table->SetConnection(user);
  for (TR8Table* table : {dbProd.get(), dbSezi.get(), dbFoto.get(), dbLamp.get(), dbCorp.get(), dbEste.get(),
                          dbColo.get(), dbFami.get(), dbTree.get(), A2Arre.get(), A2CRal.get(), A2Prod.get(),
                          A2Cona.get(), A2Emer.get(), A2Coef.get(), A2Hafe.get(), BRHash.get(), Log_Modifiche.get(),
                          Log_Utility.get()})
    table->SetConnection(network);
  // Takes the data layer's own network connection, not the one passed in, and is therefore left
  // out of the list above.
  dbDise->SetConnection(layer_.NetworkConnection());

  // Decides only which alias the catalogue is asked about. The user tables keep the database name
  // given to them at construction.
  const std::string userAlias = user == network ? kNetwork : kUser;
  // A table that does not open stays closed, and the engine log says so.
  const auto reopen = [](TR8Table& table) {
    if (!Cmdb_ReopenTable(table)) LogProc("Table not opened: " + table.TableName());
  };
  // Asking the catalogue first keeps an absent optional table out of the engine log; only one that
  // exists and still does not open is reported.
  const auto reopenIf = [&](TR8Table& table, const char* name, const std::string& alias) {
    if (Cmdb_TableExists(layer_, name, alias)) reopen(table);
  };
  reopen(*dbProd);
  reopenIf(*dbuProd, "FOUTPROD.DB", userAlias);
  reopen(*dbSezi);
  reopenIf(*dbuSezi, "FOUTSEZI.DB", userAlias);
  reopen(*dbFoto);
  reopenIf(*dbuFoto, "FOUTMETR.DB", userAlias);
  reopen(*dbLamp);
  reopenIf(*dbuLamp, "FOUTLAMP.DB", userAlias);
  reopen(*dbCorp);
  reopenIf(*dbuCorp, "FOUTCORP.DB", userAlias);
  reopenIf(*dbEste, "FOTOESTE.DB", kNetwork);
  reopenIf(*dbDise, "DISEGNOF.DBF", kNetwork);
  for (TR8Table* table : {dbColo.get(), dbFami.get(), dbTree.get(), A2Arre.get(), A2CRal.get(), A2Prod.get(),
                          A2Cona.get(), A2Emer.get()})
    reopen(*table);
  reopenIf(*A2Coef, "A2_COEF.DB", kNetwork);
  reopenIf(*A2Hafe, "A2_HAFE.DB", kNetwork);
  reopenIf(*BRHash, "BR_HASH.DB", kNetwork);
  reopenIf(*Log_Modifiche, "LOG_MODIFICHE.DB", kNetwork);
  reopenIf(*Log_Utility, "LOG_UTILITY.DB", kNetwork);

  // Active is tested first so that a table that stayed closed, already logged above if its opening
  // failed, does not produce a second line.
  for (TR8Table* table : {A2Arre.get(), A2CRal.get(), A2Cona.get(), A2Emer.get(), A2Coef.get()})
    if (table->Active() && !Cmdb_SelectAll(*table)) LogProc("Rows not read: " + table->TableName());
  try {
    capProdotti->Close();
  } catch (const std::exception&) {
    // The third alias is never bound: nothing of it may stop the start-up.
  }
}

void TDMFoto::dbFotoBeforeDelete(TMemTable& dataSet) {
  // The code has to be read now, while the row still exists. Noname covers a data set without this
  // field. If the deletion then fails, the line stays pending until the next deletion overwrites
  // it.
  const TField* code = dataSet.FindField("Codice curva");
  pendingLogLine_ = DeletionLogLine(clock(), workstation(), login_, code ? code->AsString() : "Noname");
}

void TDMFoto::dbFotoAfterDelete(TMemTable&) {
  if (!pendingLogLine_) return;
  // The exchange empties the pending line before writing, so one noted deletion is logged at most
  // once, even when the file cannot be written.
  const std::string line = *std::exchange(pendingLogLine_, std::nullopt);
  // Appending, not rewriting, keeps the lines other workstations add meanwhile.
  const std::filesystem::path file = dataFolder_ / "Logfot.txt";
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << "\n";
  // Closing flushes the buffer, so the test below also catches errors that appear only at the
  // flush. The engine log then keeps the full line.
  out.close();
  if (!out) LogProc("Logfot.txt not written (" + file.string() + "): " + line);
}

// The network tables are handed out without a check that they are open, so the caller has to test
// Active, as LoadIntensityTable does.
std::optional<TCurveTables> OpenCurveTables(TDMFoto& module, bool fromNetwork) {
  if (fromNetwork) return TCurveTables{module.dbFoto.get(), module.dbSezi.get()};
  if (!module.dbuFoto->Active() || !module.dbuSezi->Active()) return std::nullopt;
  return TCurveTables{module.dbuFoto.get(), module.dbuSezi.get()};
}

TR8Table* GetCurveExtensionTable(TDMFoto& module) {
  return module.dbEste && module.dbEste->Active() ? module.dbEste.get() : nullptr;
}

void TDMFoto::A2ArreCalcFields(TMemTable& dataSet) {
  SetTextOfNumber(dataSet, "ART_Descrizione", "ART_PuntDescr", textById);
}

void TDMFoto::A2CRalCalcFields(TMemTable& dataSet) {
  SetTextOfNumber(dataSet, "DescrizioneInt", "PUNTDESCR", textById);
}

std::string DeletionLogLine(TDateTime time, const TWorkstationNames& names, const std::string& login,
                            const std::string& curveCode) {
  // The numbers are not padded: day 5 of month 3 at 07:04:09 gives 5/3, then the year, then 7:4:9.
  const TDateTimeParts t = DecodeDateTime(time);
  return std::to_string(t.day) + "/" + std::to_string(t.month) + "/" + std::to_string(t.year) + " " +
         std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second) + "." +
         names.computer + "." + names.user + "." + login + ": eliminazione fotometrica " + curveCode;
}

}  // namespace zo
