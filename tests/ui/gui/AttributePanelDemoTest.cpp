// The attribute panel on the demo family, driven through its widgets as a
// user drives it: mounting, optic, length (inside and outside its limits)
// and an accessory, with the controls' states, the article code and the
// part list checked after each change, and what the user is told when a
// rule changes or refuses a value.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/gui/R8Lb00.h"
#include "config/ArticleCode.h"
#include "config/LdsLookups.h"
#include "config/PartList.h"
#include "drawing/DxfCompiler.h"
#include "photometry/data/DMFoto.h"
#include "config/LdsInserts.h"
#include "app/modules/DMGlobalP.h"
#include "app/modules/Texts.h"
#include "lisp/LvScriptedDialogs.h"
#include <cmath>
#include "WindowWait.h"
#include "platform/FilePath.h"
#include "scene/OJO.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/SidePanelCurves.h"
#include "ui/gui/SidePanels.h"
#include "ui/model/CompositionViews.h"

namespace zo::test {
namespace {

class AttributePanelDemoTest : public DemoEngineFixture {
 protected:
  void SetUp() override {
    if (!EnsurePanelApplication()) GTEST_SKIP() << "no display";
    DemoEngineFixture::SetUp();
    compiler_ = std::make_unique<TDxfCompiler>((Work() / "Temp").string() + "/");
    scene_ = std::make_unique<TOJO>(*compiler_, nullptr);
    window_ = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window_.get());
    auto* scroll = new QScrollArea(window_.get());
    scroll->setWidgetResizable(true);
    row->addWidget(scroll, 1);
    views_ = std::make_unique<TCompositionViews>(Engine(), AppSettings().Workstation.DirPiantineDxf,
                                                 WithTrailingSlash(AppSettings().DefaultComposizioni));
    panel_ = new TAttributePanel(*views_, modules_);
    panel_->ShowStatus = [this](const std::string& text) { status_.push_back(text); };
    Engine().TextById = [](std::int32_t number) { return TextById(number); };
    scroll->setWidget(panel_);  // owns it
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati, "test");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(),
                      &headless_.Global()->UserConnection().Connection());
    // Values described from the catalogue tables, bound as the main window binds them.
    Engine().Catalogue = {foto_->dbCorp.get(), foto_->dbLamp.get(), foto_->dbColo.get(), foto_->dbuCorp.get(),
                          foto_->dbuLamp.get()};
    side_ = new TSidePanels(Engine(), MakeCurveSource(*foto_, *headless_.Layer(), [](int) { return "t"; }));
    row->addWidget(side_);
    side_->AnglesChanged = [this] { panel_->AttributeChanged(); };
    // The form posts its two rebuilds; the global one refills the panel.
    panel_->AttributeChanged = [this] {
      QMetaObject::invokeMethod(
          panel_,
          [this] {
            posts_.push_back(202);
            RebuildGlobal();
          },
          Qt::QueuedConnection);
      QMetaObject::invokeMethod(panel_, [this] { posts_.push_back(201); }, Qt::QueuedConnection);
    };
    QWidget& window = *window_;
    window.resize(720, 640);
    RebuildGlobal();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, zo::test::kWindowWaitMs));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }

  void TearDown() override {
    window_.reset();
    foto_.reset();
    scene_.reset();
    compiler_.reset();
    views_.reset();
    DemoEngineFixture::TearDown();
  }

  // Runs what the handlers posted and what that posted in turn.
  static void Settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
  }

  // What the form's global rebuild does for the panel: the scene decides
  // which parts apply, then the panel is refilled.
  void RebuildGlobal() {
    views_->RebuildGlobal(*scene_);
    panel_->IntControlCreate();
    side_->FillSourcesCombo(scene_.get());
    side_->FillValuesList(false);
  }

  std::string Current(const std::string& name) {
    return Engine().Tables().Attrib(FindAttrib(Engine().Tables(), name)).CurrentValue;
  }
  TAttrCombo* Combo(const std::string& name) { return panel_->findChild<TAttrCombo*>(QString::fromStdString(name)); }
  QLineEdit* Edit(const std::string& name) { return panel_->findChild<QLineEdit*>(QString::fromStdString(name)); }

  std::string ArticleCode() {
    TValueIndexSet set;
    GetCurrentValueIndexes(Engine().Tables(), set);
    return GetArticleCode(Engine(), set);
  }
  std::vector<std::string> PartCodes() {
    TPartList list;
    BuildPartList(Engine(), list, false);
    std::vector<std::string> codes;
    for (const Lds_partlist_item& item : list)
      if (!item.Code.empty()) codes.push_back(item.Code + " x" + std::to_string(static_cast<int>(item.Qty)));
    return codes;
  }

  // The item of that value chosen in the open list and confirmed, as a user
  // picks it; the posted rebuilds run after.
  void Choose(const std::string& attribute, const std::string& value) {
    TAttrCombo* combo = Combo(attribute);
    ASSERT_NE(combo, nullptr) << attribute;
    const int row = combo->findData(QString::fromStdString(value), kValueTextRole);
    ASSERT_GE(row, 0) << attribute << " " << value;
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    Settle();
  }

  // The text typed into the edit and Enter pressed.
  void Type(const std::string& attribute, const std::string& text) {
    QLineEdit* edit = Edit(attribute);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }

  // With ZO_PANEL_SCREENSHOTS naming a folder, the window (or another
  // one, such as an open list) is saved there to be looked at.
  void Shot(const std::string& name, QWidget* widget = nullptr) {
    const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    (widget ? widget : window_.get())->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
  }

  TModuleCheckLists modules_;
  RecordingUserInterface ui_;
  std::unique_ptr<TDxfCompiler> compiler_;
  std::unique_ptr<TOJO> scene_;
  std::unique_ptr<TCompositionViews> views_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<TDMFoto> foto_;
  TSidePanels* side_ = nullptr;
  TAttributePanel* panel_ = nullptr;
  std::vector<int> posts_;
  std::vector<std::string> status_;  // the timed status texts the panel asked for
};

TEST_F(AttributePanelDemoTest, BuildsOnceAndRefillsForTheSameProduct) {
  EXPECT_TRUE(panel_->isVisible());
  EXPECT_EQ(panel_->LastControlProductCode(), "ZO");
  // The five groups of the family, each with controls, in descriptor order.
  const char* titles[] = {"General", "Sides", "Modules", "Electrical data", "Accessories"};
  for (int g = 0; g < kPanelGroups; ++g) {
    EXPECT_TRUE(panel_->GroupPanel(g)->isVisible()) << g;
    EXPECT_EQ(panel_->GroupTitle(g)->text(), titles[g]);
    if (g > 0) {
      EXPECT_LT(panel_->GroupPanel(g - 1)->y(), panel_->GroupPanel(g)->y()) << g;
    }
  }

  TAttrCombo* mounting = Combo("MONTAGGIO");
  ASSERT_NE(mounting, nullptr);
  EXPECT_EQ(mounting->count(), 4);
  EXPECT_EQ(mounting->currentData(kValueTextRole).toString(), "SOSP");
  EXPECT_TRUE(Combo("LINEA")->HasPictures());
  EXPECT_FALSE(mounting->HasPictures());
  const TAttribControlRec* length = panel_->RecordOf("LUNGHEZZA");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->Edit->text(), "1120");
  EXPECT_EQ(length->Minimum->text(), "min:560");
  EXPECT_EQ(length->Maximum->text(), "max:4480");  // the ZO50 profile's limit, set by its rule
  EXPECT_EQ(length->Caption->text(), "Length (mm)");  // by its text number, in the program's language
  // Not a group, not a page: the markers have records without controls.
  EXPECT_EQ(panel_->RecordOf("G01")->Plan.Kind, TAttribControlKind::Group);
  EXPECT_EQ(panel_->RecordOf("G01")->Combo, nullptr);

  const auto controls = panel_->findChildren<QWidget*>().size();
  const auto records = panel_->Records().size();
  panel_->IntControlCreate();
  panel_->IntControlCreate();
  EXPECT_EQ(panel_->findChildren<QWidget*>().size(), controls);
  EXPECT_EQ(panel_->Records().size(), records);
  EXPECT_EQ(Combo("MONTAGGIO"), mounting);
  EXPECT_EQ(mounting->count(), 4);

  // Another product: the old controls go, none is laid over them.
  Engine().Tables().Header.Name = "ZO2";
  panel_->IntControlCreate();
  EXPECT_EQ(panel_->findChildren<TAttrCombo*>("MONTAGGIO").size(), 1);
  EXPECT_EQ(panel_->findChildren<QWidget*>().size(), controls);
  EXPECT_TRUE(Combo("MONTAGGIO")->isVisible());
  EXPECT_TRUE(Edit("LUNGHEZZA")->isVisible());
  Shot("01-rebuilt");
}

TEST_F(AttributePanelDemoTest, ChangesThroughTheWidgetsReachTheEngineAndComeBack) {
  // 1,120 mm suspended: one module of profile, optic and board, two end caps, two cables.
  EXPECT_EQ(ArticleCode(), "ZO50,SOSP,OPAL,LED840,DALI");
  EXPECT_EQ(PartCodes(),
            (std::vector<std::string>{"ZKS1500 x2", "ZL50840112 x1", "ZO50O112 x1", "ZP50112 x1", "ZT50S x2"}));
  EXPECT_TRUE(Combo("SOSPENSIONE")->isEnabled());
  EXPECT_FALSE(Combo("STAFFA")->isEnabled());

  // Mounting: on the wall the suspension is not available, the bracket is
  // and brings its two brackets in place of the cables.
  Choose("MONTAGGIO", "PARETE");
  EXPECT_EQ(Current("MONTAGGIO"), "PARETE");
  EXPECT_EQ(posts_, (std::vector<int>{202, 201}));
  EXPECT_FALSE(Combo("SOSPENSIONE")->isEnabled());
  EXPECT_TRUE(Combo("STAFFA")->isEnabled());
  EXPECT_EQ(Combo("STAFFA")->currentData(kValueTextRole).toString(), "ST1");
  EXPECT_EQ(ArticleCode(), "ZO50,PARETE,OPAL,LED840,DALI");
  EXPECT_EQ(PartCodes(),
            (std::vector<std::string>{"ZB50 x2", "ZL50840112 x1", "ZO50O112 x1", "ZP50112 x1", "ZT50S x2"}));
  Shot("02-mounting");

  // Optic: the diffuser of the module changes.
  Choose("OTTICA", "DARK");
  EXPECT_EQ(Current("OTTICA"), "DARK");
  EXPECT_EQ(ArticleCode(), "ZO50,PARETE,DARK,LED840,DALI");
  EXPECT_EQ(PartCodes(),
            (std::vector<std::string>{"ZB50 x2", "ZL50840112 x1", "ZO50D112 x1", "ZP50112 x1", "ZT50S x2"}));
  Shot("03-optic");

  // Length inside its limits: 2,240 mm is a 1,400 and an 840 module.
  posts_.clear();
  Type("LUNGHEZZA", "2240");
  EXPECT_EQ(Current("LUNGHEZZA"), "2240");
  EXPECT_EQ(posts_, (std::vector<int>{202, 201}));
  EXPECT_EQ(PartCodes(), (std::vector<std::string>{"ZB50 x2", "ZL50840084 x1", "ZL50840140 x1", "ZO50D084 x1",
                                                   "ZO50D140 x1", "ZP50084 x1", "ZP50140 x1", "ZT50S x2"}));
  // Outside them, or not a whole number: told, and the old value comes back.
  posts_.clear();
  for (const char* typed : {"100", "9000", "1120.5", "abc"}) {
    ui_.messages.clear();
    Type("LUNGHEZZA", typed);
    EXPECT_EQ(ui_.messages.size(), 1U) << typed;
    EXPECT_EQ(Edit("LUNGHEZZA")->text(), "2240") << typed;
    EXPECT_EQ(Current("LUNGHEZZA"), "2240");
  }
  // The limits themselves are taken; leaving the edit unchanged does nothing.
  Type("LUNGHEZZA", "560");
  EXPECT_EQ(Current("LUNGHEZZA"), "560");
  Type("LUNGHEZZA", "560");
  EXPECT_EQ(posts_, (std::vector<int>{202, 201}));
  Type("LUNGHEZZA", "2240");
  Shot("04-length");

  // An accessory: no bracket.
  Choose("STAFFA", "NESSUNO");
  EXPECT_EQ(Current("STAFFA"), "NESSUNO");
  EXPECT_EQ(PartCodes(), (std::vector<std::string>{"ZL50840084 x1", "ZL50840140 x1", "ZO50D084 x1", "ZO50D140 x1",
                                                   "ZP50084 x1", "ZP50140 x1", "ZT50S x2"}));
  Shot("05-accessory");
}

TEST_F(AttributePanelDemoTest, AValueNotAllowedIsGreyAndCannotBeChosen) {
  // The smallest profile does not come in bronze.
  Choose("LINEA", "ZO35");
  TAttrCombo* finish = Combo("FINITURA");
  const int bronze = finish->findData(QString("029"), kValueTextRole);
  const int white = finish->findData(QString("084"), kValueTextRole);
  ASSERT_GE(bronze, 0);
  EXPECT_FALSE(finish->itemData(bronze, kAllowedRole).toBool());
  EXPECT_TRUE(finish->itemData(white, kAllowedRole).toBool());

  // The open list draws it in mid grey, the others not: readable, at least
  // 3:1 against the list's white (silver was 1.8:1), and apart from black.
  finish->showPopup();
  QApplication::processEvents();
  const QImage list = finish->view()->viewport()->grab().toImage();
  const QColor grey(0x76, 0x76, 0x76);
  const auto greyIn = [&](int row) {
    const QRect r = finish->view()->visualRect(finish->model()->index(row, 0));
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (list.pixelColor(x, y) == grey) ++count;
    return count;
  };
  // Relative luminance of sRGB, as contrast ratios are reckoned.
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const QRect bronzeRow = finish->view()->visualRect(finish->model()->index(bronze, 0));
  const QColor background = list.pixelColor(bronzeRow.right() - 1, bronzeRow.center().y());
  EXPECT_GE((luminance(background) + 0.05) / (luminance(grey) + 0.05), 3.0) << background.name().toStdString();
  // Three grey digits drawn once (the count was higher while every text was drawn twice).
  EXPECT_GT(greyIn(bronze), 5);
  EXPECT_EQ(greyIn(white), 0);
  Shot("06-silver", finish->view()->window());
  finish->hidePopup();

  // Chosen all the same: the white comes back, and the status bar says what
  // bronze needs: the profile its value condition names.
  posts_.clear();
  Choose("FINITURA", "029");
  EXPECT_EQ(Current("FINITURA"), "084");
  EXPECT_TRUE(posts_.empty());
  EXPECT_EQ(finish->currentData(kValueTextRole).toString(), "084");
  EXPECT_EQ(status_,
            (std::vector<std::string>{"Finish: Bronze not available (Profile: Zo 35 aluminium profile 35x50)"}));
}

// What the rules of the demo tell the user, in the language of the panel:
// the wall-washer optic of a wall luminaire that goes back to suspended
// turns into the opal diffuser with a word of the optic's rule, once; the
// wall-washer chosen again on the suspended luminaire is refused in the
// status bar by its description, which says it is for the wall only.
TEST_F(AttributePanelDemoTest, TheRulesSayWhyTheyChangeOrRefuseAValue) {
  struct TLanguageCase {
    int Language;
    std::string Changed;
    std::string Refused;
  };
  const std::vector<TLanguageCase> cases = {
      {0, "L'ottica wall-washer è solo per il montaggio a parete: l'apparecchio ha ora il diffusore opale.",
       "Ottica: Ottica wall-washer asimmetrica (solo a parete) non disponibile"},
      {1, "The wall-washer optic is for wall mounting only: the luminaire now has the opal diffuser.",
       "Optic: Asymmetric wall-washer optic (wall only) not available"},
      {2, "Die Wandfluter-Optik gibt es nur für die Wandmontage: die Leuchte hat jetzt den opalen Diffusor.",
       "Optik: Asymmetrische Wandfluter-Optik (nur an der Wand) nicht verfügbar"},
      {3, "L'optique wall-washer est réservée au montage mural : le luminaire a maintenant le diffuseur opale.",
       "Optique: Optique wall-washer asymétrique (murale) non disponible"},
      {4, "La óptica bañador de pared es solo para montaje en pared: la luminaria tiene ahora el difusor opal.",
       "Óptica: Óptica bañador de pared asimétrica (solo en pared) no disponible"},
  };
  TLvScriptedDialogs dialogs;
  std::vector<std::string> shown;
  dialogs.OnShown = [&shown](const std::string& line) { shown.push_back(line); };
  headless_.Conf().Lisp().SetDialogs(&dialogs);
  const std::int32_t programLanguage = AppSettings().Lingua;
  for (const TLanguageCase& language : cases) {
    SCOPED_TRACE("language " + std::to_string(language.Language));
    AppSettings().Lingua = language.Language;
    RebuildGlobal();
    shown.clear();
    status_.clear();
    Choose("MONTAGGIO", "PARETE");
    Choose("OTTICA", "WW");
    EXPECT_EQ(Current("OTTICA"), "WW");
    EXPECT_TRUE(shown.empty());

    Choose("MONTAGGIO", "SOSP");
    EXPECT_EQ(Current("OTTICA"), "OPAL");
    EXPECT_EQ(shown, (std::vector<std::string>{"showmessage: " + language.Changed}));
    EXPECT_TRUE(status_.empty());

    shown.clear();
    Choose("OTTICA", "WW");
    EXPECT_EQ(Current("OTTICA"), "OPAL");
    EXPECT_EQ(status_, (std::vector<std::string>{language.Refused}));
    EXPECT_TRUE(shown.empty());
  }
  AppSettings().Lingua = programLanguage;
  RebuildGlobal();

  // The small profile takes neither the high-output boards nor the emergency
  // driver: each rule speaks for its own attribute, in the order of the panel.
  Choose("SORGENTE", "LED840HO");
  Choose("ALIMENTATORE", "DALIEM");
  shown.clear();
  Choose("LINEA", "ZO35");
  EXPECT_EQ(Current("SORGENTE"), "LED830");
  EXPECT_EQ(Current("ALIMENTATORE"), "ONOFF");
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "showmessage: High-output LED boards need the Zo 50 or Zo 70 profile: the Zo 35 now has the "
                       "standard 3000 K LED board.",
                       "showmessage: The 3 h emergency kit does not fit in the Zo 35 profile: the luminaire now has "
                       "the on/off driver."}));
  headless_.Conf().Lisp().SetDialogs(nullptr);
}

// 3,000 mm typed on a ZO70 wall luminaire: the modules make 1,120 + 1,400 +
// 560 = 3,080 mm, which the edit shows with a word of the length rule; the
// power field gives the high-output boards' system power, 11 boards x 7.5 W
// and 0.5 W for each of the three modules, as the exported luminaire does.
TEST_F(AttributePanelDemoTest, ATypedLengthShowsAsTheModulesBuildIt) {
  TLvScriptedDialogs dialogs;
  std::vector<std::string> shown;
  dialogs.OnShown = [&shown](const std::string& line) { shown.push_back(line); };
  headless_.Conf().Lisp().SetDialogs(&dialogs);
  const std::int32_t programLanguage = AppSettings().Lingua;
  AppSettings().Lingua = 1;
  RebuildGlobal();
  Choose("LINEA", "ZO70");
  Choose("MONTAGGIO", "PARETE");
  Choose("SORGENTE", "LED830HO");
  shown.clear();
  Type("LUNGHEZZA", "3000");
  EXPECT_EQ(Current("LUNGHEZZA"), "3080");
  EXPECT_EQ(Edit("LUNGHEZZA")->text().toStdString(), "3080");
  EXPECT_EQ(shown, (std::vector<std::string>{"showmessage: The profile's modules come in steps of 280 mm: the length "
                                             "is now 3080 mm, the nearest to the one asked for."}));
  const TAttribControlRec* power = panel_->RecordOf("POTENZA");
  ASSERT_NE(power, nullptr);
  ASSERT_NE(power->Edit, nullptr);
  EXPECT_EQ(power->Edit->text().toStdString(), "84");
  Shot("07-typed-length");
  AppSettings().Lingua = programLanguage;
  headless_.Conf().Lisp().SetDialogs(nullptr);
}

// Texts longer than their combo ("Zo 35 aluminium profile") show whole: in
// the open list, beside the item's picture, and in the tooltip.
TEST_F(AttributePanelDemoTest, EveryItemTextShowsWholeInTheOpenListAndTheTooltip) {
  const QList<TAttrCombo*> combos = panel_->findChildren<TAttrCombo*>();
  ASSERT_FALSE(combos.isEmpty());
  for (TAttrCombo* combo : combos) {
    SCOPED_TRACE(combo->objectName().toStdString());
    EXPECT_EQ(combo->toolTip(), combo->currentText());
    combo->showPopup();
    QApplication::processEvents();
    const QFontMetrics metrics(combo->view()->font());
    const int picture = combo->HasPictures() ? combo->PictureSize().width() + 10 : 2;
    const QImage list = combo->view()->viewport()->grab().toImage();
    for (int row = 0; row < combo->count(); ++row) {
      const QString text = combo->itemText(row);
      const QRect r = combo->view()->visualRect(combo->model()->index(row, 0));
      EXPECT_LE(picture + metrics.horizontalAdvance(text), r.width()) << text.toStdString();
      // The text is drawn once, after the picture's place: ink spans one text's width there, none before.
      if (row == combo->currentIndex() || !combo->isEnabled() || !combo->itemData(row, kAllowedRole).toBool() ||
          text.isEmpty())
        continue;
      int first = -1, last = -1;
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
          if (list.pixelColor(x, y).lightness() < 160) {
            if (first < 0) first = x;
            last = x;
            break;
          }
      const QString value = combo->itemData(row, kValueTextRole).toString();
      if (combo->HasPictures() && !combo->PictureOf(value.toStdString()).isNull()) continue;
      ASSERT_GE(first, 0) << text.toStdString();
      EXPECT_GE(first, r.left() + picture - 1) << text.toStdString();
      EXPECT_LE(last - first, metrics.horizontalAdvance(text) + 2) << text.toStdString();
    }
    Shot("07-list-" + combo->objectName().toStdString(), combo->view()->window());
    combo->hidePopup();
  }
  // A choice of the user's changes the tooltip with the text.
  Choose("LINEA", "ZO70");
  TAttrCombo* profile = Combo("LINEA");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->currentData(kValueTextRole).toString(), "ZO70");
  EXPECT_EQ(profile->toolTip(), profile->currentText());
}

// The tilt of the luminaire typed into the angle list: stored into the
// angle, the global rebuild turns the sources' beams by it.
TEST_F(AttributePanelDemoTest, TheTiltAngleTurnsTheBeams) {
  QTreeWidget* angles = side_->Angles();
  ASSERT_EQ(angles->topLevelItemCount(), 1);
  QTreeWidgetItem* tilt = angles->topLevelItem(0);
  EXPECT_EQ(tilt->text(0), "Tilt");
  EXPECT_EQ((QStringList{tilt->text(1), tilt->text(2), tilt->text(3)}), (QStringList{"0", "0", "30"}));
  // One module, one source, its one photometry drawn: the export may go.
  EXPECT_EQ(side_->ActiveSourceCount(), 1);
  EXPECT_EQ(side_->ListedPhotometryCount(), 1);
  EXPECT_EQ(side_->PaintedPhotometryCode(), "ZD-COS");
  EXPECT_TRUE(side_->PhotometryAimOk());
  EXPECT_TRUE(side_->ExportAllowed(false));
  EXPECT_FALSE(side_->ExportAllowed(true));
  const QImage& diagram = side_->Diagram()->Picture;
  int lit = 0;
  for (int y = 0; y < diagram.height(); ++y)
    for (int x = 0; x < diagram.width(); ++x) lit += diagram.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_GT(lit, 200);

  const auto beamTilt = [this] {
    const TLdsSource& source = Engine().Tables().Source(1);
    const double dy = source.WorldAimPoint.y - source.WorldPosition.y;
    const double dz = source.WorldAimPoint.z - source.WorldPosition.z;
    return std::atan2(std::fabs(dy), -dz) * 180.0 / 3.14159265358979323846;
  };
  EXPECT_NEAR(beamTilt(), 0.0, 1e-9);

  const auto typeTilt = [&](const char* text) {
    angles->setCurrentItem(tilt, 1);
    angles->editItem(tilt, 1);
    QApplication::processEvents();
    auto* editor = angles->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    tilt = angles->topLevelItem(0);
  };
  posts_.clear();
  typeTilt("15");
  EXPECT_EQ(posts_, (std::vector<int>{202, 201}));
  EXPECT_EQ(tilt->text(1), "15");
  EXPECT_NEAR(beamTilt(), 15.0, 1e-9);
  Shot("07-side-panels");

  // Beyond its range the angle stops at the limit.
  typeTilt("45");
  EXPECT_EQ(tilt->text(1), "30");
  EXPECT_NEAR(beamTilt(), 30.0, 1e-9);
}

}  // namespace
}  // namespace zo::test
