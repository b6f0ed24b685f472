// The program's start-up in the test process, as the program entry drives it:
// the run-wide state is made by the start-up, before the form's own start-up.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/gui/ProgramRun.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsurePanelApplication()) GTEST_SKIP() << "no display";
    CreateDemoWorkspace(Work(), std::nullopt);
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", Work().string() + "/");
    ASSERT_TRUE(store.Save());
    fs::create_directories(folder_.path() / "bin");
  }
  // The start-up works in the working folder, which goes with the test.
  void TearDown() override { fs::current_path(startFolder_); }

  fs::path Work() const { return folder_.path() / "work"; }

  const fs::path startFolder_ = fs::current_path();
  test::TempFolder folder_;
  test::ScopedEnv registry_{"ZO_REGISTRY_FOLDER", (folder_.path() / "registry").c_str()};
  test::ScopedEnv odbc_{"ODBCINI", (folder_.path() / "odbc.ini").c_str()};
  test::RecordingUserInterface ui_;
};

TEST_F(ProgramRunTest, TheStartUpMakesTheRunWideStateFromTheSettings) {
  // A settings file shared with the lighting-design program carries its DXF options.
  TIniFile ini(Work() / "Qx_Conf.ini");
  ASSERT_TRUE(ini.WriteString("Parametri", "esportadxf", "1"));
  ASSERT_TRUE(ini.WriteString("Parametri", "esportadxf_legenda", "1"));
  const TDateTime before = NowLocal();

  TProgramRun run(folder_.path() / "bin" / "zo-configurator", "");
  ASSERT_EQ(run.CreateDataModules(), TStartupResult::Ready);
  ASSERT_EQ(run.CreateMainForm(), TStartupResult::Ready);

  TRunState& state = run.MainForm().RunState();
  EXPECT_TRUE(state.DxfOptions.Legend);
  EXPECT_FALSE(state.DxfOptions.Enabled);  // never on after a load
  ASSERT_TRUE(state.Header);
  EXPECT_EQ(state.Header->Names, (std::array<std::string, 3>{}));
  EXPECT_GE(state.Header->Created, before);
  EXPECT_LE(state.Header->Created, NowLocal());
  // No room is current, and the form's store is the one the start-up made.
  EXPECT_EQ(run.MainForm().ProjectStore().RoomIndex, -1);
  EXPECT_EQ(&run.MainForm().ProjectStore(), state.Store.get());
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace zo
