#pragma once
// The photometric data module: every table of the photometric and product
// database that the photometric layer and the configuration engine read.
// Its tables stay closed until the graphics start-up binds them with
// OpenTables, through its photometric-tables hook, to the global data
// module's network connection LvHdbcNet and its current user connection.
// The articles (A2Arre) and RAL colours (A2CRal) carry their fields as
// designed, with a translated description calculated from its text number.
// Deletions of curve rows are recorded in "Logfot.txt" in the data folder.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/data/Workstation.h"
#include "app/modules/Texts.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"
#include "platform/DateTime.h"

namespace zo {

class TDataLayer;
class TMemTable;
class TOdbcConnection;
class TR8Table;

class TDMFoto {
 public:
  // dataFolder: the data folder setting, where "Logfot.txt" lives; login:
  // the user logged into the program.
  TDMFoto(TDataLayer& layer, std::filesystem::path dataFolder, std::string login);
  ~TDMFoto();
  TDMFoto(const TDMFoto&) = delete;
  TDMFoto& operator=(const TDMFoto&) = delete;

  // Binds the user tables to the user connection and the network tables to
  // the network connection and opens them, the optional ones only where the
  // catalogue knows them (the user ones under "ZUZEZOV" when the user
  // connection is the network one). Does nothing once dbProd is open.
  void OpenTables(TOdbcConnection* network, TOdbcConnection* user);

  // The deletion log: BeforeDelete notes the line of the row being deleted,
  // AfterDelete appends it to "Logfot.txt". Attached to dbFoto, dbEste and
  // capProdotti.
  void dbFotoBeforeDelete(TMemTable& dataSet);
  void dbFotoAfterDelete(TMemTable& dataSet);

  // The calculated fields: "ART_Descrizione" of A2Arre and "DescrizioneInt"
  // of A2CRal, the text of the row's text number ("ART_PuntDescr",
  // "PUNTDESCR"); empty where the number is null.
  void A2ArreCalcFields(TMemTable& dataSet);
  void A2CRalCalcFields(TMemTable& dataSet);

  // Where the deletion log takes its time stamp and names (tests replace them).
  std::function<TDateTime()> clock = NowLocal;
  std::function<TWorkstationNames()> workstation = GetUserAndComputerName;
  // The translated text by number that the calculated fields show.
  std::function<std::string(int)> textById = TextById;

  std::unique_ptr<TR8Table> dbProd, dbSezi, dbFoto, dbDise, dbLamp, dbFami, dbCorp, dbTree;
  std::unique_ptr<TR8Table> A2Arre, A2CRal, A2Prod, A2Cona, A2Emer, dbColo, dbEste;
  std::unique_ptr<TR8Table> dbuSezi, dbuFoto, dbuProd, dbuLamp, dbuCorp, capProdotti;
  std::unique_ptr<TR8Table> A2Coef, A2Hafe, BRHash, Log_Modifiche, Log_Utility;
  // The product-lamp tables of the network and the user database, opened by
  // their loaders: product lamps, lamps, product, products, network first.
  std::array<std::unique_ptr<TR8Table>, 8> ProductLampTables;

 private:
  TDataLayer& layer_;
  std::filesystem::path dataFolder_;
  std::string login_;
  std::optional<std::string> pendingLogLine_;
};

// The curve and section tables of the network or the user database; the
// user ones only when both are open. nullopt otherwise.
std::optional<TCurveTables> OpenCurveTables(TDMFoto& module, bool fromNetwork);

// dbEste when it is open, else null.
TR8Table* GetCurveExtensionTable(TDMFoto& module);

// The deletion log line: "d/m/yyyy h:m:s.COMPUTER.USER.login: eliminazione
// fotometrica code", no leading zeros.
std::string DeletionLogLine(TDateTime time, const TWorkstationNames& names, const std::string& login,
                            const std::string& curveCode);

}  // namespace zo
