/*
 * Brings the databases up in a fixed order and takes the module's registrations back down.
 * DMGlobalCreate loads the settings through LoadGlobalSettings, which connects, opens the system
 * tables and then the text tables; the skin number and the splash come only after that succeeded.
 * Tables are reached by alias, so ConnectDatabases has to bind the aliases before a table is
 * opened. The text tables are also published as plain pointers in TextTables(), which the module
 * resets when it fails or is destroyed. System tables are optional, while the text tables decide
 * success.
 */
#include "app/modules/DMGlobalP.h"

#include <exception>
#include <system_error>

#include "app/EngineLog.h"
#include "app/FileUtilities.h"
#include "app/SettingsLoader.h"
#include "app/SplashHook.h"
#include "app/UserInterface.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/OEdm.h"
#include "app/modules/OdbcDataSources.h"
#include "app/modules/Texts.h"
#include "platform/FileMask.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr int kAttempts = 2;

// Runs the step up to twice; false when both attempts failed.
template <typename Step>
bool TwoAttempts(Step step) {
  // The second attempt runs only when the first returns false; an exception leaves the loop at
  // once and reaches the caller.
  for (int attempt = 0; attempt < kAttempts; ++attempt)
    if (step()) return true;
  return false;
}

// Only configures the table; the caller still sets policy or index and opens it. The connection is
// kept by address, so it must outlive the table.
std::unique_ptr<TR8Table> NewTable(TDataLayer& layer, const char* name, const char* alias, const char* tableName,
                                   TOdbcConnection& connection) {
  auto table = std::make_unique<TR8Table>(layer, name);
  table->SetDatabaseName(alias);
  table->SetTableName(tableName);
  table->SetConnection(&connection);
  return table;
}

// A system table read whole, when the network catalogue lists it.
std::unique_ptr<TR8Table> OpenSystemTable(TDataLayer& layer, TOdbcConnection& connection, const char* name,
                                          const char* tableName, const char* statement, const char* key) {
  // An unlisted table gives null, so DB_Indexes, DB_SysQueries and DB_Sets may stay null after a
  // successful start and have to be tested before use.
  if (!Cmdb_TableExists(layer, tableName, kAliasNetwork)) return nullptr;
  auto table = NewTable(layer, name, kAliasNetwork, tableName, connection);
  table->SetTabPolicy(TOpenPolicy::toco_memory);
  table->SetSQL(statement);
  table->Open();
  Cmdb_SetIndex(*table, key);
  return table;
}

// Accepts null because a failed start can stop before some tables were made. A standard exception
// from Close is swallowed, so the rest of the cleanup still runs.
void CloseQuietly(TR8Table* table) noexcept {
  if (!table) return;
  try {
    table->Close();
  } catch (const std::exception&) {
  }
}

}  // namespace

// Opens nothing; the connections are only named here. The layer, settings and environment block
// are held by reference and oedm by pointer, so they must outlive the module. The user connection
// starts as the network one, which keeps UserConnection() valid before ConnectDatabases has run.
TDMGlobalP::TDMGlobalP(const TOdbcEnvironment& environment, TDataLayer& layer, TAppSettings& settings,
                       TEnvironmentBlock& environmentBlock, std::filesystem::path programFile, TOEdm* oedm)
    : LvHdbcNet(environment, "LvHdbcNet"),
      LvHdbcLoc(environment, "LvHdbcLoc"),
      LvHdbcExp(environment, "LvHdbcExp"),
      LvHdbcUsr(environment, "LvHdbcUsr"),
      layer_(layer),
      settings_(settings),
      environmentBlock_(environmentBlock),
      programFile_(std::move(programFile)),
      oedm_(oedm),
      userConnection_(&LvHdbcNet) {}

TDMGlobalP::~TDMGlobalP() {
  // The lookups must not reach tables that are gone.
  TTextTables& texts = TextTables();
  // Compares before clearing, so a pointer that meanwhile leads to another module's table is left
  // alone.
  for (TR8Table** table : {&texts.Trad, &texts.Trau, &texts.Tabe, &texts.Desu, &texts.Desn}) {
    for (TR8Table* own : {tbTrad.get(), tbTrau.get(), A2Tabe.get(), A2Desu.get(), A2Desn.get()})
      if (*table == own) *table = nullptr;
  }
  // Each alias is tested against all four connections because two aliases can share one: without a
  // user database, both the network and the user alias lead to LvHdbcNet. An alias bound to some
  // other connection is kept.
  for (const char* alias : {kAliasNetwork, kAliasLocal, kAliasUser, kAliasExport}) {
    const TOdbcConnection* bound = layer_.ConnectionOf(alias);
    for (THdbc* own : {&LvHdbcNet, &LvHdbcLoc, &LvHdbcExp, &LvHdbcUsr})
      if (bound == &own->Connection()) layer_.BindAlias(alias, nullptr);
  }
}

TGlobalModuleResult TDMGlobalP::DMGlobalCreate() {
  skinNumber_ = 0;
  bool notInstalled = false;
  if (!LoadGlobalSettings(&notInstalled)) {
    // No message box is shown here for a missing installation, unlike the database failure below.
    if (notInstalled) return TGlobalModuleResult::NotInstalled;
    UserInterface().ShowCaptionedMessage("Database error", "Database not available");
    return TGlobalModuleResult::DatabaseFailed;
  }
  // Read after the settings are loaded, since they supply the path of the ini file; a missing key
  // gives skin 0.
  skinNumber_ = TIniFile(settings_.MainIniFile).ReadInteger("Interfaccia", "TavrelSkin", 0);
  if (!RunSplash()) return TGlobalModuleResult::LoginRefused;
  return TGlobalModuleResult::Ready;
}

bool TDMGlobalP::LoadGlobalSettings(bool* notInstalled) {
  // The zo:: qualifier is needed: without it the name would resolve to this member function
  // instead of the free one that reads the settings.
  if (zo::LoadGlobalSettings(settings_, environmentBlock_, programFile_) == TSettingsResult::NotInstalled) {
    if (notInstalled) *notInstalled = true;
    return false;
  }
  LogProc("Installation found: " + settings_.MainIniFile);
  layer_.SetCacheFolder(environmentBlock_.ProgramFolder);
  if (!ConnectDatabases()) return false;

  // A failure in here is logged and does not stop the start.
  OpenSystemTables();
  // This check only writes to the log; whether the start goes on is decided by OpenTextTables
  // below.
  if (!Cmdb_TableExists(layer_, "A2_TRAD.DB", kAliasNetwork) || !Cmdb_TableExists(layer_, "A2_TRAU.DB", kAliasNetwork))
    LogProc("Error TB_TRAD,TB_TRAU do not exist...");
  if (!OpenTextTables()) {
    LogProc("Error Dmglobl.TB_TRAD,TB_TRAU do not exist...");
    CloseAfterFailure();
    return false;
  }
  LogProc("Translation tables opened");
  return true;
}

// Later tables depend on earlier ones: an exception skips all that follow, and their pointers keep
// the value they had, null on a first run.
void TDMGlobalP::OpenSystemTables() {
  try {
    Db_Tables = OpenCatalogTable(layer_);
    // Without an active catalogue the other three are not tried.
    if (!Db_Tables->Active()) return;  // already logged
    TOdbcConnection& net = LvHdbcNet.Connection();
    DB_Indexes = OpenSystemTable(layer_, net, "DB_Indexes", "DB_INDEXES", "Select * from db_Indexes",
                                 "TAI_Tabella;TAI_Progressivo");
    DB_SysQueries = OpenSystemTable(layer_, net, "DB_SysQueries", "DB_SYSQUERIES", "Select * from Db_SysQueries",
                                    "QRY_Codice");
    DB_Sets = OpenSystemTable(layer_, net, "DB_Sets", "DB_SETS", "Select * from Db_Sets",
                              "STS_Utente;STS_Tiposet;STS_Chiave1;STS_Chiave2;STS_Chiave3");
    LogProc("System tables opened");
  } catch (const std::exception&) {
    LogProc("Error opening Db_Tables - Db_Indexes");
  }
}

// False when one of the five network tables cannot be opened, whether that shows as an exception
// or as a false from Cmdb_ReopenTable. The caller then runs CloseAfterFailure.
bool TDMGlobalP::OpenTextTables() {
  try {
    TOdbcConnection& net = LvHdbcNet.Connection();
    tbTrad = NewTable(layer_, "tbTrad", kAliasNetwork, "A2_Trad.DB", net);
    tbTrau = NewTable(layer_, "tbTrau", kAliasNetwork, "A2_Trau.DB", net);
    for (TR8Table* table : {tbTrad.get(), tbTrau.get()}) {
      table->SetTabPolicy(TOpenPolicy::toco_memory_local_cached);
      table->SetIndexFieldNames("Id");
      table->Open();
    }
    // Published only once both tables are open, so an exception in the loop above leaves the
    // global pointers untouched.
    TextTables().Trad = tbTrad.get();
    TextTables().Trau = tbTrau.get();

    A2Tabe = NewTable(layer_, "A2Tabe", kAliasNetwork, "A2_Tabe.db", net);
    A2Desu = NewTable(layer_, "A2Desu", kAliasNetwork, "A2_Desu.db", net);
    A2Desn = NewTable(layer_, "A2Desn", kAliasNetwork, "A2_Desn.db", net);
    const std::pair<TR8Table*, const char*> keyed[] = {
        {A2Tabe.get(), "TAB_Id"}, {A2Desu.get(), "DU_Lingua;DU_IdTabe"}, {A2Desn.get(), "DD_Lingua;DD_IdTabe"}};
    for (const auto& [table, key] : keyed) {
      // The index is chosen before the table is opened. For the two description tables the key is
      // language first, then the id of the entry.
      Cmdb_SetIndex(*table, key);
      if (!Cmdb_ReopenTable(*table)) return false;
    }
    // Reached only when all three tables were reopened; an early return publishes none of them.
    TextTables().Tabe = A2Tabe.get();
    TextTables().Desu = A2Desu.get();
    TextTables().Desn = A2Desn.get();

    A2Hafe = NewTable(layer_, "A2Hafe", kAliasLocal, "A2_Hafe.db", LvHdbcLoc.Connection());
    // The local table is optional: when it is not listed it stays closed without a log line, and
    // when reopening returns false that is logged and the result is still true.
    if (Cmdb_TableExists(layer_, "A2_HAFE.DB", kAliasLocal) && !Cmdb_ReopenTable(*A2Hafe))
      LogProc("Table not opened: A2_Hafe.db");
    return true;
  } catch (const std::exception& error) {
    LogProc(error.what());
    return false;
  }
}

// Pointers are withdrawn first, then the tables are closed, and the connections they read through
// go last.
void TDMGlobalP::CloseAfterFailure() {
  TTextTables& texts = TextTables();
  if (texts.Trad == tbTrad.get()) texts.Trad = nullptr;
  if (texts.Trau == tbTrau.get()) texts.Trau = nullptr;
  CloseQuietly(tbTrad.get());
  CloseQuietly(tbTrau.get());
  CloseQuietly(A2Hafe.get());
  try {
    LvHdbcNet.Disconnect();
    LvHdbcLoc.Disconnect();
  } catch (const std::exception&) {
  }
}

void TDMGlobalP::DeleteLockFiles(const std::string& folder) const {
  std::error_code error;
  // With the error code, a folder that cannot be opened yields an end iterator, so the loop simply
  // does not run. Subfolders are not searched.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || !MatchesFileMask(entry.path().filename().string(), "*.lck")) continue;
    if (std::filesystem::remove(entry.path(), error)) LogProc("Deleted lock file " + entry.path().string());
  }
}

bool TDMGlobalP::ConnectDatabases() {
  DeleteLockFiles(settings_.DirDati);
  // The second pass is skipped when both settings name the same folder; the comparison is of the
  // text, not of the resolved path.
  if (settings_.DirPrivata != settings_.DirDati) DeleteLockFiles(settings_.DirPrivata);
  if (oedm_) oedm_->ReleaseConnection();

  // CreateDatabaseDsn returns false for an unknown engine too, so that case is also tried twice.
  if (!TwoAttempts([&] { return CreateDatabaseDsn(OELVadmin, LvHdbcNet, settings_); })) {
    LogProc("Error creating Odbc Net DSN");
    return false;
  }
  LogProc("DSN ready: " + LvHdbcNet.DataSourceName + " (" + LvHdbcNet.Driver + ")");
  if (!TwoAttempts([&] {
        return CreateLocalAccessDsn(OELVadmin, LvHdbcLoc, layer_.Catalogs(), settings_.DirPrivata, kLocalDsn,
                                    kLocalDatabaseFile);
      })) {
    LogProc("Error creating Odbc Loc DSN");
    return false;
  }
  LogProc(std::string("DSN ready: ") + kLocalDsn);

  // Reset on each call, so that a user database found by an earlier call is not kept when the file
  // is gone.
  userConnection_ = &LvHdbcNet;
  // A separate user database exists only beside an ACCESS network database, and only if its file
  // is already there. Folder and file name are joined as they stand, with no separator added.
  if (settings_.NetDatabaseDriverName == "ACCESS" && PlainFileExists(settings_.DirDati + kUserDatabaseFile)) {
    if (!TwoAttempts([&] {
          return CreateUserAccessDsn(OELVadmin, LvHdbcUsr, layer_.Catalogs(), settings_.DirDati, kUserDsn,
                                     kUserDatabaseFile);
        })) {
      LogProc("Error creating Odbc Usr DSN");
      return false;
    }
    LogProc(std::string("DSN ready: ") + kUserDsn);
    userConnection_ = &LvHdbcUsr;
  }

  try {
    LvHdbcNet.Connect();
  } catch (const std::exception& error) {
    LogProc({"Error connecting HdbcNet", error.what()});
    return false;
  }
  LogProc("Connected " + LvHdbcNet.Name());
  // The local database was connected, when it could be, as its catalogue was
  // listed; only the network database can halt the start here.
  try {
    // Not being able to list the tables is logged or ignored and does not fail the connection.
    if (!CacheConnectionTables(layer_.Catalogs(), LvHdbcNet.Connection(), kCatalogShared))
      LogProc("Tables not listed: " + LvHdbcNet.Name());
  } catch (const std::exception&) {
  }
  // Done last, so the early returns above leave the aliases as they were.
  BindAliases();
  return true;
}

void TDMGlobalP::BindAliases() {
  layer_.BindAlias(kAliasNetwork, &LvHdbcNet.Connection());
  layer_.BindAlias(kAliasLocal, &LvHdbcLoc.Connection());
  layer_.BindAlias(kAliasUser, &userConnection_->Connection());
  layer_.BindAlias(kAliasExport, &LvHdbcExp.Connection());
}

}  // namespace zo
