// The DIALux menu of the main form on the demo workspace, with this system's
// stand-in registered as the installed DIALux: "use in DIALux" builds the
// luminaire and its light-source files, the stand-in takes the send, and the
// copy saved as .uld stays in the workstation's temporary folder; a send to
// any other program is refused in the export log.

#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppSettings.h"
#include "app/Registry.h"
#include "app/data/TableAccess.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"
#include "platform/RegistryStore.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "ui/gui/DialuxCommands.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class MainFormDialuxTest : public MainFormFixture {
 protected:
  void RegisterStandIn(const std::string& program) {
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString(kDialuxAppPathsKey, "", program);
    ASSERT_TRUE(store.Save());
  }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(AppSettings().Workstation.DirTmp))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string LogText() const {
    std::string text;
    for (int row = 0; row < form_->LogLst->count(); ++row) text += form_->LogLst->item(row)->text().toStdString() + "\n";
    return text;
  }
};

TEST_F(MainFormDialuxTest, UseInDialuxWritesTheLuminaireAndItsSourcesForTheRegisteredStandIn) {
  // As zo-demo --register registers it.
  RegisterStandIn(std::string(kDialuxStandIn));
  ASSERT_TRUE(form_->muUsainDIALux->isEnabled()) << "the global rebuild enables the export commands";
  ui_.messages.clear();

  form_->muUsainDIALux->trigger();
  Settle();

  const std::vector<std::string> files = TemporaryFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "SOURCE_1.LDT"), files.end());
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const std::string& name) { return fs::path(name).extension() == ".uld"; }))
      << "the luminaire is also saved as .uld beside its sources";
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& name) { return name.rfind("ZD-", 0) == 0; }))
      << "the commit's instance photometry leaves the cache file of the source's curve";
  EXPECT_EQ(LogText(), "") << "the stand-in took the luminaire";
  EXPECT_TRUE(ui_.messages.empty());
}

// A program this system cannot reach takes no luminaire: the send was told
// only by a line of the log, and a user who did not look saw nothing. The
// command now says so and exports nothing.
TEST_F(MainFormDialuxTest, ADialuxThatCannotBeReachedIsToldAndNothingIsSent) {
  RegisterStandIn("/opt/dialux/DIALux.exe");
  const std::vector<std::string> before = TemporaryFiles();
  ui_.messages.clear();
  form_->muUsainDIALux->trigger();
  Settle();
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"DIALux is not running: the luminaire was not sent. Start "
                                                   "DIALux, or save the luminaire as a DIALux file."});
  EXPECT_EQ(TemporaryFiles(), before);
  EXPECT_EQ(LogText(), "");
}

TEST_F(MainFormDialuxTest, WithoutDialuxTheCommandOnlySaysSo) {
  RegisterStandIn("");
  const std::vector<std::string> before = TemporaryFiles();
  ui_.messages.clear();

  form_->muUsainDIALux->trigger();
  Settle();

  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages.front(), "DIALux not installed or Version DIALux not compatible");
  EXPECT_EQ(TemporaryFiles(), before);
}

// A light source whose curve does not load fails the export: the user is
// told, the log panel names the curve and why, and neither the source's
// file nor a luminaire without light is left for DIALux.
TEST_F(MainFormDialuxTest, ACurveThatDoesNotLoadFailsTheExport) {
  RegisterStandIn(std::string(kDialuxStandIn));
  // The demo's curve ZD-COS loses one of its 24 section rows while the form
  // is open (a curve broken from the start leaves the export commands off).
  TOdbcEnvironment environment;
  TOdbcConnection connection(environment, "test");
  connection.Connect("Driver=SQLite3;Database=" + (Work() / "Data" / "Tavrel.mdb").string() + ";");
  TOdbcStatement(connection).Execute("DELETE FROM FOTOSEZI WHERE Id = 1 AND \"Numero sezione\" = 7");
  ASSERT_TRUE(Cmdb_ReopenTable(*foto_->dbSezi));
  ui_.messages.clear();

  form_->muUsainDIALux->trigger();
  Settle();

  EXPECT_NE(LogText().find("WriteEulumdatFile: curve ZD-COS refused, result -6 (section 7 of 24 has no row), "
                           "SOURCE_1.LDT not written"),
            std::string::npos)
      << LogText();
  EXPECT_EQ(ui_.messages.size(), 1u) << "the export's failure is told";
  const std::vector<std::string> files = TemporaryFiles();
  EXPECT_EQ(std::find(files.begin(), files.end(), "SOURCE_1.LDT"), files.end());
  EXPECT_FALSE(std::any_of(files.begin(), files.end(),
                           [](const std::string& name) { return fs::path(name).extension() == ".uld"; }));
}

}  // namespace
}  // namespace zo::test
