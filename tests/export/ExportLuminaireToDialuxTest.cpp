// The DIALux export of the demo luminaire, end to end on a demo workspace:
// the files it leaves, the export log, and the recorded object tree and call
// journal against reviewed golden files (tests/data/export/dialux; ZO_UPDATE_GOLDEN=1
// writes them anew for review).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExportDemoFixture.h"
#include "config/InstanceGeometry.h"
#include "config/LdsInserts.h"
#include "export/ExportLog.h"
#include "export/ExportLuminaireToDialux.h"
#include "export/UldRecorder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

class ExportLuminaireToDialuxTest : public test::ExportDemoFixture {
 protected:
  void SetUp() override {
    ExportDemoFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* folder : {"print", "furniture", "system-tmp"}) fs::create_directories(folder_.path() / folder);
    recorder_ = std::make_shared<TUldRecorder>();
  }

  TDialuxExportSetup ExportSetup() {
    TDialuxExportSetup setup;
    setup.Env = context_.Env;
    setup.Env.Catalogue = &Engine().Catalogue;
    setup.Env.Folders.Print = (folder_.path() / "print").string() + "/";
    setup.Env.Folders.Symbols = (Work() / "Symbols").string() + "/";
    setup.Env.Folders.Plans = (Work() / "Drawings").string() + "/";
    setup.Env.Folders.Furniture = (folder_.path() / "furniture").string() + "/";
    setup.Env.Folders.SystemTemp = (folder_.path() / "system-tmp").string() + "/";
    setup.ConfigurationCode = "DEFAULT";
    setup.Store = &store_;
    setup.Creator = recorder_;
    setup.MachineHex = "00A0B1";
    setup.Clock = [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000)); };
    return setup;
  }

  // The form's part of a rebuild: which sources and angles act, the codes.
  void Rebuild() {
    MarkActiveSources();
    const TLdsTables& tables = Engine().Tables();
    form_.AngleActive.assign(static_cast<std::size_t>(std::max(tables.Counts.NextAngle, 1)), false);
    for (int i = 1; i < tables.Counts.NextInsert; ++i) {
      if (!tables.Insert(i).Active) continue;
      for (int a = 1; a < tables.Counts.NextAngle; ++a)
        if (AngleActsOnInsert(tables, a, i)) form_.AngleActive[static_cast<std::size_t>(a)] = true;
    }
    form_.MainBodyCode = "ZO50";
  }

  bool Export(const std::string& uldFile = "") {
    Rebuild();
    TDialuxExportSetup setup = ExportSetup();
    setup.Env.UldFilePath = uldFile;
    const TScopedExportMainForm form(form_);
    return ExportLuminaireToDialux(setup, name_);
  }

  // The journal and the tree as the document holds them, without the paths
  // of this run.
  std::string Normalized(const std::string& text) const {
    std::string out = Replaced(text, Work().string(), "$WORK");
    return Replaced(out, folder_.path().string(), "$TEST");
  }

  std::string JournalText() const {
    std::string text;
    for (const std::string& line : recorder_->Journal()) text += line + "\n";
    return Normalized(text);
  }

  // Compares with the golden file, or writes it with ZO_UPDATE_GOLDEN=1.
  void ExpectGolden(const std::string& name, const std::string& text) {
    const fs::path file = fs::path(ZO_TEST_DATA_DIR) / "export" / "dialux" / (name + ".txt");
    if (std::getenv("ZO_UPDATE_GOLDEN")) {
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << text;
      return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream golden;
    golden << in.rdbuf();
    // The first line that differs, not the whole text.
    std::istringstream actualLines(text), goldenLines(golden.str());
    std::string actual, expected;
    for (int line = 1; std::getline(goldenLines, expected); ++line) {
      const bool more = static_cast<bool>(std::getline(actualLines, actual));
      ASSERT_TRUE(more && actual == expected) << name << " line " << line << ": " << (more ? actual : "(end)")
                                              << "\n  golden: " << expected;
    }
    EXPECT_FALSE(std::getline(actualLines, actual)) << name << " goes on with: " << actual;
  }

  TProjectStore store_;
  TExportMainForm form_;
  std::shared_ptr<TUldRecorder> recorder_;
  TRecordingExportLog log_;
  TScopedExportLog installed_{log_};
  std::string name_;
};

std::vector<std::string> Files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

TUldVector PositionOf(const std::string& document, const std::string& item) {
  // The document is ours: "<dataItem number="N">" then its properties.
  const std::size_t at = document.find("<dataItem number=\"" + item + "\">");
  const std::string name = "name=\"ItemPosition\">";
  const std::size_t property = document.find(name, at);
  std::istringstream text(document.substr(property + name.size()));
  TUldVector p{};
  text >> p[0] >> p[1] >> p[2];
  return p;
}

// The default luminaire: one 1,120 mm module suspended, sent to DIALux. On
// this system the send fails and says so; the copy in the temporary folder
// is written all the same.
TEST_F(ExportLuminaireToDialuxTest, DefaultLuminaireIsSavedBesideTheFailedSend) {
  ASSERT_TRUE(Export());
  EXPECT_EQ(name_, "ZO50");
  EXPECT_EQ(Files(Temp()), (std::vector<std::string>{"SOURCE_1.LDT", "ZO50.uld"}));
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"dlx_M_ULD.SendToProject: DIALux is not available on this system"});
  ExpectGolden("default-send", JournalText());
  // The document on disk holds the tree and the calls up to the save.
  std::ifstream saved(Temp() / "ZO50.uld", std::ios::binary);
  std::ostringstream document;
  document << saved.rdbuf();
  EXPECT_NE(document.str().find("<call>creator.SendToProject()</call>\n  </journal>"), std::string::npos);
  // The board's light in the middle of its 1,120 mm module, the far end cap
  // turned half about z at the module's end.
  EXPECT_NE(document.str().find("<property name=\"ObjectPosition\">0.56 0 0</property>"), std::string::npos);
  const TUldVector cap = PositionOf(document.str(), "4");
  EXPECT_NEAR(cap[0], 1.12, 1e-12);

  // A RELUX_TRANSFORM whose axis words are missing fails the export with its
  // reason in the log; nothing is delivered.
  Engine().Tables().Header.ReluxTransform = "ROT 1";
  recorder_ = std::make_shared<TUldRecorder>();
  fs::remove(Temp() / "ZO50.uld");
  EXPECT_FALSE(Export());
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "ApplyGlobalPlacement: RELUX_TRANSFORM: '' is not a valid integer value",
                              "SendToProject:  invalid configuration: abort sending"}));
  EXPECT_FALSE(fs::exists(Temp() / "ZO50.uld"));
  EXPECT_EQ(recorder_->Journal().back().rfind("creator.", 0), std::string::npos);
}

// Two modules saved as the file the user chose, with the luminaire turned a
// quarter about z by its descriptor: every part's position (x, y, z) goes to
// (-y, x, z) and every part turns by (0, 0, 90).
TEST_F(ExportLuminaireToDialuxTest, ChosenFileTakesTheTurnedLuminaireWithoutSending) {
  Set("LUNGHEZZA", "1960");
  Engine().Tables().Header.ReluxTransform = "ROT 0 0 1 90";
  const std::string chosen = (folder_.path() / "ZO50_1960.uld").string();
  ASSERT_TRUE(Export(chosen));
  EXPECT_EQ(name_, "ZO50_1960");
  EXPECT_EQ(Files(Temp()), (std::vector<std::string>{"SOURCE_1.LDT", "SOURCE_2.LDT"}));
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front();
  EXPECT_EQ(std::ranges::count(recorder_->Journal(), std::string("creator.SendToProject()")), 0);
  ASSERT_TRUE(fs::exists(chosen));
  ExpectGolden("two-modules-turned-saved", JournalText());
  // 1,960 mm is a 1,400 and a 560 module, each with its board: the second
  // board (item 4) at (1.4, 0, 0) goes to (0, 1.4, 0). The far end cap at
  // (1.96, 0, 0) goes to (0, 1.96, 0) and turns from half a turn to three
  // quarters.
  const std::string document = recorder_->Document();
  const TUldVector board = PositionOf(document, "4");
  EXPECT_NEAR(board[0], 0, 1e-12);
  EXPECT_NEAR(board[1], 1.4, 1e-12);
  const TUldVector cap = PositionOf(document, "5");
  EXPECT_NEAR(cap[0], 0, 1e-12);
  EXPECT_NEAR(cap[1], 1.96, 1e-12);
  const auto& journal = recorder_->Journal();
  EXPECT_NE(std::ranges::find(journal, "dataItem5.SetItemRotation((0 0 270))"), journal.end());
  // Each source's light hangs from its own board, in the middle of its
  // module (700 mm on the first, 280 mm on the second), and takes the
  // quarter turn.
  EXPECT_EQ(std::ranges::count(journal, std::string("dataItem3.AddLightObject(light1)")), 1);
  EXPECT_EQ(std::ranges::count(journal, std::string("dataItem4.AddLightObject(light2)")), 1);
  EXPECT_NE(document.find("<property name=\"ObjectPosition\">0.7000000000000001 0 0</property>"), std::string::npos);
  EXPECT_NE(document.find("<property name=\"ObjectPosition\">0.28 0 0</property>"), std::string::npos);
  EXPECT_EQ(std::ranges::count(journal, std::string("light2.SetObjectRotation((0 0 90))")), 2);
}

// A temporary folder as deep as a real home's workspace: the photometry of
// each light is loaded from the whole path, never from a cut one.
TEST_F(ExportLuminaireToDialuxTest, ALongTemporaryFolderKeepsEveryLight) {
  const fs::path deep = folder_.path() / std::string(60, 'w') / "zo-configurator" / "demo" / "Temp";
  fs::create_directories(deep);
  context_.Env.Folders.Temp = deep.string() + "/";
  ASSERT_GT(context_.Env.Folders.Temp.size(), 100u);
  Set("LUNGHEZZA", "1960");
  ASSERT_TRUE(Export((folder_.path() / "ZO50_1960.uld").string()));
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front();
  const auto& journal = recorder_->Journal();
  EXPECT_EQ(std::ranges::count(journal, std::string("dataItem3.AddLightObject(light1)")), 1);
  EXPECT_EQ(std::ranges::count(journal, std::string("dataItem4.AddLightObject(light2)")), 1);
}

// A folder that takes no file, as a read-only folder or a full disk: the
// export fails with the reason in its log, never reports a luminaire.
TEST_F(ExportLuminaireToDialuxTest, AFolderThatTakesNoFileFailsTheExport) {
  // The chosen file's folder.
  const std::string chosen = (folder_.path() / "gone" / "ZO50_1120.uld").string();
  EXPECT_FALSE(Export(chosen));
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_TRUE(log_.Lines()[0].starts_with("dlx_M_ULD.SaveULD: cannot write " + chosen)) << log_.Lines()[0];

  // The temporary folder, which takes the EULUMDAT files and the copy: the
  // light would lose its photometry, and the luminaire, without a light, is
  // no placeholder whose model goes to the furniture folder.
  context_.Env.Folders.Temp = (folder_.path() / "gone").string() + "/";
  recorder_ = std::make_shared<TUldRecorder>();
  EXPECT_FALSE(Export());
  const std::string ldt = context_.Env.Folders.Temp + "SOURCE_1.LDT";
  EXPECT_EQ(log_.Lines().front(), "WriteEulumdatFile: cannot write " + ldt);
  EXPECT_EQ(log_.Lines().back(), "SendToProject:  invalid configuration: abort sending");
  EXPECT_TRUE(fs::is_empty(folder_.path() / "furniture"));
  EXPECT_EQ(std::ranges::count(recorder_->Journal(), std::string("creator.SendToProject()")), 0);
}

}  // namespace
}  // namespace zo
