/*
 * Finds the workstation's row in the local table and copies its folders into the settings. Under
 * the shared set-up the row is first built from the settings and posted, then read back like any
 * other. Reading goes through a function that returns a column's text, so the same column list
 * serves both a table row and the values built in memory when the table cannot be opened. The
 * table is opened and closed within a single load.
 */
#include "app/modules/WorkstationConfiguration.h"

#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "app/modules/Texts.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

constexpr const char* kKeyColumn = "Codice configurazione";
constexpr int kRecordMissing = 15200;

// The columns written for the shared set-up, in table order, with their
// values; the two curve columns only into a new row.
std::vector<std::pair<const char*, std::string>> DefaultRecord(const TAppSettings& settings, bool newRow) {
  // The subfolder names are appended directly, so the main folder needs its slash: "/srv/data"
  // gives "/srv/data/Projects/". The secondary folder is used unchanged.
  const std::string main = WithTrailingSlash(settings.DefaultDirPrincipale);
  const std::string& secondary = settings.DefaultDirSecondaria;
  std::vector<std::pair<const char*, std::string>> columns = {
      {kKeyColumn, settings.ConfCode},
      {"Dir database lavoro", settings.DirDati},
      {"Dir database privato", settings.DirPrivata},
      {"Descrizione", "Default"},
      {"Stazione", settings.DefaultStazione},
      {"Utilizzatore", settings.DefaultUtilizzatore},
      {"Dir progetti", main + "Projects/"},
      {"Dir verifiche INTERNI", main + "ProjectsInteriors/"},
      {"Dir verifiche ESTERNI", main + "ProjectsExteriors/"}};
  // When an existing row is rewritten these two columns are left out, so its curve settings
  // survive each start.
  if (newRow) {
    columns.emplace_back("Dir curve INTERNI", "ACCESS");
    columns.emplace_back("Dir curve ESTERNI", "Tavrel");
  }
  const std::pair<const char*, std::string> rest[] = {
      {"Dir composizioni", main + "Lds/"},    {"Dir simboli DXF", main + "Symbols/"},
      {"Dir piantine DXF", main + "Drawings/"}, {"Dir stampa", main + "Out/"},
      {"Dir distinte", main + "Out/"},        {"Dir tmp", main + "Temp/"},
      {"Dir fotografie", secondary},          {"Dir disegni", secondary},
      {"Dir ambientazioni", secondary},       {"Dir textures", main + "Textures/"},
      {"Dir arredi", main + "Furnitures/"}};
  columns.insert(columns.end(), std::begin(rest), std::end(rest));
  return columns;
}

bool WriteDefaultRecord(TR8Table& table, const TAppSettings& settings) {
  try {
    Cmdb_SetIndex(table, kKeyColumn);
    // The outcome decides both the mode and the columns: a found row is edited with 20 values, a
    // new one appended with 22.
    const bool found = Cmdb_FindKey(table, {TVariant(settings.ConfCode)});
    if (found)
      table.Edit();
    else
      table.Append();
    for (const auto& [column, value] : DefaultRecord(settings, !found)) table.FieldByName(column).SetAsString(value);
    table.Post();
    return true;
  } catch (const std::exception&) {
    // Cancelling may fail too; that exception is swallowed so that the caller still gets a plain
    // false.
    try {
      table.Cancel();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// Copies the columns the load reads from `value` (nullopt for a missing
// column); false when one is missing.
bool ReadRecord(const std::function<std::optional<std::string>(const char*)>& value, TAppSettings& settings) {
  // Columns bound to the ignored string are not used, yet they must exist for the load to succeed.
  TWorkstationFolders& folders = settings.Workstation;
  std::string ignored;
  const std::pair<const char*, std::string*> columns[] = {
      {kKeyColumn, &ignored},
      {"Descrizione", &ignored},
      {"Stazione", &ignored},
      {"Utilizzatore", &ignored},
      {"Dir progetti", &ignored},
      {"Dir verifiche INTERNI", &ignored},
      {"Dir verifiche ESTERNI", &ignored},
      {"Dir composizioni", &settings.DefaultComposizioni},
      {"Dir simboli DXF", &folders.DirSimboliDxf},
      {"Dir piantine DXF", &folders.DirPiantineDxf},
      {"Dir stampa", &folders.DirStampa},
      {"Dir distinte", &ignored},
      {"Dir tmp", &folders.DirTmp},
      {"Dir fotografie", &folders.DirFotografie},
      {"Dir disegni", &folders.DirDisegni},
      {"Dir ambientazioni", &folders.DirAmbientazioni},
      {"Dir textures", &folders.DirTextures},
      {"Dir arredi", &folders.DirArredi}};
  // Values are stored as the loop goes. When a later column is missing, the targets before it
  // already hold the new folders although the answer is false.
  for (const auto& [column, target] : columns) {
    const std::optional<std::string> text = value(column);
    if (!text) return false;
    *target = ToNativePath(*text);
  }
  return true;
}

bool ReadRecord(const TR8Table& table, TAppSettings& settings) {
  return ReadRecord([&table](const char* column) -> std::optional<std::string> {
    // Only an absent column counts as missing; an empty value is read as empty text.
    const TField* field = table.FindField(column);
    if (!field) return std::nullopt;
    return field->AsString();
  }, settings);
}

// The shared set-up's row follows from the settings alone: without the local
// database its folders still lead the window to its drawings and pictures.
void UseDefaultRecord(TAppSettings& settings) {
  // Without the curve columns the list still holds every column the read asks for, so the result
  // needs no check.
  const auto record = DefaultRecord(settings, false);
  ReadRecord([&record](const char* column) -> std::optional<std::string> {
    // Comparing through a string view matches the characters, not the addresses of the two
    // literals.
    for (const auto& [name, value] : record)
      if (std::string_view(name) == column) return value;
    return std::nullopt;
  }, settings);
  LogProc("Workstation record not loaded: the folders of the shared set-up are used");
}

}  // namespace

bool LocateConfigurationRecord(TR8Table& table, const std::string& confCode) {
  // The find below compares the code with the key column, so the table is keyed on it first. On
  // success the table stays on the row, ready to be read.
  Cmdb_SetIndex(table, kKeyColumn);
  if (Cmdb_FindKey(table, {TVariant(confCode)})) return true;
  ShowPrompt(TextById(kRecordMissing));
  return false;
}

bool LoadWorkstationConfiguration(TDataLayer& layer, TAppSettings& settings) {
  // The code is compared in upper case, so "Default" counts as well. An empty main folder rules
  // the shared set-up out, since most folders of the row are built from it.
  const bool shared = UpperCase(settings.ConfCode) == "DEFAULT" && !settings.DefaultDirPrincipale.empty();
  std::unique_ptr<TR8Table> table;
  // The answer is false even when the default folders have been filled in, so the start-up still
  // shows its prompt and goes on with them.
  if (!Cmdb_OpenTable(layer, table, "FOTOLOC", "CONFIGUR.DB", true, kKeyColumn) || !table) {
    if (shared) UseDefaultRecord(settings);
    return false;
  }
  // Writing comes before the search, so the first start already finds its row. If it fails,
  // nothing is read and the settings keep their folders.
  if (shared && !WriteDefaultRecord(*table, settings)) {
    Cmdb_CloseTable(table);
    return false;
  }
  // The read takes the row the search has positioned on, so it runs only after a successful
  // search.
  const bool loaded = LocateConfigurationRecord(*table, settings.ConfCode) && ReadRecord(*table, settings);
  Cmdb_CloseTable(table);
  return loaded;
}

}  // namespace zo
