// Opening a document starts from the product, never from the configuration
// the window showed before: whatever was configured, the window then shows
// what a fresh start shows with the same document — every value, the part
// list, the article code, the summary with power, flux and length, and the
// parts of both views.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "config/ArticleCode.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "config/PartList.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrivePanel.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "tests/ui/gui/ModalAnswers.h"
#include "ui/gui/AttributePanel.h"
#include "ui/model/CompositionViews.h"
#include "ui/model/ConfSaveString.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// What the window shows of a configuration.
struct TShown {
  std::string Values;  // every attribute's value, the modules' checks included
  std::string ArticleCode;
  std::vector<std::string> Parts;
  std::vector<std::string> Summary;  // power, flux, length, ...
  std::vector<std::string> GlobalView;
  std::vector<std::string> SideView;
  std::vector<std::string> Panel;  // the panel's fields, lists and limits as shown

  friend bool operator==(const TShown&, const TShown&) = default;
};

void PrintLines(std::ostream& out, const char* title, const std::vector<std::string>& lines) {
  out << "\n  " << title << ":";
  for (const std::string& line : lines) out << " [" << line << "]";
}

void PrintTo(const TShown& shown, std::ostream* out) {
  *out << "\n  values: " << shown.Values << "\n  article: " << shown.ArticleCode;
  PrintLines(*out, "parts", shown.Parts);
  PrintLines(*out, "summary", shown.Summary);
  PrintLines(*out, "global view", shown.GlobalView);
  PrintLines(*out, "side view", shown.SideView);
  PrintLines(*out, "panel", shown.Panel);
}

std::vector<std::string> DrawingsOf(TLvDrivePanel& drive) {
  std::vector<std::string> names;
  const TOJO& scene = *drive.Scene();
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i)
    if (const tj_drawing* drawing = scene.GetDrawing(i)) names.push_back(drawing->Name);
  return names;
}

// A document as the program writes it: UTF-16LE with a byte-order mark.
fs::path WriteDocument(const fs::path& file, const std::string& confSave) {
  std::string bytes = "\xFF\xFE";
  for (const char c : "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>") bytes += std::string{c, '\0'};
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

class MainFormOpeningTest : public MainFormFixture {
 protected:
  TShown Shown() {
    TConfigEngine& engine = form_->Engine();
    TShown shown;
    shown.Values = BuildConfSaveString(engine, form_->ModuleLists);
    TValueIndexSet set;
    GetCurrentValueIndexes(engine.Tables(), set);
    shown.ArticleCode = GetArticleCode(engine, set);
    TPartList parts;
    BuildPartList(engine, parts, false);
    for (const Lds_partlist_item& item : parts)
      if (!item.Code.empty()) shown.Parts.push_back(item.Code + " x" + std::to_string(static_cast<int>(item.Qty)));
    shown.Summary = form_->Composition().Summary;
    shown.GlobalView = DrawingsOf(*form_->GlTjSimb);
    shown.SideView = DrawingsOf(*form_->GlTjMono);
    for (const QWidget* widget : form_->AttributePanel->findChildren<QWidget*>()) {
      if (!widget->isVisible()) continue;
      if (const auto* label = qobject_cast<const QLabel*>(widget)) shown.Panel.push_back(label->text().toStdString());
      if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) shown.Panel.push_back(edit->text().toStdString());
      if (const auto* list = qobject_cast<const QComboBox*>(widget))
        shown.Panel.push_back(list->currentText().toStdString());
    }
    return shown;
  }

  // File > Open of the document; a question about changes is answered
  // "Don't save", and every box the opening shows is closed.
  void Open(const fs::path& document) {
    const TModalAnswers::TAnswer answer = [document](QWidget* dialog) {
      if (qobject_cast<QMessageBox*>(dialog) != nullptr) return Click("Don't save")(dialog);
      ChooseFile(document)(dialog);
    };
    TModalAnswers answers({answer, answer});
    form_->muOpen->trigger();
    Settle();
    // The views are rebuilt by posted commands and the deferred redraw.
    form_->RedrawNow();
    Settle();
  }

  // The window closed and started again, as a new start of the program.
  void Restart() {
    form_.reset();
    ModuleFilter() = TModuleFilter();
    MakeForm();
  }
};

// The documents: with a single value, of another line with a few values,
// whole, and with a length the product refuses.
const std::map<std::string, std::string>& OpenedDocuments() {
  static const std::map<std::string, std::string> documents{
      {"wall.qxc", "ZO[ZO50[MONTAGGIO[PARETE["},
      {"zo70-wall.qxc", "ZO[ZO70[LINEA[ZO70[MONTAGGIO[PARETE[OTTICA[OPAL["},
      {"zo35.qxc", "ZO[ZO35[LINEA[ZO35[MONTAGGIO[PLAF[LUNGHEZZA[1400["},
      {"refused-length.qxc", "ZO[ZO50[LUNGHEZZA[1e400[MONTAGGIO[PLAF["},
  };
  return documents;
}

TEST_F(MainFormOpeningTest, AnOpenedDocumentShowsWhatAFreshStartShowsWhateverWasConfiguredBefore) {
  // What each document shows on a fresh start.
  std::map<std::string, TShown> fresh;
  for (const auto& [name, confSave] : OpenedDocuments()) {
    Restart();
    Open(WriteDocument(folder_.path() / name, confSave));
    fresh[name] = Shown();
  }

  // A suspended 1120 mm Zo 50 made a wall light: one module, 20.5 W and 2960 lm.
  for (const char* held : {"LUNGHEZZA[1120[", "MONTAGGIO[PARETE[", "POTENZA[20.5[", "FLUSSOTOT[2960["})
    EXPECT_NE(fresh["wall.qxc"].Values.find(held), std::string::npos) << held;
  EXPECT_EQ(fresh["wall.qxc"].GlobalView.front(), "ZO50_P1120");
  const std::vector<std::string>& panel = fresh["wall.qxc"].Panel;
  EXPECT_NE(std::find(panel.begin(), panel.end(), "max:4480"), panel.end()) << "the Zo 50's limits among " << ::testing::PrintToString(panel);

  // The configurations the user had before the opening, reached as a user reaches them.
  struct TStart {
    const char* name;
    std::function<void()> configure;
  };
  const std::vector<TStart> starts{
      {"a bronze 3080 mm luminaire",
       [&] {
         Choose("FINITURA", "029");
         Type("LUNGHEZZA", "3080");
       }},
      {"a Zo 70 wall-washer with high-output boards",
       [&] {
         Choose("LINEA", "ZO70");
         Choose("MONTAGGIO", "PARETE");
         Choose("OTTICA", "WW");
         Choose("SORGENTE", "LED840HO");
         Type("LUNGHEZZA", "2800");
       }},
      {"a Zo 35 ceiling light of 3360 mm",
       [&] {
         Choose("LINEA", "ZO35");
         Choose("MONTAGGIO", "PLAF");
         Type("LUNGHEZZA", "3360");
       }},
  };
  for (const TStart& start : starts) {
    Restart();
    start.configure();
    for (const auto& [name, confSave] : OpenedDocuments()) {
      SCOPED_TRACE(std::string(start.name) + ", then " + name);
      Open(WriteDocument(folder_.path() / name, confSave));
      EXPECT_EQ(Shown(), fresh[name]);
    }
  }
}

// The values a document holds are applied over the product's defaults; one
// the product refuses leaves the default, not the value before the opening.
TEST_F(MainFormOpeningTest, ARefusedValueOfADocumentLeavesTheProductsDefault) {
  Type("LUNGHEZZA", "2240");
  ASSERT_EQ(Current("LUNGHEZZA"), "2240");
  Open(WriteDocument(folder_.path() / "refused.qxc", OpenedDocuments().at("refused-length.qxc")));
  EXPECT_EQ(Current("LUNGHEZZA"), "1120");
  EXPECT_EQ(Current("MONTAGGIO"), "PLAF");
}

}  // namespace
}  // namespace zo::test
