// The global data module on a demo workspace: the start-up trail, the
// aliases and connections it leaves, the lock files, the user database
// choice, and every halt of the start.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "WorkspaceFixture.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/R8Table.h"

namespace zo {
namespace {

using test::WorkspaceFixture;
namespace fs = std::filesystem;

// Starts the chain of data modules on a demo workspace and checks what the start leaves behind:
// connections, aliases, open tables, log lines and messages to the user. A test makes the
// workspace, changes one thing in its settings, files or tables, and only then calls Start, so
// that the start meets the change. Starts that succeed are examined through Chain; those that must
// halt run from a table of cases, and a silent server has its own test.
class GlobalModuleTest : public WorkspaceFixture {};

TEST_F(GlobalModuleTest, ADemoWorkspaceStartsWithEveryConnectionAndTableUp) {
  MakeWorkspace();
  ASSERT_EQ(Start(), TStartupResult::Ready);
  TDMGlobalP& global = Chain().Global();
  TDataLayer& layer = Chain().Layer();

  EXPECT_TRUE(global.LvHdbcNet.Connected());
  EXPECT_TRUE(global.LvHdbcLoc.Connected());  // the main form's start needs it
  // Compares addresses: the layer has to use the global module's own connection objects, not
  // others opened on the same databases.
  EXPECT_EQ(layer.NetworkConnection(), &global.LvHdbcNet.Connection());
  EXPECT_EQ(layer.LocalConnection(), &global.LvHdbcLoc.Connection());
  EXPECT_EQ(layer.ConnectionOf("FOTOUSR"), &global.LvHdbcUsr.Connection());
  EXPECT_EQ(layer.ConnectionOf("R8EXP"), &global.LvHdbcExp.Connection());
  EXPECT_TRUE(layer.Catalogs().CatalogIsKind("LvHdbcNet", kCatalogShared));
  EXPECT_TRUE(layer.Catalogs().CatalogHasTable("LvHdbcLoc", "CONFIGUR"));

  for (const auto* table : {global.Db_Tables.get(), global.DB_Indexes.get(), global.DB_SysQueries.get(),
                            global.DB_Sets.get(), global.tbTrad.get(), global.tbTrau.get(), global.A2Tabe.get(),
                            global.A2Desu.get(), global.A2Desn.get(), global.A2Hafe.get()}) {
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Active()) << table->Name();
  }
  EXPECT_EQ(TextTables().Trad, global.tbTrad.get());
  EXPECT_EQ(AppSettings().SqlOdbcDsn, "R8ONet");
  EXPECT_TRUE(userInterface_.messages.empty());

  const std::vector<std::string> trail = {
      "Installation found: " + (Workspace() / "Qx_Conf.ini").string(),
      "DSN ready: R8ONet (ACCESS)",
      "DSN ready: LvOLoc",
      "DSN ready: LvULoc",
      "Connected LvHdbcNet",
      "System tables opened",
      "Translation tables opened",
      "Data modules ready"};
  std::vector<std::string> lines = LogLines();
  // Lines about opening the log are taken out first. All the rest must equal the trail, so a step
  // that is missing, extra or out of order fails.
  std::erase_if(lines, [](const std::string& line) { return line.rfind("Opening log file", 0) == 0; });
  EXPECT_EQ(lines, trail);
}

TEST_F(GlobalModuleTest, OnlyTheLockFilesOfTheTwoFoldersAreDeletedEachLogged) {
  MakeWorkspace();
  const fs::path data = Workspace() / "Data";
  const fs::path privateFolder = Workspace() / "Private";
  // The extension counts in either case, but it must be the whole ending: "keep.lck2" and
  // "keep.lck.bak" stay. So does "other.lck", which lies in the workspace root and not in one of
  // the two folders.
  for (const fs::path& file : {data / "a.lck", data / "B.LCK", privateFolder / "c.lck", data / "keep.lck.bak",
                               data / "keep.lck2", Workspace() / "other.lck"})
    std::ofstream(file) << "x";
  // A folder whose name ends in .lck is no lock file and must survive.
  fs::create_directory(data / "folder.lck");

  ASSERT_EQ(Start(), TStartupResult::Ready);
  for (const fs::path& gone : {data / "a.lck", data / "B.LCK", privateFolder / "c.lck"}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(Logged("Deleted lock file " + gone.string())) << gone;
  }
  for (const fs::path& kept : {data / "keep.lck.bak", data / "keep.lck2", Workspace() / "other.lck", data / "folder.lck"})
    EXPECT_TRUE(fs::exists(kept)) << kept;
}

// The user database serves the user alias only for the engine written
// exactly "ACCESS" with its file present; otherwise the network does.
TEST_F(GlobalModuleTest, TheUserAliasFallsBackToTheNetworkConnection) {
  struct Case {
    const char* engine;
    bool userFile;
    // Expected: true if the user alias is served by LvHdbcUsr, false if by another connection.
    bool userConnection;
  };
  for (const Case& c : {Case{"ACCESS", true, true}, Case{"Access", true, false}, Case{"ACCESS", false, false}}) {
    SCOPED_TRACE(std::string(c.engine) + (c.userFile ? " with" : " without") + " the user file");
    // The chain of the previous case goes first, as it holds connections to the databases that the
    // next line deletes.
    chain_.reset();
    fs::remove_all(Workspace());
    MakeWorkspace();
    // "Access" is still a valid engine, so the start is Ready in all three cases; only the choice
    // of the user connection depends on the exact spelling.
    SetIni("NetDatabaseDriverName", c.engine);
    if (!c.userFile) fs::remove(Workspace() / "Data" / "TavrelU.mdb");
    ASSERT_EQ(Start(), TStartupResult::Ready);
    TDMGlobalP& global = Chain().Global();
    EXPECT_EQ(&global.UserConnection() == &global.LvHdbcUsr, c.userConnection);
    EXPECT_EQ(Chain().Layer().ConnectionOf("FOTOUSR"), &global.UserConnection().Connection());
  }
}

TEST_F(GlobalModuleTest, MissingOptionalSystemTablesStayClosedAndTheStartGoesOn) {
  MakeWorkspace();
  // Dropped before the start, so the module meets a database that never offered them.
  Sql(NetworkFile(), {"DROP TABLE DB_SETS", "DROP TABLE DB_SYSQUERIES"});
  ASSERT_EQ(Start(), TStartupResult::Ready);
  // A missing optional table is left as a null pointer, so code that uses it has to test for that
  // first.
  EXPECT_EQ(Chain().Global().DB_Sets, nullptr);
  EXPECT_EQ(Chain().Global().DB_SysQueries, nullptr);
  EXPECT_TRUE(Chain().Global().DB_Indexes->Active());
}

// Only the network database halts the start; the local one is the main form's concern.
TEST_F(GlobalModuleTest, AMissingLocalDatabaseDoesNotHaltTheStart) {
  MakeWorkspace();
  fs::remove(LocalFile());
  ASSERT_EQ(Start(), TStartupResult::Ready);
  EXPECT_TRUE(Chain().Global().LvHdbcNet.Connected());
  EXPECT_FALSE(Chain().Global().LvHdbcLoc.Connected());
  // The missing file is not reported to the user at this point, although the connection is down.
  EXPECT_TRUE(userInterface_.messages.empty());
  EXPECT_TRUE(Logged("Data modules ready"));
}

// Each halt: what the user is told and what the engine log holds.
struct HaltCase {
  const char* name;
  // Runs between MakeWorkspace and Start. It takes the base fixture, so the cases can use only its
  // public members.
  std::function<void(WorkspaceFixture&)> breakIt;
  // The headlines in the order shown; the list must match completely and may not be empty, as the
  // test reads its front and back.
  std::vector<std::string> messages;
  // Each of these must be in the log; other lines may be there too.
  std::vector<std::string> logLines;
};

void PrintTo(const HaltCase& c, std::ostream* out) { *out << c.name; }

class StartHaltTest : public GlobalModuleTest, public ::testing::WithParamInterface<HaltCase> {};

constexpr const char* kNotInstalled = "Quenlux Configurator not installed. Plugin Halted...";
constexpr const char* kNotAvailable = "Database not available";

TEST_P(StartHaltTest, TheStartHaltsWithItsMessage) {
  MakeWorkspace();
  GetParam().breakIt(*this);
  EXPECT_EQ(Start(), TStartupResult::Halt);
  // The first line of each message; the lines after it name the file at fault.
  std::vector<std::string> headlines;
  // For a message of one line find returns npos, and substr then takes all of it.
  for (const std::string& message : userInterface_.messages) headlines.push_back(message.substr(0, message.find('\n')));
  EXPECT_EQ(headlines, GetParam().messages);
  if (GetParam().messages.front() == "Unknown database engine/driver") {
    const std::string detail = (Workspace() / "Qx_Conf.ini").string() + ": NetDatabaseDriverName=STANDARD";
    EXPECT_NE(userInterface_.messages.front().find(detail), std::string::npos) << userInterface_.messages.front();
  }
  if (GetParam().messages.back() == kNotAvailable) {
    // The list holds one caption even where three messages are expected, as for the unknown
    // engine.
    EXPECT_EQ(userInterface_.captions, std::vector<std::string>{"Database error"});
  }
  for (const std::string& line : GetParam().logLines) EXPECT_TRUE(Logged(line)) << line;
  EXPECT_FALSE(Logged("Data modules ready"));
  // A start may halt before there is a chain, hence the test of chain_. Where the database was the
  // cause, neither the connection nor the global text tables may be left set.
  if (chain_ && GetParam().messages.back() == kNotAvailable) {
    EXPECT_FALSE(Chain().Global().LvHdbcNet.Connected());
    EXPECT_EQ(TextTables().Trad, nullptr);
  }
}

// The cases follow the start from the installation to the translation tables. An unknown engine is
// reported twice before the closing database message, so three headlines are expected, while a
// missing file or server gives only the closing one.
INSTANTIATE_TEST_SUITE_P(
    Halts, StartHaltTest,
    ::testing::Values(
        HaltCase{"NoWorkingValue", [](WorkspaceFixture&) { WorkspaceFixture::Register(""); }, {kNotInstalled}, {}},
        HaltCase{"NoSettingsFile",
                 [](WorkspaceFixture& f) { fs::remove(f.Workspace() / "Qx_Conf.ini"); },
                 {kNotInstalled},
                 {}},
        HaltCase{"UnknownEngine",
                 [](WorkspaceFixture& f) { f.SetIni("NetDatabaseDriverName", "STANDARD"); },
                 {"Unknown database engine/driver", "Unknown database engine/driver", kNotAvailable},
                 {"Error creating Odbc Net DSN"}},
        HaltCase{"MissingNetworkFile",
                 [](WorkspaceFixture& f) { fs::remove(f.NetworkFile()); },
                 {kNotAvailable},
                 {"Error connecting HdbcNet"}},
        HaltCase{"UnreachableServer",
                 [](WorkspaceFixture& f) {
                   // Uses a data source name of its own and port 1 of the local machine, so the
                   // case depends on no outside server.
                   f.SetIni("SqlOdbcDsn", WorkspaceFixture::kUnreachableServerDsn);
                   f.SetIni("NetDatabaseDriverName", "POSTGRESQL");
                   f.SetIni("SqlServerName", "127.0.0.1");
                   f.SetIni("SqlOtherParams", "Port=1");
                 },
                 {kNotAvailable},
                 {"Error connecting HdbcNet"}},
        HaltCase{"MissingTranslationTables",
                 [](WorkspaceFixture& f) { f.Sql(f.NetworkFile(), {"DROP TABLE A2_TRAD"}); },
                 {kNotAvailable},
                 {"Error TB_TRAD,TB_TRAU do not exist...", "Error Dmglobl.TB_TRAD,TB_TRAU do not exist..."}}),
    [](const ::testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo

namespace zo {
namespace {

// A server that takes the connection and never answers must not hold the
// start: the login time-out ends the wait and the start halts.
TEST_F(GlobalModuleTest, ASilentServerHaltsTheStartAfterTheLoginTimeOut) {
  // The address starts zeroed, so bind asks for port 0 and the kernel picks a free one. This
  // avoids a clash with other programs or with tests running in parallel.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);  // the kernel completes the handshake; nobody ever speaks
  socklen_t length = sizeof address;
  // Reads back the port that was chosen. It is in network byte order, hence the ntohs where the
  // settings are written.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  MakeWorkspace();
  SetIni("SqlOdbcDsn", kSilentServerDsn);
  SetIni("NetDatabaseDriverName", "POSTGRESQL");
  SetIni("SqlServerName", "127.0.0.1");
  SetIni("SqlDatabaseName", "zo");
  SetIni("SqlOtherParams", "Port=" + std::to_string(ntohs(address.sin_port)));
  // A steady clock, so an adjustment of the system time cannot distort the measurement.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Start(), TStartupResult::Halt);
  const auto waited = std::chrono::steady_clock::now() - started;
  // The listener has to stay open until Start returns; closed earlier, the connection would be
  // refused at once and the time-out never tried.
  close(listener);
  EXPECT_EQ(userInterface_.messages, std::vector<std::string>{"Database not available"});
  EXPECT_TRUE(Logged("Error connecting HdbcNet"));
  // Three times the limit leaves room for a slow machine while still catching a wait without end.
  EXPECT_LT(waited, std::chrono::seconds(THdbc::kLoginTimeoutSeconds * 3));
}

}  // namespace
}  // namespace zo
