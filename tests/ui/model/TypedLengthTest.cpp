// A length typed for the demo luminaire that its modules (560, 840, 1,120 and
// 1,400 mm, so steps of 280 mm) cannot make becomes the nearest length they
// make, and the rule says so: the value, the modules, the side length over
// the views and the summary of the sheets all give the length that is built.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/AppSettings.h"
#include "drawing/DxfCompiler.h"
#include "lisp/LvScriptedDialogs.h"
#include "scene/OJO.h"
#include "ui/model/CompositionViews.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"

namespace zo {
namespace {

class TypedLengthTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    if (HasFatalFailure()) return;
    AppSettings().Lingua = 1;
    dialogs_.OnShown = [this](const std::string& line) { shown_.push_back(line); };
    headless_.Conf().Lisp().SetDialogs(&dialogs_);
  }
  void TearDown() override {
    headless_.Conf().Lisp().SetDialogs(nullptr);
    AppSettings().Lingua = language_;
    DemoEngineFixture::TearDown();
  }

  std::string Current(const std::string& name) {
    return Engine().Tables().Attrib(FindAttrib(Engine().Tables(), name)).CurrentValue;
  }

  // The module lengths the rules chose, added up.
  int ModulesTotal() {
    int total = 0;
    for (int k = 1; k <= 5; ++k) {
      const std::string length = Current("GEL_" + std::to_string(k));
      if (length != "N_A") total += std::stoi(length);
    }
    return total;
  }

  const std::int32_t language_ = AppSettings().Lingua;
  TLvScriptedDialogs dialogs_;
  std::vector<std::string> shown_;
  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  TCompositionViews views_{Engine(), (Work() / "Drawings").string() + "/", (Work() / "Lds").string() + "/"};
};

TEST_F(TypedLengthTest, ALengthTheModulesCannotMakeBecomesTheNearestTheyMake) {
  struct TCase {
    std::string Line, Typed, Built;
    bool Told;
  };
  const std::vector<TCase> cases = {
      {"ZO70", "3000", "3080", true},  // 1,120 + 1,400 + 560; 2,800 is 200 mm away
      {"ZO70", "3200", "3080", true},  // 3,360 is 160 mm away
      {"ZO50", "2000", "1960", true},  // 2,240 is 240 mm away
      {"ZO35", "600", "560", true},
      {"ZO50", "2240", "2240", false},  // 1,400 + 840
      {"ZO70", "5600", "5600", false},  // the longest: four 1,400 modules
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line + " " + c.Typed);
    Set("LINEA", c.Line);
    Set("LUNGHEZZA", "1120");
    shown_.clear();
    Set("LUNGHEZZA", c.Typed);
    EXPECT_EQ(Current("LUNGHEZZA"), c.Built);
    EXPECT_EQ(ModulesTotal(), std::stoi(c.Built));
    const std::vector<std::string> told = {"showmessage: The profile's modules come in steps of 280 mm: the length is "
                                           "now " + c.Built + " mm, the nearest to the one asked for."};
    EXPECT_EQ(shown_, c.Told ? told : std::vector<std::string>{});

    // The side length written over the views and the summary of the sheets.
    views_.RebuildGlobal(scene_);
    EXPECT_EQ(Engine().Composition.Sides[0].Length, std::stod(c.Built));
    const auto side = std::ranges::find_if(views_.Summary, [](const std::string& line) {
      return line.starts_with("Length (mm): ");
    });
    ASSERT_NE(side, views_.Summary.end());
    EXPECT_EQ(*side, "Length (mm): " + c.Built);
  }
}

// A document whose length the modules cannot make: nothing was typed, and
// the rule's word said "the nearest to the one typed".
TEST_F(TypedLengthTest, AnOpenedDocumentsLengthIsToldAsAskedForNotAsTyped) {
  const std::filesystem::path file = folder_.path() / "wall.qxc";
  std::ofstream(file, std::ios::binary)
      << "<att_attrib><conf_save>ZO[ZO70[LINEA[ZO70[LUNGHEZZA[3000[</conf_save></att_attrib>";
  TModuleCheckLists modules;
  shown_.clear();
  ASSERT_TRUE(LoadConfigDocument(Engine(), modules, file, Reload(modules)));
  EXPECT_EQ(Current("LUNGHEZZA"), "3080");
  EXPECT_EQ(shown_, std::vector<std::string>{"showmessage: The profile's modules come in steps of 280 mm: the length is "
                                             "now 3080 mm, the nearest to the one asked for."});
}

}  // namespace
}  // namespace zo
