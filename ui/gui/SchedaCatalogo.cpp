/*
 * Runs the configurator's main window: it joins the configuration engine to the catalogue, the two
 * 3D views, the attribute panel, the report sheets and the menus. The constructor makes the bare
 * widgets, FormCreate connects them to the engine and data, and the first show queues the opening
 * of the start document. Changes reach the views either through a delayed redraw or through queued
 * view commands, and a global rebuild also refreshes the lists, export commands and visible sheet.
 * Commands that read the configuration first settle a value still being typed. Much of the work
 * waits for created_, which FormCreate sets once engine and texts are ready.
 */
#include "ui/gui/SchedaCatalogo.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#include <utility>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/RunFilesFolder.h"
#include "app/SettingsMirror.h"
#include "app/UserInterface.h"
#include "app/data/R8Table.h"
#include "app/gui/DesktopOpener.h"
#include "app/gui/FormLayout.h"
#include "app/gui/R8Lb00.h"
#include "app/gui/StatusTexts.h"
#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueViews.h"
#include "config/CompositionScan.h"
#include "config/DMConf.h"
#include "config/LampCountForProduct.h"
#include "config/LdsLookups.h"
#include "config/gui/CatalogueLampLookup.h"
#include "config/gui/CataloguePage.h"
#include "export/ExportLog.h"
#include "export/RunState.h"
#include "export/gui/MakerLogo.h"
#include "photometry/data/DMFoto.h"
#include "platform/FilePath.h"
#include "platform/HomeFolder.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/ViewHandlers.h"
#include "scene/gui/ViewPreset.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/CatalogueGrid.h"
#include "ui/gui/CodeListButton.h"
#include "ui/gui/ConfigDocumentCommands.h"
#include "ui/gui/InstructionSheetsCommand.h"
#include "ui/gui/MainFormDialux.h"
#include "ui/gui/PromptDlgColor.h"
#include "ui/gui/QtTranslations.h"
#include "ui/gui/SidePanelCurves.h"
#include "ui/gui/SidePanels.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/gui/ReportSheetCommands.h"
#include "ui/gui/VariantTabBar.h"
#include "ui/gui/ViewLabels.h"
#include "ui/gui/ViewPicking.h"
#include "ui/model/CatalogueCategories.h"
#include "ui/model/ConfigDocument.h"
#include "ui/model/HelpCommands.h"
#include "ui/model/PartHint.h"
#include "ui/model/ProductReload.h"
#include "ui/model/ProductStartNode.h"
#include "ui/model/TemporaryFolder.h"
#include "ui/model/VariantTabs.h"

namespace zo {
namespace {

constexpr const char* kTitle = "Quenlux Zo Configurator";
// FormCreate searches the catalogue for this description, so that the window starts with a
// product.
constexpr const char* kFamilyConfigurator = "Configuratore ZO";
// The view commands travel as posted events of this type.
const QEvent::Type kViewCommandEvent = static_cast<QEvent::Type>(QEvent::User + 175);
// The quiet time before a redraw. ScheduleRedraw starts it afresh, so requests closer together
// than this end in a single redraw.
constexpr int kRedrawMilliseconds = 1500;
constexpr int kHandOffRetryMilliseconds = 100;
constexpr int kSearchDelayMilliseconds = 100;
constexpr int kSmallestViewsWidth = 320;
constexpr int kSmallestPanelWidth = 260;
// The views pick their parts' boxes and faces once the user has clicked.
constexpr std::uint16_t kViewPickMask = 158;
constexpr std::uint16_t kPartPickMask = 25088;
// "No desktop program opens": a manual or address the desktop did not open.
constexpr std::int32_t kNotOpenedText = 205701;
constexpr std::int32_t kHandOffsNotOpenedText = 205921;

QString QFormText(const std::string& text) { return QString::fromStdString(text); }

QLabel* TitleLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("font-weight: bold; padding: 2px;");
  return label;
}

}  // namespace

// Makes a window that can exist without settings, engine or data; FormCreate adds those. The
// view-command queue is bound here, so a drained command ends in RunViewCommand.
TSchedaCatalogo::TSchedaCatalogo(QWidget* parent) : QMainWindow(parent) {
  setObjectName("SchedaCatalogo");
  setWindowTitle(QString::fromStdString(EnvBlock().Title));
  resize(1024, 700);
  // A form made without the program's start-up (tests, tools) has a store all the same.
  runState_.Store = std::make_unique<TProjectStore>();
  // A placeholder with empty folder names. FormCreate replaces it with one that has the configured
  // folders, before anything takes a lasting reference to it.
  composition_ = std::make_unique<TCompositionViews>(engine_, std::string(), std::string());
  BuildWidgets();
  BuildMenus();
  viewCommands_.Run = [this](TViewCommand command) { RunViewCommand(command); };
}

TSchedaCatalogo::~TSchedaCatalogo() {
  // FormCreate installed a pointer to the store that runState_ owns; it is taken back before the
  // members are destroyed.
  InstallProjectSurfaces(nullptr);
  // The catalogue page's models point into the views; the page goes first.
  delete cataloguePage_;
  cataloguePage_ = nullptr;
}

void TSchedaCatalogo::BuildWidgets() {
  StatusBar1 = new TPanelStatusBar("StatusBar1", {100, 100, 560}, this);
  setStatusBar(StatusBar1);

  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  lbLoading = new QLabel("Please   wait ...", central);
  lbLoading->setObjectName("lbLoading");
  lbLoading->setAlignment(Qt::AlignCenter);
  lbLoading->hide();
  paMainConf = new QWidget(central);
  paMainConf->setObjectName("paMainConf");
  centralLayout->addWidget(lbLoading);
  centralLayout->addWidget(paMainConf);
  setCentralWidget(central);

  Splitter7 = new QSplitter(Qt::Horizontal, paMainConf);
  Splitter7->setObjectName("Splitter7");
  auto* mainLayout = new QHBoxLayout(paMainConf);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(Splitter7);
  pc_Qx_Conf = new QTabWidget(Splitter7);
  pc_Qx_Conf->setObjectName("pc_Qx_Conf");
  scInterfaccia = new QScrollArea(Splitter7);
  scInterfaccia->setObjectName("scInterfaccia");
  scInterfaccia->setWidgetResizable(true);
  scInterfaccia->setMinimumWidth(kSmallestPanelWidth);
  // No stored panel width may squeeze the views and the sheet tabs away.
  pc_Qx_Conf->setMinimumWidth(kSmallestViewsWidth);
  Splitter7->addWidget(pc_Qx_Conf);
  Splitter7->addWidget(scInterfaccia);
  Splitter7->setCollapsible(0, false);
  Splitter7->setStretchFactor(0, 3);
  Splitter7->setStretchFactor(1, 1);

  // Page "Main": its views are made by FormCreate, once the settings are read.
  pgMainConf = new QWidget;
  pgMainConf->setObjectName("pgMainConf");
  new QVBoxLayout(pgMainConf);
  pgMainConf->layout()->setContentsMargins(0, 0, 0, 0);

  // Page "Scelta Prodotto": the catalogue, never shown; its tree is built in FormCreate.
  pgOld = new QWidget;
  pgOld->setObjectName("pgOld");
  auto* oldLayout = new QVBoxLayout(pgOld);
  auto* search = new QHBoxLayout;
  lbCodice = new QLabel(pgOld);
  lbCodice->setObjectName("lbCodice");
  edCercaCodice = new QLineEdit(pgOld);
  edCercaCodice->setObjectName("edCercaCodice");
  cbxTipoRicerca = new QComboBox(pgOld);
  cbxTipoRicerca->setObjectName("cbxTipoRicerca");
  spGiu = new QPushButton(pgOld);
  spGiu->setObjectName("spGiu");
  spGiu->setToolTip("Next");
  search->addWidget(lbCodice);
  search->addWidget(edCercaCodice, 1);
  search->addWidget(cbxTipoRicerca);
  search->addWidget(spGiu);
  oldLayout->addLayout(search);

  // Page "Report": the hidden commands of the catalogue and the configuration summary.
  cfReport = new QWidget;
  cfReport->setObjectName("cfReport");
  auto* reportLayout = new QVBoxLayout(cfReport);
  ltDescrizione = new QListWidget(cfReport);
  ltDescrizione->setObjectName("ltDescrizione");
  ltDescrizione->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  reportLayout->addWidget(ltDescrizione);
  auto* buttons = new QHBoxLayout;
  btOk = new QPushButton(cfReport);
  btOk->setObjectName("btOk");
  btAnnulla = new QPushButton(cfReport);
  btAnnulla->setObjectName("btAnnulla");
  btDisegna = new QPushButton(cfReport);
  btDisegna->setObjectName("btDisegna");
  for (QPushButton* button : {btOk, btAnnulla, btDisegna}) {
    button->hide();
    buttons->addWidget(button);
  }
  reportLayout->addLayout(buttons);
  cfReportDraw = new QWidget;
  cfReportDraw->setObjectName("cfReportDraw");
  new QVBoxLayout(cfReportDraw);

  pc_Qx_Conf->addTab(pgMainConf, "Main");
  pc_Qx_Conf->addTab(pgOld, "Scelta Prodotto");
  pc_Qx_Conf->addTab(cfReport, "Report");
  pc_Qx_Conf->addTab(cfReportDraw, "ReportDraw");
  // Index 1 is the catalogue page because of the order of the addTab calls above; moving a tab
  // would hide the wrong page. The page's search fields stay in use although hidden, as FormCreate
  // fills and reads them.
  pc_Qx_Conf->tabBar()->setTabVisible(1, false);

  tmDisegna = new QTimer(this);
  tmDisegna->setObjectName("tmDisegna");
  tmDisegna->setSingleShot(true);
  tmDisegna->setInterval(kRedrawMilliseconds);
  connect(tmDisegna, &QTimer::timeout, this, &TSchedaCatalogo::TimerRedraw);
  handOffRetry_ = new QTimer(this);
  handOffRetry_->setObjectName("handOffRetry");
  // Unlike the two timers around it, this one is not single-shot: it keeps firing until
  // OpenHandedOverDocument stops it.
  handOffRetry_->setInterval(kHandOffRetryMilliseconds);
  connect(handOffRetry_, &QTimer::timeout, this, &TSchedaCatalogo::OpenHandedOverDocument);
  tmCercacodice = new QTimer(this);
  tmCercacodice->setObjectName("tmCercacodice");
  tmCercacodice->setSingleShot(true);
  connect(tmCercacodice, &QTimer::timeout, this, [this] {
    tmCercacodice->stop();
    SearchProductCode(edCercaCodice->text().toStdString());
  });
  connect(edCercaCodice, &QLineEdit::returnPressed, this, [this] { tmCercacodice->start(kSearchDelayMilliseconds); });
  connect(spGiu, &QPushButton::clicked, this, [this] {
    if (edCercaCodice->text().isEmpty()) return;
    // Marks the coming search as a step to the next hit. The flag travels in search_, which
    // SearchProductCode passes to the catalogue search when the delay is over.
    search_.NextPending = true;
    tmCercacodice->start(kSearchDelayMilliseconds);
  });
  connect(btAnnulla, &QPushButton::clicked, this, &QWidget::close);
  connect(btDisegna, &QPushButton::clicked, this, &TSchedaCatalogo::ScheduleRedraw);
  connect(pc_Qx_Conf, &QTabWidget::currentChanged, this, &TSchedaCatalogo::PageChanged);
}

// The global view over the side-detail view, the export log below. The
// views' compilers write into the workstation's temporary folder.
void TSchedaCatalogo::BuildViews() {
  const std::int32_t depth = AppSettings().Interface.GR_GLDEPTHBUFFER;
  const std::string temporary = WithTrailingSlash(AppSettings().Workstation.DirTmp);
  GlTjSimb = new TLvDrivePanel(pgMainConf, temporary);
  GlTjSimb->setObjectName("GlTjSimb");
  LvdSimb = new TLvDrawPanel(pgMainConf, depth);
  LvdSimb->setObjectName("LvdSimb");
  GlTjMono = new TLvDrivePanel(pgMainConf, temporary);
  GlTjMono->setObjectName("GlTjMono");
  LvdMono = new TLvDrawPanel(pgMainConf, depth);
  LvdMono->setObjectName("LvdMono");
  // The GL panel fills each view: no rulers, no margins.
  for (TLvDrawPanel* draw : {LvdSimb, LvdMono}) {
    draw->SetSubType(kPanNormal);
    draw->SetBarThick(0);
    draw->SetBarDistance(0);
    draw->SetBarColor(Qt::black);
  }
  // Needs both drive panels to exist already, since it sizes the two in one loop and puts a button
  // on the second.
  ArrangeDrivePanels();
  lbTitGraUp = TitleLabel("lbTitGraUp", pgMainConf);
  lbTitGraDown = TitleLabel("lbTitGraDown", pgMainConf);
  // Builds one view as a column: the title on top, below it a row with the 60-pixel drive panel
  // and the drawing, which takes the remaining width. Attaching the draw panel links the two, so
  // the drive panel's scene is the one shown beside it.
  const auto view = [&](QLabel* title, TLvDrivePanel* drive, TLvDrawPanel* draw) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    drive->setFixedWidth(60);
    row->addWidget(drive);
    row->addWidget(draw, 1);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addLayout(row, 1);
    drive->AttachDrawPanel(draw);
    return box;
  };
  auto* views = new QSplitter(Qt::Vertical, pgMainConf);
  views->addWidget(view(lbTitGraUp, GlTjSimb, LvdSimb));
  views->addWidget(view(lbTitGraDown, GlTjMono, LvdMono));
  paLog = new QWidget(views);
  paLog->setObjectName("paLog");
  LogLst = new QListWidget(paLog);
  LogLst->setObjectName("LogLst");
  auto* logLayout = new QVBoxLayout(paLog);
  logLayout->setContentsMargins(0, 0, 0, 0);
  logLayout->addWidget(LogLst);
  views->addWidget(paLog);
  views->setStretchFactor(0, 3);
  views->setStretchFactor(1, 2);
  // Extra height goes to the two views in the proportion 3 to 2; a factor of 0 leaves the log at
  // about its starting 60 pixels.
  views->setStretchFactor(2, 0);
  views->setSizes({400, 260, 60});
  pgMainConf->layout()->addWidget(views);

}

// The global view offers only the view directions; the side view's panel,
// with every button, waits hidden. Neither shows the light-level bars.
void TSchedaCatalogo::ArrangeDrivePanels() {
  // Sets one bit for each button position from 0 up to and including d315. If d315 stood at
  // position 7, the shift would give 256 and the mask 255. The position must stay below 31,
  // because shifting a 32-bit value by 32 is undefined.
  constexpr std::uint32_t kViewDirectionButtons = (1u << (static_cast<unsigned>(TViewBtn::d315) + 1)) - 1;
  for (TLvDrivePanel* drive : {GlTjSimb, GlTjMono}) {
    drive->SetTopDistance(5);
    drive->SetLeftDistance(5);
    drive->SetButtonSize(14);
    drive->SetVisibleTracks(0);
  }
  GlTjSimb->SetVisibleButtons(kViewDirectionButtons);
  SpeedButton2 = new QToolButton(GlTjMono);
  SpeedButton2->setObjectName("SpeedButton2");
  // The y position is the top distance plus ten button heights, 5 + 10 * 14 = 145. It repeats the
  // distance and button size set in the loop above, so the numbers must be changed together.
  SpeedButton2->setGeometry(5, 5 + 10 * 14, 14, 14);
  connect(SpeedButton2, &QToolButton::clicked, this, &TSchedaCatalogo::sbPtInserClick);
  GlTjMono->hide();
}

// Moves the selection in the global scene, although the button sits on the side view's panel. The
// view is then redrawn explicitly to show the new selection.
void TSchedaCatalogo::sbPtInserClick() {
  GlTjSimb->Scene()->SelectNext();
  LvdSimb->GlPanel()->RedrawNow();
}

// Each entry starts with its object name as its caption; SetCaptions later puts in the texts of
// the running language. The object names stay, so code can still find an action by name after
// translation.
void TSchedaCatalogo::BuildMenus() {
  const auto item = [this](QMenu* menu, const char* name) {
    QAction* action = menu->addAction(name);
    action->setObjectName(name);
    return action;
  };
  const auto menu = [this](const char* name, const char* caption) {
    QMenu* created = menuBar()->addMenu(caption);
    created->setObjectName(name);
    return created;
  };
  mainFile = menu("mainFile", "File");
  muOpen = item(mainFile, "muOpen");
  muOpen->setShortcut(QKeySequence::Open);
  muSave = item(mainFile, "muSave");
  muSave->setShortcut(QKeySequence::Save);
  muExport = item(mainFile, "muExport");
  muExport->setVisible(false);
  mainFile->addSeparator()->setObjectName("N2");
  muExit = item(mainFile, "muExit");
  mainDIALux = menu("mainDIALux", "&DIALux");
  muUsainDIALux = item(mainDIALux, "muUsainDIALux");
  muSalvafileDIALux = item(mainDIALux, "muSalvafileDIALux");
  mainKalvo = menu("mainKalvo", "&Kalvo");
  muExportlistcodesforKalvocsv = item(mainKalvo, "muExportlistcodesforKalvocsv");
  mainDWFi = menu("mainDWFi", "Download");
  muDownLoadFI = item(mainDWFi, "muDownLoadFI");
  mainLingua = menu("mainLingua", "Lingua");
  muIT = item(mainLingua, "muIT");
  muEN = item(mainLingua, "muEN");
  muDE = item(mainLingua, "muDE");
  muFR = item(mainLingua, "muFR");
  muES = item(mainLingua, "muES");
  mainAiuto = menu("mainAiuto", "?");
  muHelp = item(mainAiuto, "muHelp");
  muFeedback = item(mainAiuto, "muFeedback");
  muContatti = item(mainAiuto, "muContatti");
  muConfiguratoreZoWeb = item(mainAiuto, "muConfiguratoreZoWeb");

  // The commands of the pieces not in the window yet are shown disabled.
  for (QAction* action : {muOpen, muSave, muExport, muUsainDIALux, muSalvafileDIALux, muExportlistcodesforKalvocsv,
                          muDownLoadFI, muHelp, muFeedback, muContatti, muConfiguratoreZoWeb})
    action->setEnabled(false);

  connect(muExit, &QAction::triggered, this, &QWidget::close);
  // Has to follow the loop above, because it enables again those of the disabled commands that it
  // connects. Open, save and the DIALux commands stay disabled until FormCreate or a rebuild
  // allows them.
  WireCodeListAndHelpCommands();
  languages_ = new QActionGroup(this);
  const std::array<QAction*, 5> languages = {muIT, muEN, muDE, muFR, muES};
  // The position in this array is the zero-based language setting: Italian 0, English 1, German 2,
  // French 3, Spanish 4. Text lookups use a column one higher. FormCreate repeats the same order
  // to tick the current language.
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(languages.size()); ++index) {
    QAction* action = languages[static_cast<std::size_t>(index)];
    action->setCheckable(true);
    languages_->addAction(action);
    connect(action, &QAction::triggered, this, [this, index] { SetLanguage(index); });
  }
}

// Reads the column the window was started with. A language chosen in the menu goes to
// nextLanguage_ and does not affect this lookup.
std::string TSchedaCatalogo::LanguageText(std::int32_t id) const { return TextByIdInLanguage(languageColumn_, id); }

void TSchedaCatalogo::WireCodeListAndHelpCommands() {
  // The commands below reach the desktop through this replaceable function. They read the member
  // when triggered, so a function put in later is used without connecting them again.
  OpenAddress = [this](const std::string& target) { OpenOrTell(target); };
  QPixmap logo(110, 22);
  logo.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into an icon; a pixmap should
    // not be copied while a painter is still active on it.
    QPainter painter(&logo);
    PaintMakerLogo(painter, QRectF(logo.rect()));
  }
  Image13 = new QToolButton(menuBar());
  Image13->setObjectName("Image13");
  Image13->setAutoRaise(true);
  Image13->setIcon(QIcon(logo));
  Image13->setIconSize(logo.size());
  menuBar()->setCornerWidget(Image13);
  connect(Image13, &QToolButton::clicked, this, [this] {
    // The address is read from the settings file at the click, so an edited file takes effect
    // without a restart.
    const std::string site = MakerSiteAddress(ReadMakerWebAddresses(AppSettings().MainIniFile), languageColumn_);
    if (OpenAddress) OpenAddress(site);
  });
  for (QAction* action : {muExportlistcodesforKalvocsv, muDownLoadFI, muHelp, muFeedback, muContatti,
                          muConfiguratoreZoWeb})
    action->setEnabled(true);
  // A plain connection is enough here, since ExportCodeList settles the typed value itself. The
  // download below goes through ConnectCommand for the same purpose.
  connect(muExportlistcodesforKalvocsv, &QAction::triggered, this, &TSchedaCatalogo::ExportCodeList);
  ConnectCommand(muDownLoadFI, [this] { DownloadInstructionSheetsCommand(engine_, AppSettings().MainIniFile, this); });
  connect(muHelp, &QAction::triggered, this,
          [this] { OpenManual(OpenAddress, EnvBlock().ProgramFolder, languageColumn_); });
  connect(muFeedback, &QAction::triggered, this,
          [this] { OpenFeedback(OpenAddress, ReadMakerWebAddresses(AppSettings().MainIniFile)); });
  connect(muContatti, &QAction::triggered, this, [this] {
    OpenContacts(OpenAddress, ReadMakerWebAddresses(AppSettings().MainIniFile), languageColumn_);
  });
  connect(muConfiguratoreZoWeb, &QAction::triggered, this,
          [this] { OpenWebConfigurator(OpenAddress, ReadMakerWebAddresses(AppSettings().MainIniFile)); });
}

void TSchedaCatalogo::OpenOrTell(const std::string& target) {
  // The callback holds its own copy of the target, so the message does not depend on the caller's
  // string still existing when the opening fails.
  OpenWithDesktop(target, this, [this, target] {
    QMessageBox::information(this, {}, QFormText(LanguageText(kNotOpenedText) + " \"" + target + "\"."));
  });
}

void TSchedaCatalogo::ExportCodeList() {
  // Settling also runs the queued rebuilds, and the part list depends on the insert activity they
  // leave behind. The tables are tested afterwards; without a data layer or tables the command
  // does nothing.
  SettleTypedValue();
  if (run_.Layer && engine_.HasTables()) RunCodeListExport(engine_, *run_.Layer, languageColumn_, this);
}

// Puts the texts of the running language on the widgets. FormCreate calls it after setting
// languageColumn_, which the lookups depend on.
void TSchedaCatalogo::SetCaptions() {
  const auto text = [this](std::int32_t id) { return QFormText(LanguageText(id)); };
  // A menu opens with Alt and the first letter of its title.
  const auto title = [&text](std::int32_t id) {
    const QString caption = text(id);
    // "File" becomes "&File", while a caption that already has its own mark keeps it. A second
    // mark would compete with the first.
    return caption.contains('&') ? caption : "&" + caption;
  };
  pc_Qx_Conf->setTabText(pc_Qx_Conf->indexOf(pgMainConf), text(90730));
  pc_Qx_Conf->setTabText(pc_Qx_Conf->indexOf(cfReport), text(91221));
  pc_Qx_Conf->setTabText(pc_Qx_Conf->indexOf(cfReportDraw), text(204016));
  lbCodice->setText(text(15110));
  lbLoading->setText(text(9148));
  mainFile->setTitle(title(91036));
  mainLingua->setTitle(title(28212));
  muOpen->setText(text(204020));
  muSave->setText(text(204021));
  muExit->setText(text(4178));
  muIT->setText(text(28202));
  muEN->setText(text(28203));
  muDE->setText(text(28205));
  muFR->setText(text(28204));
  muES->setText(text(28206));
  muExportlistcodesforKalvocsv->setText(text(204328));
  muHelp->setText(text(2810));
  muFeedback->setText(text(204017));
  muContatti->setText(text(204018));
  muUsainDIALux->setText(text(204032));
  muSalvafileDIALux->setText(text(204031));
  muConfiguratoreZoWeb->setText(text(204033));
  mainDWFi->setTitle(title(204208));
  muDownLoadFI->setText(text(204209));
  btDisegna->setText(text(3840));
  btOk->setText(QFormText(UserTextByIdInLanguage(languageColumn_, 5)));
  btAnnulla->setText(QFormText(UserTextByIdInLanguage(languageColumn_, 2)));
  lbTitGraUp->setText(text(91217));
  lbTitGraDown->setText(text(91218) + " 1");
  edCercaCodice->setToolTip(text(15102));
}

void TSchedaCatalogo::ListenForActivation(TInstanceLock& instanceLock) {
  // Only the address is kept, so the lock must outlive the window. The notifier likewise watches a
  // descriptor that belongs to the lock.
  instanceLock_ = &instanceLock;
  activationNotifier_ = new QSocketNotifier(instanceLock.ListenDescriptor(), QSocketNotifier::Read, this);
  connect(activationNotifier_, &QSocketNotifier::activated, this, &TSchedaCatalogo::ActivationRequested);
}

// Answers a later start of the program: takes over its document, brings this window to the front
// and then tries to open the document. The file is queued before the window is raised, and it
// stays queued if a dialog, popup or running command forbids opening it now.
void TSchedaCatalogo::ActivationRequested() {
  if (!instanceLock_->TakeActivationRequest()) return;
  // Before FormCreate has succeeded there is nothing that could open a document, so none is taken
  // over; the window is still raised.
  if (created_) {
    if (std::optional<std::filesystem::path> file =
            TakeHandedOverDocument(RunFilesFolder(run_.ProgramFile.parent_path())))
      handedOver_.push_back(std::move(*file));
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);  // a maximized window stays maximized
  show();
  raise();
  // Without a window manager nothing keeps an open list or menu above the
  // window just raised: it would keep the mouse unseen and take the next
  // click as a choice. It is raised again, and the window is not activated
  // under it.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->raise();
  } else {
    activateWindow();
  }
  // Nor an open dialog: it is raised again, or it would wait unseen behind it.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr && dialog != this) {
    dialog->raise();
    dialog->activateWindow();
  }
  OpenHandedOverDocument();
}

// Says whether the window is idle enough to change its document: no document command running, no
// nested message pump, no dialog and no open popup. created_ comes first because documentCommands_
// is still null before FormCreate.
bool TSchedaCatalogo::HandOffMayOpen() const {
  return created_ && !documentCommands_->Busy() && MessagePumpDepth() == 0 &&
         QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

// A document of a later start is opened as File > Open opens one: a
// document that cannot be opened says why.
void TSchedaCatalogo::OpenHandedOverDocument() {
  if (!created_ || handedOver_.empty()) {
    handOffRetry_->stop();
    return;
  }
  // A held hand-off waits in its turn; the retry opens it once the window is idle.
  if (!HandOffMayOpen()) {
    handOffRetry_->start();
    return;
  }
  handOffRetry_->stop();
  // The value being typed belongs to the configuration now open, so it is applied before another
  // document takes its place.
  SettleTypedValue();
  // The file leaves the queue before it is opened. Opening can show dialogs and so process events,
  // and a nested call must neither find the same file again nor invalidate a reference to the
  // front entry.
  const std::filesystem::path file = std::move(handedOver_.front());
  handedOver_.pop_front();
  if (documentCommands_->OpenHandedOver(file)) LogProc("Document opened: " + file.string());
  // The next one once the window has shown this one.
  if (!handedOver_.empty()) handOffRetry_->start();
}

// At close, logs and lists the documents still waiting. The retry timer is stopped and the queue
// emptied before the message box appears, as its event loop could otherwise start opening one of
// them.
void TSchedaCatalogo::TellHandOffsNotOpened() {
  handOffRetry_->stop();
  if (handedOver_.empty()) return;
  std::string names;
  for (const std::filesystem::path& file : handedOver_) {
    LogProc("Document handed over and not opened: " + file.string());
    names += "\n\"" + file.string() + "\"";
  }
  handedOver_.clear();
  QMessageBox::information(this, windowTitle(), QFormText(LanguageText(kHandOffsNotOpenedText) + names));
}

// Connects the engine to its rule hooks, text and lamp lookups, temporary folder and catalogue
// tables. It returns false only when the engine has no tables and cannot allocate them.
bool TSchedaCatalogo::StartEngine() {
  // This window owns the hooks and the engine gets a bare pointer, so they must live as long as
  // the engine may call them.
  ownedHooks_ = std::make_unique<TConfRuleHooks>(*run_.Conf);
  engine_.InstallHooks(ownedHooks_.get());
  TDataLayer* layer = run_.Layer;
  engine_.LampCountForProduct = [layer](std::string_view code, std::string_view lamp) {
    return GetLampCountForProduct(*layer, {std::string(code)}, lamp, 1).Count;
  };
  // The qualified name is needed: inside the class, plain TextById means the member function of
  // that name.
  engine_.TextById = [](std::int32_t id) { return zo::TextById(id); };
  engine_.TempFolder = WithTrailingSlash(AppSettings().Workstation.DirTmp);
  if (TDMFoto* foto = run_.Foto) {
    // The photometry module keeps ownership of these tables. The engine holds bare pointers, so
    // the module has to outlive their use.
    engine_.ProductTable = foto->A2Prod.get();
    engine_.Catalogue = {foto->dbCorp.get(), foto->dbLamp.get(), foto->dbColo.get(), foto->dbuCorp.get(),
                         foto->dbuLamp.get()};
  }
  // The start-up's run state has allocated the tables already.
  return engine_.HasTables() || LdsAllocTables(engine_);
}

// Prepares one view: what its scene shows, its handlers, the labels painted over it and its mouse
// handling. The global flag chooses between the two sets of labels and handlers and tells
// ViewMouse whether a pick means a side or an element.
void TSchedaCatalogo::SetupView(TLvDrivePanel* drive, TLvDrawPanel* draw, bool global) {
  TOJO& scene = *drive->Scene();
  scene.SetShowMarkers(false);
  scene.SetShowSymbols(true);
  scene.SetShowAxisGlyph(false);
  scene.SetShowSelectionAxes(false);
  // This is the mask until the first left release; ViewMouse then puts the part mask in its place.
  scene.SetPickMask(kViewPickMask);
  std::unique_ptr<TViewHandlers>& handlers = global ? globalHandlers_ : sideHandlers_;
  handlers = std::make_unique<TViewHandlers>(*this, commandState_);
  handlers->Attach(*drive);
  DrawAfterEachPaint(*draw, [this, drive, global](QPainter& painter) {
    global ? DrawGlobalViewLabels(painter, *drive, engine_)
           : DrawSideViewLabels(painter, *drive, engine_, CurrentSide());
  });
  draw->SetForeProcess([this, global](TLvOglPanel& gl) {
    gl.CursorPan();
    ViewMouse(global);
  },
                       {});
}

// Builds everything that needs settings, engine and data. It can stop early without a
// configuration engine or an open text table; created_ then stays false and the window remains an
// inactive shell. The order matters: the composition views come before the attribute panel that
// refers to them, and the catalogue views before the page and grid that do.
void TSchedaCatalogo::FormCreate(const TRun& run) {
  run_ = run;
  AppSettings().CheckCatalogo = 0;
  AppSettings().CheckSpeciali = 1;
  composition_ = std::make_unique<TCompositionViews>(engine_, WithTrailingSlash(AppSettings().Workstation.DirPiantineDxf),
                                                     WithTrailingSlash(AppSettings().DefaultComposizioni));
  composition_->CurrentSide = -1;
  cbxTipoRicerca->clear();
  cbxTipoRicerca->addItem(QFormText(zo::TextById(15110)));
  cbxTipoRicerca->addItem(QFormText(zo::TextById(80506)));
  cbxTipoRicerca->setCurrentIndex(0);
  // Runs before the engine is checked, so the view widgets exist even when the method returns
  // early below.
  BuildViews();
  if (run_.Conf == nullptr || run_.Layer == nullptr || !runState_.Store || !StartEngine()) {
    LogProc("Main form: no configuration engine");
    return;
  }
  // The run starts without a view command.
  commandState_.SetCommandMode(0);
  InstallProjectSurfaces(runState_.Store.get());
  const TR8Table* texts = TextTables().Trad;
  if (texts == nullptr || !texts->Active()) {
    LogProc("Main form: the text table is not open");
    return;
  }
  // From here on, rebuilds, page changes, hand-offs and the saving at close do their work. Several
  // parts are still made further down, and RebuildGlobalScene tests their pointers before using
  // them.
  created_ = true;
  composition_->RedrawRequested = true;
  clearSearchOnShow_ = true;
  LogProc("Init graphic 51!");
  // The layout is restored in three steps, as the parts become ready: the window here, the
  // catalogue grid once it is built, and the attribute panel's width at the first show.
  RestoreFormLayout(AppSettings().MainIniFile, *this, {this});

  SetupView(GlTjSimb, LvdSimb, true);
  SetupView(GlTjMono, LvdMono, false);

  catalogue_ = std::make_unique<TCatalogueViews>(engine_);
  catalogue_->MenuTable = run_.Foto != nullptr ? run_.Foto->dbTree.get() : nullptr;
  catalogue_->DescriptorFolder = WithTrailingSlash(AppSettings().DefaultComposizioni);
  catalogue_->LampLookup = CatalogueLampLookup(*run_.Layer);
  cataloguePage_ = new TCataloguePage(*catalogue_, pgOld);
  cataloguePage_->setObjectName("CataPanel");
  Splitter6 = new QSplitter(Qt::Horizontal, pgOld);
  Splitter6->setObjectName("Splitter6");
  // The picture folders are looked up through a function, so the grid gets the settings in force
  // when it asks, not those of the moment it was made.
  ImTree = new TCatalogueGrid(*catalogue_, *cataloguePage_, [] {
    const TWorkstationFolders& pictures = AppSettings().Workstation;
    return RowPictureFolders({pictures.DirFotografie, pictures.DirDisegni}, {});
  }, Splitter6);
  Splitter6->addWidget(ImTree);
  Splitter6->addWidget(cataloguePage_);
  RestoreFormLayout(AppSettings().MainIniFile, *this, {ImTree});
  tbMain = new QTabBar(pgOld);
  tbMain->setObjectName("tbMain");
  connect(tbMain, &QTabBar::tabBarClicked, this, &TSchedaCatalogo::PrepareVisibleSheet);
  pgOld->layout()->addWidget(tbMain);
  pgOld->layout()->addWidget(Splitter6);
  cataloguePage_->Handled = [this] { ScheduleRedraw(); };
  catalogue_->LoadMenuTree(1, "PROVE");

  AttributePanel = new TAttributePanel(*composition_, ModuleLists);
  // The scroll area takes ownership of the panel, so it must not be deleted separately.
  scInterfaccia->setWidget(AttributePanel);
  AttributePanel->AttributeChanged = [this] { PostAttributeChangeRebuilds(); };
  AttributePanel->ShowStatus = [this](const std::string& text) { ShowTimedStatusText(text); };
  AttributePanel->ProductFound = [this] {
    return FindProductStartNode(catalogue_->Tree, engine_.Tables().Header.Name) != nullptr;
  };
  // A side chosen in the trees is highlighted in the global view at once, while the side view is
  // rebuilt through the command queue. Choosing an element, below, needs no rebuild: it only
  // changes the highlight within the side already shown.
  AttributePanel->SideChosen = [this](std::int32_t side) {
    SelectSide(side);
    GlTjSimb->Scene()->MarkDirty(true);
    LvdSimb->GlPanel()->RedrawNow();
    PostViewCommand(TViewCommand::RebuildSide);
  };
  AttributePanel->ElementChosen = [this](std::int32_t element) {
    SelectSideElement(element);
    GlTjMono->Scene()->MarkDirty(true);
    LvdMono->GlPanel()->RedrawNow();
  };
  // Keeps just the file name. The picture is loaded when a sheet is prepared, so a sheet gets the
  // picture of the latest group.
  AttributePanel->GroupPictureLoaded = [this](const std::string& file) { sheetPictureFile_ = file; };
  AttributePanel->WidthNeeded = [this](int width) {
    // The frame on both sides and a vertical scroll bar are added to the content's width. With a
    // frame of 1 and a bar of 14, content of 300 needs 316; content of 200 needs 216, and the
    // lower limit of 260 applies.
    const int chrome = 2 * scInterfaccia->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scInterfaccia->setMinimumWidth(std::max(kSmallestPanelWidth, width + chrome));
  };
  AttributePanel->ProductPage = [this] {
    std::string model;
    if (engine_.HasTables()) {
      const TLdsTables& tables = engine_.Tables();
      // A lookup result of 0 or less means the attribute is absent. The model then stays empty, as
      // it does without tables.
      if (const int linea = FindAttrib(tables, "LINEA"); linea > 0) model = tables.Attrib(linea).CurrentValue;
    }
    return ProductPageAddress(ReadMakerWebAddresses(AppSettings().MainIniFile), languageColumn_, model);
  };
  AttributePanel->OpenAddress = [this](const std::string& address) {
    if (OpenAddress) OpenAddress(address);
  };
  TConfigDocumentCommands::TCallbacks documentCallbacks;
  documentCallbacks.BuildAttributePanel = [this] { AttributePanel->IntControlCreate(); };
  documentCallbacks.ShowFirstSideAndElement = [this] {
    // Choosing side 1 folds the general group, as a click in the trees does;
    // an opened document leaves the groups as the user had them.
    TR8Lb00* general = AttributePanel->GroupTitle(0);
    const int folded = general->State();
    AttributePanel->SelectFirstNodes();
    if (general->State() != folded) general->ToggleCollapse();
  };
  documentCallbacks.ReloadProduct = [this] {
    return ReloadOpenProduct(engine_, ModuleLists, catalogue_->DescriptorFolder);
  };
  // After a document is read, the window is brought into line with it: check boxes and picture
  // first, then side 1, then both rebuilds. The rebuilds run before this callback returns instead
  // of waiting for the event loop, so the opened document is drawn by then.
  documentCallbacks.Opened = [this] {
    FillModuleCheckBoxes(AttributePanel->Records(), ModuleLists);
    AttributePanel->UpdateGroupPicture();
    SetCurrentSide(1);
    PostAttributeChangeRebuilds();
    RunPendingViewCommands();
  };
  documentCommands_ = std::make_unique<TConfigDocumentCommands>(this, engine_, ModuleLists, documentCallbacks);
  ConnectCommand(muOpen, [this] { documentCommands_->Open(); });
  ConnectCommand(muSave, [this] { static_cast<void>(documentCommands_->Save()); });
  muOpen->setEnabled(true);
  muSave->setEnabled(true);
  // Without the photometry module there are no side panels, and SidePanels stays null. The rebuild
  // and redraw methods test for that.
  if (run_.Foto != nullptr) {
    TCurveSource curves = MakeCurveSource(*run_.Foto, *run_.Layer, [](int id) { return zo::TextById(id); });
    // Beside the grid and the tree, so that the page's height stays theirs.
    SidePanels = new TSidePanels(engine_, std::move(curves), Splitter6);
    Splitter6->addWidget(SidePanels);
    SidePanels->AnglesChanged = [this] { PostAttributeChangeRebuilds(); };
    SidePanels->ShowStatus = [this](const std::string& text) { ShowTimedStatusText(text); };
    SidePanels->CurrentRoomIndex = [this] { return runState_.Store->CurrentRoomIndex(); };
    SidePanels->SourceToggled = [this](int node) {
      std::uint8_t flag = 0;
      GlTjSimb->Scene()->ToggleNodeFlag(node, flag);
      LvdSimb->GlPanel()->RedrawNow();
    };
  }
  dialux_ = std::make_unique<TMainFormDialux>(*this, run_.LocalIdentities);
  ConnectCommand(muUsainDIALux, [this] { dialux_->Commands().UseInDialux(); });
  ConnectCommand(muSalvafileDIALux, [this] { dialux_->Commands().SaveDialuxFile(); });

  composition_->CurrentSide = 1;
  SelectSide(1);
  // Only queued: the side view is built once the event loop runs or something drains the queue,
  // after the rest of this method has had its turn.
  PostViewCommand(TViewCommand::RebuildSide);

  // Two numberings meet here: the text column counts from 1, the setting Lingua from 0. German is
  // column 3 and setting 2.
  languageColumn_ = GetLanguageNumber();
  qtTranslations_ = std::make_unique<TQtTranslations>(languageColumn_);
  const std::array<QAction*, 5> languages = {muIT, muEN, muDE, muFR, muES};
  const std::int32_t language = nextLanguage_ = AppSettings().Lingua;
  // A stored number outside 0 to 4 leaves no language ticked; checking the range also protects the
  // array access.
  if (language >= 0 && language < static_cast<std::int32_t>(languages.size()))
    languages[static_cast<std::size_t>(language)]->setChecked(true);
  setWindowTitle(kTitle);
  SetCaptions();
  // The exports stay off until a rebuild has produced something to export; RebuildGlobalScene
  // switches them on.
  UpdateExportCommands(false);

  pc_Qx_Conf->setCurrentWidget(pgMainConf);
  // The mode box is set first because SearchProductCode reads the mode from it. A hit schedules
  // the redraw, so the start product goes the same way as one the user looks up.
  cbxTipoRicerca->setCurrentIndex(static_cast<int>(TSearchMode::Description));
  edCercaCodice->setText(kFamilyConfigurator);
  SearchProductCode(kFamilyConfigurator);
  ScanCompositionAttributes(engine_);
}

// Runs from the event queue after a show made by the program. It empties the search field that
// FormCreate filled for the first product, then passes on the document the program was started
// with.
void TSchedaCatalogo::FormShow() {
  if (!created_) return;
  if (clearSearchOnShow_) edCercaCodice->clear();
  clearSearchOnShow_ = true;
  if (documentCommands_->OpenFromCommandLine({run_.Document})) LogProc("Document opened: " + run_.Document);
}

void TSchedaCatalogo::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored. They must not open the start document again.
  if (event->spontaneous()) return;
  RestorePanelLayout();
  // After the show has finished: a message about the document then comes
  // over a window that paints, not in the middle of its showing.
  QMetaObject::invokeMethod(this, &TSchedaCatalogo::FormShow, Qt::QueuedConnection);
}

// The attribute panel's width goes through the splitter, which takes a width
// only once it is laid out: before the first show it has none to share, and
// the panel's width would leave the views none.
void TSchedaCatalogo::RestorePanelLayout() {
  if (!created_ || panelLayoutRestored_) return;
  // Set on the first show that finds the form created, so later shows leave the width the user has
  // chosen.
  panelLayoutRestored_ = true;
  RestoreFormLayout(AppSettings().MainIniFile, *this, {scInterfaccia});
}

// Looks a text up in the catalogue by code or by description, according to the mode box. A hit is
// shown on the catalogue page and schedules a redraw. A miss is reported in the log and the status
// bar and leaves the current product as it is.
void TSchedaCatalogo::SearchProductCode(const std::string& text) {
  if (!catalogue_ || text.empty()) return;
  search_.Mode = cbxTipoRicerca->currentIndex() == 1 ? TSearchMode::Description : TSearchMode::Code;
  const TSearchHit hit = zo::SearchProductCode(*catalogue_, search_, text);
  if (!hit.Status.empty()) ShowTimedStatusText(hit.Status);
  if (hit.Node == nullptr) {
    const std::string reason = "Product not found in the catalogue: " + text;
    LogProc(reason);
    ShowTimedStatusText(reason);
    return;
  }
  ShowSearchHit(*cataloguePage_, hit.Node);
  // Stays set until TimerRedraw has finished the global rebuild, which passes it on when it fills
  // the values list.
  composition_->RedrawRequested = true;
  ScheduleRedraw();
}

void TSchedaCatalogo::PostViewCommand(TViewCommand command) { PostViewCommand(static_cast<int>(command)); }

// The code goes into the queue and the event merely wakes the window. A caller that needs the
// result at once can drain the queue itself with RunPendingViewCommands, and the event may then
// arrive with nothing left to do.
void TSchedaCatalogo::PostViewCommand(int code) {
  viewCommands_.Post(code);
  QCoreApplication::postEvent(this, new QEvent(kViewCommandEvent));
}

void TSchedaCatalogo::PostAttributeChangeRebuilds() {
  PostViewCommand(TViewCommand::RebuildGlobal);
  PostViewCommand(TViewCommand::RebuildSide);
}

bool TSchedaCatalogo::event(QEvent* event) {
  if (event->type() == kViewCommandEvent) {
    RunPendingViewCommands();
    return true;
  }
  return QMainWindow::event(event);
}

// Runs the queued commands now. An exception derived from std::exception ends in the log and the
// status bar; one of another type passes through.
void TSchedaCatalogo::RunPendingViewCommands() {
  // A failed rebuild must not end the event loop: the window stays usable.
  try {
    viewCommands_.Drain();
  } catch (const std::exception& error) {
    LogProc(std::string("View command failed: ") + error.what());
    ShowTimedStatusText(error.what());
  }
}

// Applies a value still being typed and runs the rebuilds it queued, so that what follows sees the
// finished configuration. Saving, exporting, printing, changing language and closing rely on it.
// Before FormCreate has made the panel it does nothing.
void TSchedaCatalogo::SettleTypedValue() {
  if (AttributePanel == nullptr) return;
  AttributePanel->SettleTypedValue();
  RunPendingViewCommands();
}

// Connects a menu action so that the typed value is settled before the command runs. Commands that
// read or replace the configuration belong here; with a plain connection they would work on the
// state before the last entry.
void TSchedaCatalogo::ConnectCommand(QAction* action, std::function<void()> command) {
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    SettleTypedValue();
    command();
  });
}

void TSchedaCatalogo::RunViewCommand(TViewCommand command) {
  ++viewCommandsRun_;
  switch (command) {
    case TViewCommand::PrepareSystemSheet:
      if (created_) {
        TReportPreviewPage& page = SystemSheetPreview(cfReport, PanAnteprima, [this] { ExportCodeList(); });
        // Set once: a settling runs this command again from inside the hook.
        if (!page.BeforeOutput) page.BeforeOutput = [this] { SettleTypedValue(); };
        PrepareSystemSheet(engine_, composition_->Summary, QImage(QFormText(sheetPictureFile_)), page);
      }
      break;
    case TViewCommand::PrepareAssemblySheet:
      if (created_) {
        TReportPreviewPage& page = PreviewPageOf(cfReportDraw, PanAnteprima2, "PanAnteprima2");
        // Set once, as for the system sheet: assigning the hook again while it is running would
        // destroy the function in the middle of its own call.
        if (!page.BeforeOutput) page.BeforeOutput = [this] { SettleTypedValue(); };
        PrepareAssemblySheet(engine_, *GlTjSimb->Scene(), QImage(QFormText(sheetPictureFile_)), page);
      }
      break;
    case TViewCommand::RebuildSide:
      RebuildSideScene();
      break;
    case TViewCommand::RebuildGlobal:
      RebuildGlobalScene();
      break;
  }
}

// Rebuilds the global view and then what is derived from it. The composition comes first, because
// it fills the summary, the main body code and the rebuild result that the markers, the list and
// the status report read. The zoom waits until the scene has its parts and markers.
void TSchedaCatalogo::RebuildGlobalScene() {
  if (!created_) return;
  TOJO& scene = *GlTjSimb->Scene();
  const TSceneRebuild built = composition_->RebuildGlobal(scene);
  if (catalogue_) PlaceCategoryMarkers(scene, catalogue_->Tree, engine_, composition_->MainBodyCode);
  ltDescrizione->clear();
  for (const std::string& line : composition_->Summary) ltDescrizione->addItem(QFormText(line));
  ReportRebuild(built, true);
  scene.ZoomAll();
  LvdSimb->GlPanel()->RedrawNow();
  if (tbMain) FillVariantTabs(*tbMain, LanguageText(90730), VariantTabTexts(engine_));
  if (AttributePanel) AttributePanel->IntControlCreate();
  if (SidePanels) {
    SidePanels->FillSourcesCombo(&scene);
    SidePanels->FillValuesList(composition_->RedrawRequested);
  }
  // The exports are allowed only if the panels, or the composition when there are none, agree.
  // They are told whether a redraw is still waiting, since the scene is then already out of date.
  UpdateExportCommands(SidePanels ? SidePanels->ExportAllowed(RedrawPending())
                                  : composition_->ExportAllowed(RedrawPending()));
  // A sheet on screen is printed and saved as it is shown: it follows every
  // change at once, not only when its page is turned to.
  PrepareVisibleSheet();
}

// Prepares a sheet only if its page is the current one; the other is prepared when PageChanged
// turns to it. The command is queued, so the caller finishes its own work first.
void TSchedaCatalogo::PrepareVisibleSheet() {
  if (pc_Qx_Conf->currentWidget() == cfReport) PostViewCommand(TViewCommand::PrepareSystemSheet);
  if (pc_Qx_Conf->currentWidget() == cfReportDraw) PostViewCommand(TViewCommand::PrepareAssemblySheet);
}

void TSchedaCatalogo::RebuildSideScene() {
  if (!created_) return;
  const TSceneRebuild built = composition_->RebuildSide(*GlTjMono->Scene());
  ReportRebuild(built, false);
  // The viewing direction depends on the side, so it is set again after each rebuild of the side
  // scene.
  SetViewPreset(GlTjMono, TCompositionViews::SidePreset(composition_->CurrentSide), true);
}

// A view that cannot show the luminaire says why, in the status bar and the log.
void TSchedaCatalogo::ReportRebuild(const TSceneRebuild& built, bool global) {
  // Missing drawings come before other messages: the log gets a line for each, the status bar
  // names just the first. The return keeps the message about an empty view from replacing it.
  if (!built.Missing.empty()) {
    for (const std::string& file : built.Missing) {
      LogProc("Drawing not found: " + file);
      AddExportLogLine(zo::TextById(3761) + ": " + file);
    }
    ShowTimedStatusText(zo::TextById(3761) + " " + built.Missing.front());
    return;
  }
  // An empty side view is not reported; only the global view says that there is nothing to show.
  if (!global || built.Drawings > 0) return;
  const TLdsTables* tables = engine_.HasTables() ? &engine_.Tables() : nullptr;
  const std::string reason = tables == nullptr || tables->Header.Name.empty()
                                 ? std::string("No product loaded: nothing to show")
                                 : "The configuration of " + tables->Header.Name + " has no parts to show";
  LogProc(reason);
  ShowTimedStatusText(reason);
}

bool TSchedaCatalogo::RedrawPending() const { return tmDisegna->isActive(); }

// Restarts the waiting time. With requests at 0 and at 1.0 seconds, one redraw follows at about
// 2.5 seconds. The exports are switched off meanwhile, because the scene no longer matches the
// configuration.
void TSchedaCatalogo::ScheduleRedraw() {
  tmDisegna->stop();
  tmDisegna->start();
  UpdateExportCommands(false);
}

// Does the full redraw after a product change: the global scene, the pictures, the document state
// and last the side scene. The pictures need the main body code that the global rebuild finds.
void TSchedaCatalogo::TimerRedraw() {
  // Needed for a direct call through RedrawNow: a timer still running would count as a pending
  // redraw when the export commands are updated, and would later redraw a second time.
  tmDisegna->stop();
  UpdateExportCommands(false);
  RebuildGlobalScene();
  if (SidePanels) SidePanels->UpdateProductPictures(composition_->MainBodyCode);
  // A product loaded: its picture for the panel and the sheets, and its
  // configuration the one whose changes a close or an opening asks about.
  if (AttributePanel) AttributePanel->UpdateGroupPicture();
  if (documentCommands_) documentCommands_->ProductLoaded();
  // Cleared only after the global rebuild, which reads it for the values list.
  composition_->RedrawRequested = false;
  RebuildSideScene();
}

void TSchedaCatalogo::RedrawNow() { TimerRedraw(); }

// The DIALux commands also need their command object, so they stay off until FormCreate has made
// it, whatever the caller asks for.
void TSchedaCatalogo::UpdateExportCommands(bool enabled) {
  btOk->setEnabled(enabled);
  muUsainDIALux->setEnabled(enabled && dialux_ != nullptr);
  muSalvafileDIALux->setEnabled(enabled && dialux_ != nullptr);
}

void TSchedaCatalogo::ShowTimedStatusText(const std::string& text) {
  ShowTimedStatus(this, QFormText(text), [this](QTimer* timer) { StatusClearTimer(timer); });
}

void TSchedaCatalogo::StatusClearTimer(QTimer* timer) { ClearTimedStatus(timer, this); }

// Highlights the parts of one side in the global view and puts its number in the side view's
// title. The result tells whether the highlight changed, and ViewMouse uses it to ignore a click
// on the side already chosen.
bool TSchedaCatalogo::SelectSide(std::int32_t side) {
  LvdSimb->SetWorldWindow();
  const bool changed =
      HighlightInserts(*GlTjSimb->Scene(), [side](const TLdsInsert& insert) { return insert.Holder3 == side; });
  // Side 0, set for the assembly sheet, still reads as 1 in the title.
  lbTitGraDown->setText(QFormText(LanguageText(91218)) + " " + QString::number(side <= 0 ? 1 : side));
  if (changed) LvdSimb->GlPanel()->update();
  return changed;
}

bool TSchedaCatalogo::SelectSideElement(std::int32_t element) {
  const bool changed = HighlightInserts(*GlTjMono->Scene(),
                                        [element](const TLdsInsert& insert) { return insert.Holder2 == element; });
  if (changed) LvdMono->GlPanel()->update();
  return changed;
}

// A left release over a view picks the part under the rectangle from the
// press: in the global view its side, in the side view its element.
void TSchedaCatalogo::ViewMouse(bool global) {
  TLvDrawPanel* draw = global ? LvdSimb : LvdMono;
  TLvDrivePanel* drive = global ? GlTjSimb : GlTjMono;
  TOglMouseState state;
  draw->GetMouseState(state);
  switch (state.State) {
    case kMouseMoved:
      // Set while the mouse moves over the view and cleared again on a left release.
      commandState_.ViewCommandMode = true;
      break;
    case kMouseLeftDown:
    case kMouseLeftCtrl:
      // The press is remembered as one corner of the pick rectangle. A press at 100, 80 and a
      // release at 140, 120 pick within those corners; without a drag the rectangle shrinks to the
      // point clicked.
      pressX_ = state.RawX;
      pressY_ = state.RawY;
      break;
    case kMouseLeftUp: {
      TOJO& scene = *drive->Scene();
      scene.SetPickMask(kPartPickMask);
      std::vector<std::int32_t> picked;
      const std::int32_t count = PickBlocksInRect(scene, pressX_, pressY_, state.RawX, state.RawY, picked);
      // Of several drawings under the rectangle, the first one counts. No pick, or a drawing
      // without an insert, gives null, and the choice stays as it was.
      const TLdsInsert* insert = count > 0 ? InsertOfDrawing(scene, picked.front()) : nullptr;
      if (insert != nullptr && global) {
        composition_->CurrentSide = insert->Holder3;
        if (SelectSide(insert->Holder3)) {
          LvdSimb->GlPanel()->RedrawNow();
          ChosenInView(true, insert->Holder3);
        }
      } else if (insert != nullptr) {
        composition_->CurrentSideElement = insert->Holder2;
        if (SelectSideElement(insert->Holder2)) {
          LvdMono->GlPanel()->RedrawNow();
          ChosenInView(false, insert->Holder2);
        }
      }
      pressX_ = state.RawX;
      pressY_ = state.RawY;
      commandState_.ViewCommandMode = false;
      break;
    }
    default:
      break;
  }
}

// The side (global view) or element (side view) picked goes to its node of
// the attribute panel's trees, which rebuild what depends on it; without the
// panel's node the side view is rebuilt here.
void TSchedaCatalogo::ChosenInView(bool global, std::int32_t number) {
  bool chosen = false;
  // Numbers below 1 are not offered to the trees; for a side this leads straight to the rebuild
  // below.
  if (AttributePanel != nullptr && number >= 1)
    chosen = global ? AttributePanel->ChooseSide(number) : AttributePanel->ChooseElement(number);
  if (!chosen && global) PostViewCommand(TViewCommand::RebuildSide);
}

void TSchedaCatalogo::PageChanged(int index) {
  if (!created_) return;
  QWidget* page = pc_Qx_Conf->widget(index);
  if (page == cfReport) {
    PostViewCommand(TViewCommand::PrepareSystemSheet);
  } else if (page == cfReportDraw) {
    // The assembly sheet draws the global scene, so the chosen side is reset to 0 and the
    // highlight moved accordingly before the sheet is queued. Returning to the main page makes
    // side 1 current again.
    composition_->CurrentSide = 0;
    SelectSide(0);
    PostViewCommand(TViewCommand::PrepareAssemblySheet);
  } else if (page == pgMainConf) {
    composition_->CurrentSide = 1;
    PostViewCommand(TViewCommand::RebuildSide);
    GlTjSimb->Scene()->ZoomAll();
  }
}

void TSchedaCatalogo::SetLanguage(std::int32_t index) {
  SettleTypedValue();
  // Choosing the same language again shows no second message.
  if (nextLanguage_ == index) return;
  nextLanguage_ = index;
  // The texts change at the next start.
  QMessageBox::information(this, windowTitle(), QFormText(TextByIdInLanguage(index + 1, 628)));
}

// Settles the typed value first, so that a last entry counts as a change when the user is asked
// about unsaved work. A refusal keeps the window open. closed_ makes a second close event pass
// without asking or saving again.
void TSchedaCatalogo::closeEvent(QCloseEvent* event) {
  if (!closed_) SettleTypedValue();
  // A changed configuration is not dropped without the user's word.
  if (!closed_ && documentCommands_ && !documentCommands_->MayDropChanges()) {
    event->ignore();
    return;
  }
  if (!closed_) {
    TellHandOffsNotOpened();
    FormClose();
  }
  closed_ = true;
  event->accept();
}

void TSchedaCatalogo::FormClose() {
  // The timers are stopped first, so that no redraw or search starts while the run is being saved
  // and ended.
  tmDisegna->stop();
  tmCercacodice->stop();
  // A window whose FormCreate gave up has no grid and no restored layout, so nothing is saved for
  // it and the temporary folder is left alone.
  if (created_) SaveRunAndEmptyTemporaryFolder();
  // An embedding host hears the close; without one the log says so.
  EndRun(false);
}

void TSchedaCatalogo::SaveRunAndEmptyTemporaryFolder() {
  // Works on a copy: the language chosen for the next start is saved, while the settings in memory
  // keep the one in use. Failed writes are logged and do not stop the close.
  TAppSettings settings = AppSettings();
  settings.Lingua = nextLanguage_;
  SaveFormLayout(settings.MainIniFile, *this, {this, scInterfaccia, ImTree});
  TIniFile ini(settings.MainIniFile);
  if (!ini.WriteString("Eseguibili", "Lingua", std::to_string(settings.Lingua)))
    LogProc("Language not written to " + settings.MainIniFile);
  if (!SaveSettingsToRegistry(settings, EnvBlock())) LogProc("Settings not written to the registry");
  // The home folder, the settings folder and the program folder are named as protected, in case
  // the configured temporary folder points at one of them. A refusal comes back as text and is
  // logged; an empty text means there was none.
  const TProtectedFolders protectedFolders{UserHomeFolder(),
                                           std::filesystem::path(settings.MainIniFile).parent_path(),
                                           run_.ProgramFile.parent_path()};
  const std::string refusal = EmptyTemporaryFolder(settings.Workstation.DirTmp, protectedFolders);
  if (!refusal.empty()) LogProc("Temporary folder not emptied: " + refusal);
}

bool TSchedaCatalogo::IsActiveForm() const { return isActiveWindow(); }

void TSchedaCatalogo::SetStatusText(const std::string& text) { zo::SetStatusText(this, 4, QFormText(text)); }

void TSchedaCatalogo::ShowStatusOrPrompt(const std::string& text) { zo::ShowStatusOrPrompt(this, QFormText(text)); }

std::string TSchedaCatalogo::TextById(std::int32_t id) const { return zo::TextById(id); }

// The views tag their parts with the descriptor insert (kind 2); no view here
// holds drawings of kind 5, nor pick records to name them.
std::string TSchedaCatalogo::DrawingHint(std::int32_t drawingKind, std::int32_t tag) const {
  return drawingKind == 2 ? PartHint(engine_, tag, languageColumn_) : std::string();
}

// The views hold no calculation surfaces: nothing here makes their picks.
std::string TSchedaCatalogo::SurfaceHint(std::int32_t) const { return {}; }

}  // namespace zo
