// The export's gathering steps on the demo workspace: the mounting flags,
// names, value codes, pictures and print folder of demo configurations, and
// the luminaire data with the EULUMDAT files, checked against what the demo's
// rows give by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ExportDemoFixture.h"
#include "export/ExportLog.h"
#include "export/LuminaireNames.h"
#include "export/MountingFlags.h"
#include "export/PrepareLuminaireData.h"
#include "app/data/R8Table.h"
#include "app/modules/Texts.h"
#include "config/ProjectStore.h"
#include "export/LuminaireDescriptions.h"
#include "export/UldRecorder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class ExportGatheringTest : public test::ExportDemoFixture {
 protected:
  void SetUp() override {
    test::ExportDemoFixture::SetUp();
    if (HasFatalFailure()) return;
    context_.LuminaireObject = recorder_.NewLuminaire();
  }

  bool Journaled(const std::string& part) const {
    for (const std::string& line : recorder_.Journal())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  TUldRecorder recorder_;
  TExportMainForm form_;
  TScopedExportMainForm installed_{form_};
};

// ZO is rule-based: its MONTAGGIO value adds its flag; the demo's mounting
// types give ZO-L120 ceiling (1) and suspension (4), ZO-T140 wall (2).
TEST_F(ExportGatheringTest, MountingFlagsOfDemoConfigurations) {
  const TCatalogueNode catalogue{0, "Catalogo", "CAT", "Catalogo"};
  const TCatalogueNode linear{1, "Lineari", "LIN", "Apparecchi per interni"};
  struct TCase {
    std::string Mounting, Product;
    std::vector<TCatalogueNode> Nodes;
    std::int32_t Flags;
    bool Suspended;
  };
  const TCase cases[] = {
      {"SOSP", "ZO-L120", {}, 16 + 1 + 4, true},
      {"PLAF", "ZO50", {}, 1, false},
      {"PARETE", "ZO50", {}, 4095, false},     // nothing found, no catalogue node
      {"INCASSO", "ZO50", {linear, catalogue}, 255, false},  // an indoor category
      {"PARETE", "ZO-T140", {}, 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mounting + " " + c.Product);
    Set("MONTAGGIO", c.Mounting);
    form_.MainBodyCode = c.Product;
    form_.CatalogueNodes = c.Nodes;
    TUldRecorder recorder;
    context_.LuminaireObject = recorder.NewLuminaire();
    SetMountingFlags(context_);
    EXPECT_EQ(context_.MountingFlags, c.Flags);
    EXPECT_EQ(context_.LuminaireCategory, "4");
    const std::string sent = "SetMountingMask(" + std::to_string(c.Flags) + ")";
    EXPECT_EQ(std::count_if(recorder.Journal().begin(), recorder.Journal().end(),
                            [&](const std::string& line) { return line.find(sent) != std::string::npos; }),
              1);
    EXPECT_EQ(std::any_of(recorder.Journal().begin(), recorder.Journal().end(),
                          [](const std::string& line) { return line.find("SetMountingOption(16, ") != std::string::npos; }),
              c.Suspended);
    if (c.Nodes.empty()) {
      EXPECT_EQ(context_.CataloguePath, "");
      EXPECT_EQ(context_.LuminaireTypeText, "Recessed luminaire");
    } else {
      EXPECT_EQ(context_.CataloguePath, "Catalogo - Lineari");
      EXPECT_EQ(context_.LuminaireTypeText, "Catalogo - Lineari");
    }
  }

  // ZOMINI has no rules: only its product's mounting types count.
  ASSERT_TRUE(headless_.Load("ZOMINI", 0));
  ReevaluateConfiguration(Engine());
  form_.MainBodyCode = "ZO-L120";
  form_.CatalogueNodes.clear();
  SetMountingFlags(context_);
  EXPECT_EQ(context_.MountingFlags, 1 + 4);
}

TEST_F(ExportGatheringTest, NamesOfDemoConfigurations) {
  // ZO is rule-based: its names are the chosen file's, else the product code
  // (the base name as well: the document shows it).
  form_.MainBodyCode = "ZO50";
  GatherLuminaireNames(context_);
  EXPECT_EQ(context_.LuminaireName, "ZO50");
  EXPECT_EQ(context_.LuminaireBaseName, "ZO50");
  context_.Env.UldFilePath = "/somewhere/ZO_PROVA.uld";
  GatherLuminaireNames(context_);
  EXPECT_EQ(context_.LuminaireName, "ZO_PROVA");
  EXPECT_EQ(context_.LuminaireBaseName, "ZO_PROVA");
  EXPECT_EQ(form_.MainBodyCode, "ZO50");

  // ZOMINI: its priced values in the order of the article code.
  ASSERT_TRUE(headless_.Load("ZOMINI", 0));
  ReevaluateConfiguration(Engine());
  context_.Env.UldFilePath.clear();
  GatherLuminaireNames(context_);
  EXPECT_EQ(context_.LuminaireName, "ZO35_OPAL_LED840");
  EXPECT_EQ(context_.LuminaireBaseName, "ZO35_OPAL_LED840");

  // A file of another name chosen for it names the luminaire and the product.
  context_.Env.UldFilePath = "/somewhere/ABCD_X1_2026.uld";
  GatherLuminaireNames(context_);
  EXPECT_EQ(context_.LuminaireName, "ABCD_X1_2026");
  EXPECT_EQ(context_.LuminaireBaseName, "ABCD_X1_2026");
  EXPECT_EQ(form_.MainBodyCode, "ABCD");
  EXPECT_EQ(form_.ShortCode, "ABCD");
}

TEST_F(ExportGatheringTest, TheContextStartsWithTheConfigurationsPricedValues) {
  context_.ExportFailed = context_.ModelCopied = context_.QuarterTurned = true;
  context_.BaseLevel = 4;
  context_.ResetSource(3);
  TProjectStore store;
  context_.Env.Store = &store;
  InitExportContext(context_);
  EXPECT_EQ(context_.WorkInstance, store.GetInstance(-1000));
  EXPECT_EQ(context_.ValueCodes, (std::vector<std::string>{"ZO50", "SOSP", "OPAL", "LED", "DALI", "LINEARE", "MODSTD",
                                                            "KS1500", "TPS"}));
  EXPECT_FALSE(context_.ExportFailed || context_.ModelCopied || context_.QuarterTurned);
  EXPECT_EQ(context_.BaseLevel, 1);
  EXPECT_EQ(context_.SourceCount, -1);
  EXPECT_TRUE(context_.Sources.empty());
  EXPECT_FALSE(HasExportObjects(context_));
  // The luminaire made before the context stays until the context is freed.
  EXPECT_TRUE(context_.LuminaireObject);
  FreeExportContext(context_);
  EXPECT_FALSE(context_.LuminaireObject);
  EXPECT_FALSE(context_.WorkInstance);
  EXPECT_TRUE(context_.ValueCodes.empty());
}

TEST_F(ExportGatheringTest, LuminaireDataWritesTheSourcesFilesAndTheExtents) {
  form_.MainBodyCode = "ZO-L120";
  form_.CompositionMin = {-10, -25, 0};
  form_.CompositionMax = {1110, 25, 70};
  MarkActiveSources();
  PrepareLuminaireData(context_);  // no name yet: nothing
  EXPECT_FALSE(fs::exists(Temp() / "SOURCE_1.LDT"));
  EXPECT_EQ(context_.CompositionExtentX, 0);

  context_.LuminaireName = "ZO-L120";
  PrepareLuminaireData(context_);
  EXPECT_TRUE(fs::exists(Temp() / "SOURCE_1.LDT"));
  EXPECT_EQ(context_.SourceCount, 1);
  EXPECT_EQ(context_.MountingFlags, 21);
  EXPECT_EQ(context_.TotalFluxText, "2960");
  EXPECT_FALSE(context_.SummaryTexts[0].empty());
  EXPECT_EQ(context_.CompositionExtentX, 1120);
  EXPECT_EQ(context_.CompositionExtentY, 50);
  EXPECT_EQ(context_.CompositionExtentZ, 70);
}

// ZO is described by its priced values' descriptions; a value whose
// description repeats an earlier one points back to that value.
TEST_F(ExportGatheringTest, DescriptionsOfThePricedValues) {
  TR8Table& items = *TextTables().Tabe;
  TR8Table& texts = *TextTables().Desu;
  for (const auto& [id, key] : {std::pair{9201, "SOSP"}, std::pair{9202, "DALI"}}) {
    items.Append();
    items.FieldByName("TAB_Id").SetValue(id);
    items.FieldByName("TAB_TipoTab").SetValue("LDES");
    items.FieldByName("TAB_Chiave").SetValue(key);
    items.Post();
    texts.Append();
    texts.FieldByName("DU_Lingua").SetValue(1);
    texts.FieldByName("DU_IdTabe").SetValue(id);
    texts.FieldByName("DU_Descrizione").SetValue(" Versione sospesa ");
    texts.Post();
  }
  InitExportContext(context_);
  CollectRuleDescriptions(context_);
  // Per value "v : ", its description (or nothing) on the next line, and an
  // empty line between the entries.
  const std::string expected =
      "ZO50 : \r\n\r\n\r\nSOSP : \r\nVersione sospesa\r\n\r\nOPAL : \r\n\r\n\r\nLED : \r\n\r\n\r\n"
      "DALI : \r\n===== SOSP\r\n\r\nLINEARE : \r\n\r\n\r\nMODSTD : \r\n\r\n\r\nKS1500 : \r\n\r\n\r\n"
      "TPS : \r\n\r\n";
  EXPECT_TRUE(context_.DescriptionsSet);
  // Every language falls back to the Italian text.
  for (const std::string& text : context_.Descriptions) EXPECT_EQ(text, expected);
  EXPECT_EQ(context_.DescriptionDefault, expected);

  // The summary texts start with them.
  BuildSummaryTexts(context_);
  EXPECT_EQ(context_.SummaryTexts[0].rfind(expected + "\r\n\r\n", 0), 0u);
  EXPECT_EQ(context_.SummaryTexts[2].rfind(expected + "\r\n\r\n", 0), 0u);
}

// The product's picture and drawing are found through their descriptions,
// copied into the temporary folder and from there into the print folder,
// whose files of earlier exports go first.
TEST_F(ExportGatheringTest, PicturesGoFromTheTemporaryIntoThePrintFolder) {
  const fs::path print = folder_.path() / "print";
  fs::create_directories(print);
  for (const char* old : {"SOURCE_9.LDT", "old.m3d", "old.jpg"}) std::ofstream(print / old) << "x";
  std::ofstream(print / "keep.txt") << "x";
  context_.Env.Folders.Temp = AppSettings().Workstation.DirTmp;
  context_.Env.Folders.Print = print.string() + "/";
  form_.MainBodyCode = "ZO-L120";
  FindProductPictures(context_);
  EXPECT_EQ(context_.PicturePath, AppSettings().Workstation.DirTmp + "zo-l120.jpg");
  EXPECT_EQ(context_.DrawingPicturePath, AppSettings().Workstation.DirTmp + "zo-l120-disegno.jpg");
  PrepareExportTempFolder(context_);
  EXPECT_EQ(context_.PrintPicturePath, (print / "zo-l120.jpg").string());
  EXPECT_EQ(context_.PrintDrawingPicturePath, (print / "zo-l120-disegno.jpg").string());
  EXPECT_TRUE(fs::exists(print / "zo-l120.jpg"));
  for (const char* old : {"SOURCE_9.LDT", "old.m3d", "old.jpg"}) EXPECT_FALSE(fs::exists(print / old)) << old;
  EXPECT_TRUE(fs::exists(print / "keep.txt"));
}

// A placeholder product (a part, no light) hands its model to the furniture
// folder under the product code; a missing model fails the export.
TEST_F(ExportGatheringTest, APlaceholdersModelGoesToTheFurnitureFolder) {
  TRecordingExportLog log;
  TScopedExportLog installedLog(log);
  const fs::path symbols = folder_.path() / "symbols";
  fs::create_directories(symbols);
  std::ofstream(symbols / "ZO_SUSP_1000_1000_1500.m3d") << "model";
  context_.Env.Folders.Symbols = symbols.string() + "/";
  context_.Env.Folders.Furniture = (folder_.path() / "furniture" / "Zo").string() + "/";
  form_.MainBodyCode = "ZO50";
  context_.LastDataItem = recorder_.NewDataItem();

  DL_CheckProdottoFittizio(context_);  // no model name: nothing to copy
  EXPECT_TRUE(context_.ModelCopied);
  EXPECT_FALSE(context_.ExportFailed);

  context_.ModelCopied = false;
  context_.ModelName = "ZO_SUSP_1000_1000_1500";
  DL_CheckProdottoFittizio(context_);
  EXPECT_TRUE(context_.ModelCopied);
  EXPECT_TRUE(fs::exists(folder_.path() / "furniture" / "Zo" / "ZO50_ZO_SUSP_1000_1000_1500.m3d"));
  EXPECT_TRUE(log.Lines().empty());

  context_.ModelCopied = false;
  context_.ModelName = "MISSING";
  DL_CheckProdottoFittizio(context_);
  EXPECT_FALSE(context_.ModelCopied);
  EXPECT_TRUE(context_.ExportFailed);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"DL_CheckProdottoFittizio: error"});

  // With a light the product is no placeholder: nothing is copied.
  context_.ExportFailed = false;
  context_.LastLightObject = recorder_.NewLightEmittingObject();
  DL_CheckProdottoFittizio(context_);
  EXPECT_FALSE(context_.ExportFailed);
}

}  // namespace
}  // namespace zo
