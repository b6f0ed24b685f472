// The DIALux menu's commands with the export, the host and the file dialog
// replaced: when DIALux counts as installed, what each command runs in which
// order, and what the commit leaves in the descriptor and the project store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/modules/Texts.h"
#include "app/gui/OffscreenApplication.h"
#include "config/LdsInserts.h"
#include "drawing/DxfCompiler.h"
#include "platform/RegistryStore.h"
#include "ui/gui/CommitComposition.h"
#include "ui/gui/DialuxCommands.h"
#include "ui/model/DemoEngineFixture.h"

namespace zo {
namespace {

class DialuxCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureOffscreenApplication(); }

  void Register(TRegistryScope scope, const std::string& program) {
    TRegistryStore store(folder_.path(), scope);
    store.WriteString(kDialuxAppPathsKey, "", program);
    ASSERT_TRUE(store.Save());
  }

  TDialuxCommands Commands() {
    TDialuxCommands::TSteps steps;
    steps.Commit = [this] { events_.push_back("commit"); };
    steps.Export = [this](const std::string& path, std::string& name) {
      events_.push_back("export \"" + path + "\"");
      name = "ZO50_SOSP";
      return exportSucceeds_;
    };
    steps.PostResult = [this](const std::string& name) { events_.push_back("host " + name); };
    steps.HideEmptyLog = [this] { events_.push_back("hide empty log"); };
    steps.UserText = [](int id) { return "user text " + std::to_string(id); };
    return TDialuxCommands(nullptr, steps, [this](QWidget*, const TFileDialogRequest& request) {
      requests_.push_back(request);
      return chosen_;
    });
  }

  test::TempFolder folder_;
  test::ScopedEnv registry_{"ZO_REGISTRY_FOLDER", folder_.path().c_str()};
  test::RecordingUserInterface ui_;
  std::vector<std::string> events_;
  std::vector<TFileDialogRequest> requests_;
  QString chosen_;
  bool exportSucceeds_ = true;
};

TEST_F(DialuxCommandsTest, DialuxCountsAsInstalledWhenItsProgramIsRegistered) {
  EXPECT_FALSE(IsDialuxInstalled());
  Register(TRegistryScope::Machine, "/opt/dialux/DIALux.exe");
  EXPECT_TRUE(IsDialuxInstalled());
  Register(TRegistryScope::User, "");
  EXPECT_TRUE(IsDialuxInstalled());
  Register(TRegistryScope::Machine, "");
  EXPECT_FALSE(IsDialuxInstalled());
}

TEST_F(DialuxCommandsTest, WithoutDialuxNothingIsCommitted) {
  TDialuxCommands commands = Commands();
  commands.UseInDialux();
  commands.SaveDialuxFile();
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(ui_.messages, std::vector<std::string>(2, "DIALux not installed or Version DIALux not compatible"));
}

// Only the stand-in takes a luminaire sent from here: with another DIALux
// registered, the send reached nothing and the command said nothing.
TEST_F(DialuxCommandsTest, SendingToADialuxThatDoesNotRunSaysSoAndCommitsNothing) {
  Register(TRegistryScope::User, "/opt/dialux/DIALux.exe");
  TDialuxCommands commands = Commands();
  commands.UseInDialux();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"DIALux is not running: the luminaire was not sent. Start "
                                                   "DIALux, or save the luminaire as a DIALux file."});
}

TEST_F(DialuxCommandsTest, SendingCommitsExportsAndHandsTheNameToTheHost) {
  Register(TRegistryScope::User, std::string(kDialuxStandIn));
  TDialuxCommands commands = Commands();
  commands.UseInDialux();
  EXPECT_EQ(events_, (std::vector<std::string>{"commit", "export \"\"", "host ZO50_SOSP", "hide empty log"}));
  EXPECT_TRUE(ui_.messages.empty());

  // A failed export tells the user and gives the host nothing.
  events_.clear();
  exportSucceeds_ = false;
  commands.UseInDialux();
  EXPECT_EQ(events_, (std::vector<std::string>{"commit", "export \"\"", "hide empty log"}));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"user text 3"});
}

TEST_F(DialuxCommandsTest, SavingAsksForTheFileFirst) {
  Register(TRegistryScope::User, "DIALux.exe");
  TDialuxCommands commands = Commands();
  commands.SaveDialuxFile();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_TRUE(requests_[0].Save);
  EXPECT_EQ(requests_[0].Filter, "Configurator ZO DIALux(*.uld)");
  EXPECT_EQ(requests_[0].DefaultSuffix, "uld");
  EXPECT_TRUE(events_.empty());  // cancelled

  const std::string file = (folder_.path() / "ZO50_X.uld").string();
  chosen_ = QString::fromStdString(file);
  commands.SaveDialuxFile();
  EXPECT_EQ(events_,
            (std::vector<std::string>{"commit", "export \"" + file + "\"", "host ZO50_SOSP", "hide empty log"}));
  EXPECT_TRUE(ui_.messages.empty()) << "an export that wrote no file confirms none";
}

// A folder that takes no file is named with the reason before anything is
// exported (the main form's test asks the real dialog).
TEST_F(DialuxCommandsTest, AFolderThatTakesNoFileIsToldBeforeTheExport) {
  Register(TRegistryScope::User, "DIALux.exe");
  TDialuxCommands commands = Commands();
  const std::string file = (folder_.path() / "gone" / "ZO50_X.uld").string();
  chosen_ = QString::fromStdString(file);
  commands.SaveDialuxFile();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"DIALux file not saved \"" + file + "\": No such file or directory"});
}

TEST_F(DialuxCommandsTest, ASavedFileIsConfirmedWithItsName) {
  Register(TRegistryScope::User, "DIALux.exe");
  const std::filesystem::path file = folder_.path() / "ZO50_X.uld";
  chosen_ = QString::fromStdString(file.string());
  TDialuxCommands::TSteps steps;
  steps.Export = [&file](const std::string& path, std::string&) {
    std::ofstream(path) << "<uld/>";
    return path == file.string();
  };
  steps.Text = [](int id) { return id == 205668 ? "DIALux file saved as" : "?"; };
  TDialuxCommands commands(nullptr, steps, [this](QWidget*, const TFileDialogRequest&) { return chosen_; });
  commands.SaveDialuxFile();
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"DIALux file saved as \"" + file.string() + "\"."});

  // A failed export is told as such, not as a saved file.
  ui_.messages.clear();
  steps.Export = [](const std::string&, std::string&) { return false; };
  steps.UserText = [](int id) { return "user text " + std::to_string(id); };
  TDialuxCommands failing(nullptr, steps, [this](QWidget*, const TFileDialogRequest&) { return chosen_; });
  failing.SaveDialuxFile();
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"user text 3"});
}

// A disk that filled up while the export wrote the file: the box said only
// that the export failed, pointing to an English line of a log not in sight.
// It names the file and the reason, in the user's language.
class DialuxFileErrorTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    test::EnsureOffscreenApplication();
    DemoEngineFixture::SetUp();
    // The engine's start keeps the registry in its run folder.
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString(kDialuxAppPathsKey, "", "DIALux.exe");
    ASSERT_TRUE(store.Save());
  }
  void TearDown() override {
    AppSettings().Lingua = lingua_;
    DemoEngineFixture::TearDown();
  }

  const std::int32_t lingua_ = AppSettings().Lingua;
  test::RecordingUserInterface ui_;
  QString chosen_;
};

TEST_F(DialuxFileErrorTest, AFileTheExportCouldNotWriteIsNamedWithTheReasonInTheBox) {
  const std::string file = (folder_.path() / "ZO50_X.uld").string();
  chosen_ = QString::fromStdString(file);
  struct TCase {
    std::int32_t Lingua;
    std::error_code Error;
    std::string Told;
  };
  const std::vector<TCase> cases{
      {2, std::make_error_code(std::errc::no_space_on_device),
       "DIALux-Datei nicht gespeichert \"" + file + "\": der Datenträger ist voll"},
      {0, std::make_error_code(std::errc::no_space_on_device),
       "File DIALux non salvato \"" + file + "\": il disco è pieno"},
      {2, std::make_error_code(std::errc::read_only_file_system),
       "DIALux-Datei nicht gespeichert \"" + file + "\": der Datenträger ist schreibgeschützt"},
      // The export failed before the file: the log says why.
      {2, std::error_code(), "user text 3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Told);
    AppSettings().Lingua = c.Lingua;
    TDialuxCommands::TSteps steps;
    steps.Export = [](const std::string&, std::string&) { return false; };
    steps.UserText = [](int id) { return "user text " + std::to_string(id); };
    steps.Text = [](int id) { return TextById(id); };
    steps.FileError = [&c] { return c.Error; };
    TDialuxCommands commands(nullptr, steps, [this](QWidget*, const TFileDialogRequest&) { return chosen_; });
    ui_.messages.clear();
    commands.SaveDialuxFile();
    EXPECT_EQ(ui_.messages, std::vector<std::string>{c.Told});
  }
}

class CommitCompositionTest : public test::DemoEngineFixture {};

TEST_F(CommitCompositionTest, ProductEntryInstancesAndAnglesTakeTheComposition) {
  TLdsTables& tables = Engine().Tables();
  ASSERT_GE(tables.Counts.NextAngle, 2);
  SetAngleValue(tables, 1, 20);
  tables.Header.ViewMatrix[3][0] = 5;
  TDxfCompiler compiler{(Work() / "Temp").string() + "/"};
  TOJO scene(compiler, nullptr);
  TProjectStore store;
  TSceneExtents extents;
  for (const bool acting : {true, false}) {
    const std::vector<bool> angleActive{false, acting};
    CommitComposition(Engine(), store, scene, false, angleActive, {}, extents);
    // No marker and no element selected: the origin stays.
    EXPECT_EQ(tables.Header.ViewMatrix, IdentityMatrix4);
    const TProductEntry* entry = store.GetProductEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AggregateName, "ZO");
    EXPECT_TRUE(entry->ArticleCode.starts_with("ZO50")) << entry->ArticleCode;
    EXPECT_EQ(store.CurrentProductIndex, 0);
    // An angle that does not act on the composition goes out at 0.
    EXPECT_EQ(store.GetInstance(kWorkInstance)->AngleValues[0], acting ? 20 : 0);
    EXPECT_EQ(store.GetInstance(kSideWorkInstance)->AngleValues[0], acting ? 20 : 0);
    EXPECT_GT(store.GetInstance(kWorkInstance)->SourceCount, 0);
  }
}

}  // namespace
}  // namespace zo
