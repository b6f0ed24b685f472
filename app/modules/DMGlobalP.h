#pragma once
// The global data module: the first data module that works at start-up. Its
// creation reads the database part of the settings, creates the data
// sources, connects the network, local and user databases, opens the system
// catalogue and the translation and description tables, and binds the four
// database aliases of the data layer to its connections:
//   ZUZEZOV  LvHdbcNet  network database
//   FOTOLOC  LvHdbcLoc  local workstation database
//   FOTOUSR  LvHdbcUsr  user database, or LvHdbcNet when there is none
//   R8EXP    LvHdbcExp  export database
// When the databases cannot be used the user is told and the run must end.

#include <filesystem>
#include <memory>

#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"
#include "app/modules/Hdbc.h"
#include "app/modules/OEAdministrator.h"

namespace zo {

class TDataLayer;
class TOEdm;
class TOdbcEnvironment;
class TR8Table;

enum class TGlobalModuleResult {
  Ready,           // connected, tables open
  NotInstalled,    // no installation: the user was told
  DatabaseFailed,  // "Database not available" was shown
  LoginRefused     // the splash refused the login and told the user
};

class TDMGlobalP {
 public:
  // oedm: the tender-texts module created before this one, or null.
  TDMGlobalP(const TOdbcEnvironment& environment, TDataLayer& layer, TAppSettings& settings,
             TEnvironmentBlock& environmentBlock, std::filesystem::path programFile, TOEdm* oedm);
  ~TDMGlobalP();
  TDMGlobalP(const TDMGlobalP&) = delete;
  TDMGlobalP& operator=(const TDMGlobalP&) = delete;

  // The start-up sequence of the module's creation. On DatabaseFailed the
  // message box "Database not available" (caption "Database error") has been
  // shown.
  TGlobalModuleResult DMGlobalCreate();

  // Settings, connections, catalogue, text tables. True when the network
  // database is connected and the text tables are open; on false every
  // table is closed and both connections are down. notInstalled is set when
  // the settings found no installation.
  bool LoadGlobalSettings(bool* notInstalled = nullptr);

  // Removes the lock files, creates the data sources (two attempts each),
  // connects the network and local databases and registers the network
  // catalogue. True when all of that worked.
  bool ConnectDatabases();

  THdbc& UserConnection() { return *userConnection_; }
  int SkinNumber() const { return skinNumber_; }

  THdbc LvHdbcNet;
  THdbc LvHdbcLoc;
  THdbc LvHdbcExp;
  THdbc LvHdbcUsr;
  TOEAdministrator OELVadmin;

  std::unique_ptr<TR8Table> Db_Tables;
  std::unique_ptr<TR8Table> DB_Indexes;
  std::unique_ptr<TR8Table> DB_SysQueries;
  std::unique_ptr<TR8Table> DB_Sets;
  std::unique_ptr<TR8Table> tbTrad;
  std::unique_ptr<TR8Table> tbTrau;
  std::unique_ptr<TR8Table> A2Tabe;
  std::unique_ptr<TR8Table> A2Desu;
  std::unique_ptr<TR8Table> A2Desn;
  std::unique_ptr<TR8Table> A2Hafe;

 private:
  void DeleteLockFiles(const std::string& folder) const;
  void OpenSystemTables();
  bool OpenTextTables();
  void CloseAfterFailure();
  void BindAliases();

  TDataLayer& layer_;
  TAppSettings& settings_;
  TEnvironmentBlock& environmentBlock_;
  std::filesystem::path programFile_;
  TOEdm* oedm_;
  THdbc* userConnection_;
  int skinNumber_ = 0;
};

}  // namespace zo
