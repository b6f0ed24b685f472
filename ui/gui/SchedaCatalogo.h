#pragma once
// The main form of the configurator: the two views of the configured
// luminaire with their navigation panels, the hidden catalogue page whose
// tree the start-up searches for the family's configurator, the host of the
// attribute panel, the export log and the status bar. The logic lives in
// model classes (catalogue views, product search, composition views,
// view-command queue); the form wires them to its widgets, menus and timers.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfRuleHooks.h"
#include "config/ConfigEngine.h"
#include "config/ProjectStore.h"
#include "export/RunState.h"
#include "scene/gui/ViewCommandState.h"
#include "scene/gui/ViewHost.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/CatalogueSearch.h"
#include "ui/model/CompositionViews.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ViewCommandQueue.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSocketNotifier;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace zo {

class TAttributePanel;
class TSidePanels;
class TCatalogueViews;
class TCatalogueGrid;
class TCataloguePage;
class TConfigDocumentCommands;
class TDataLayer;
class TDMConf;
class TDMFoto;
class TInstanceLock;
class TLvDrawPanel;
class TLvDrivePanel;
class TMainFormDialux;
class TQtTranslations;
class TR8Table;
class TOJO;
class TPanelStatusBar;
class TReportPreviewPage;
class TViewHandlers;

class TSchedaCatalogo : public QMainWindow, public TViewHost {
  Q_OBJECT

 public:
  using TViewCommand = zo::TViewCommand;

  // What the start-up hands the form: the data layer of the data modules,
  // the configuration and photometric modules, the program file, and the
  // document named on the command line (empty for none).
  struct TRun {
    TDataLayer* Layer = nullptr;
    TDMConf* Conf = nullptr;
    TDMFoto* Foto = nullptr;
    std::filesystem::path ProgramFile;
    std::string Document;
    // The identity table of the local database, for the DIALux export.
    TR8Table* LocalIdentities = nullptr;
  };

  explicit TSchedaCatalogo(QWidget* parent = nullptr);
  ~TSchedaCatalogo() override;

  // Watches the instance lock for activation requests of later starts.
  void ListenForActivation(TInstanceLock& instanceLock);

  // The start-up after the data modules and the settings: engine, views,
  // catalogue tree, the search for the family's configurator. Without the
  // standard text table the form stays empty.
  void FormCreate(const TRun& run);
  // Opens the document named on the command line.
  void FormShow();

  // Posts a view command to the form; commands run in the order posted, each once.
  void PostViewCommand(TViewCommand command);
  void PostViewCommand(int code);
  // After an accepted attribute change or an opened document: the global
  // rebuild first, then the side rebuild that uses its results.
  void PostAttributeChangeRebuilds();
  // The export commands btOk, muUsainDIALux and muSalvafileDIALux; the two
  // menu items only once the DIALux commands are made.
  void UpdateExportCommands(bool enabled);
  // Restarts the deferred redraw and disables the export commands until it has run.
  void ScheduleRedraw();
  // Runs the deferred redraw now: global view, then side view.
  void RedrawNow();
  // Panel 4 of the status bar for 5 seconds.
  void ShowTimedStatusText(const std::string& text);
  void StatusClearTimer(QTimer* timer);
  // Product search of the hidden catalogue (by code or by description per cbxTipoRicerca).
  void SearchProductCode(const std::string& text);

  // Highlights the parts of the side in the global view; true when a highlight changed.
  bool SelectSide(std::int32_t side);
  // Highlights the parts of the element in the side view; true when a highlight changed.
  bool SelectSideElement(std::int32_t element);

  // What the run has.
  TConfigEngine& Engine() { return engine_; }
  TDataLayer* Layer() const { return run_.Layer; }
  TDMConf* Conf() const { return run_.Conf; }
  TDMFoto* Photometric() const { return run_.Foto; }
  // The run-wide state; the start-up makes it afresh (InitRunState) before FormCreate.
  TRunState& RunState() { return runState_; }
  TProjectStore& ProjectStore() { return *runState_.Store; }
  TViewCommandState& CommandState() { return commandState_; }
  TCatalogueViews* Catalogue() const { return catalogue_.get(); }
  TCataloguePage* CataloguePage() const { return cataloguePage_; }
  TCompositionViews& Composition() { return *composition_; }
  std::int32_t CurrentSide() const { return composition_->CurrentSide; }
  void SetCurrentSide(std::int32_t side) { composition_->CurrentSide = side; }
  std::int32_t LanguageColumn() const { return languageColumn_; }
  bool RedrawPending() const;
  std::size_t ViewCommandsRun() const { return viewCommandsRun_; }
  // The documents later starts handed over that wait for the window to be idle.
  std::size_t HandOffsHeld() const { return handedOver_.size(); }
  // Opens the maker's web pages (the logo, the product picture); the desktop's browser.
  std::function<void(const std::string& address)> OpenAddress;

  // Components other pieces of the window use.
  TLvDrivePanel* GlTjSimb = nullptr;
  TLvDrawPanel* LvdSimb = nullptr;
  TLvDrivePanel* GlTjMono = nullptr;
  TLvDrawPanel* LvdMono = nullptr;
  // On the side view's panel: steps the global view's selection through its placed elements.
  QToolButton* SpeedButton2 = nullptr;
  QLabel* lbTitGraUp = nullptr;
  QLabel* lbTitGraDown = nullptr;
  QWidget* paMainConf = nullptr;
  QLabel* lbLoading = nullptr;
  QTabWidget* pc_Qx_Conf = nullptr;
  QWidget* pgMainConf = nullptr;
  QWidget* pgOld = nullptr;
  QWidget* cfReport = nullptr;
  QWidget* cfReportDraw = nullptr;
  QSplitter* Splitter7 = nullptr;
  QScrollArea* scInterfaccia = nullptr;
  QWidget* paLog = nullptr;
  QListWidget* LogLst = nullptr;
  QListWidget* ltDescrizione = nullptr;
  // The previews of the report sheets, made when a sheet is first prepared.
  TReportPreviewPage* PanAnteprima = nullptr;
  TReportPreviewPage* PanAnteprima2 = nullptr;
  TPanelStatusBar* StatusBar1 = nullptr;
  QLineEdit* edCercaCodice = nullptr;
  QComboBox* cbxTipoRicerca = nullptr;
  QPushButton* spGiu = nullptr;
  QLabel* lbCodice = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btAnnulla = nullptr;
  QPushButton* btDisegna = nullptr;
  QTimer* tmDisegna = nullptr;
  QTimer* tmCercacodice = nullptr;
  // The attribute panel in scInterfaccia, made by FormCreate, and the
  // module check lists it shares with the configuration document.
  TAttributePanel* AttributePanel = nullptr;
  TModuleCheckLists ModuleLists;
  // The side panels on the hidden catalogue page; their counts decide the export commands.
  TSidePanels* SidePanels = nullptr;
  // The catalogue grid beside the hidden catalogue tree, and the variant tabs above them.
  TCatalogueGrid* ImTree = nullptr;
  QSplitter* Splitter6 = nullptr;
  QTabBar* tbMain = nullptr;

  // Menus and their items.
  QMenu* mainFile = nullptr;
  QMenu* mainDIALux = nullptr;
  QMenu* mainKalvo = nullptr;
  QMenu* mainDWFi = nullptr;
  QMenu* mainLingua = nullptr;
  QMenu* mainAiuto = nullptr;
  QAction* muOpen = nullptr;
  QAction* muSave = nullptr;
  QAction* muExport = nullptr;
  QAction* muExit = nullptr;
  QAction* muUsainDIALux = nullptr;
  QAction* muSalvafileDIALux = nullptr;
  QAction* muExportlistcodesforKalvocsv = nullptr;
  QAction* muDownLoadFI = nullptr;
  QAction* muIT = nullptr;
  QAction* muEN = nullptr;
  QAction* muDE = nullptr;
  QAction* muFR = nullptr;
  QAction* muES = nullptr;
  QAction* muHelp = nullptr;
  QAction* muFeedback = nullptr;
  QAction* muContatti = nullptr;
  QAction* muConfiguratoreZoWeb = nullptr;
  // The maker's logo in the corner of the menu bar: a click opens the maker's site.
  QToolButton* Image13 = nullptr;

  // The next placed element (then marker) of the global view selected, and the view redrawn.
  void sbPtInserClick();

  // TViewHost.
  bool IsActiveForm() const override;
  void SetStatusText(const std::string& text) override;
  void ShowStatusOrPrompt(const std::string& text) override;
  std::string TextById(std::int32_t id) const override;
  std::string DrawingHint(std::int32_t drawingKind, std::int32_t tag) const override;
  std::string SurfaceHint(std::int32_t index) const override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWidgets();
  void BuildViews();
  void ArrangeDrivePanels();
  void BuildMenus();
  // The code list, the instruction sheets and the help menu.
  void WireCodeListAndHelpCommands();
  // The code list of the configuration in the colour dialog (Kalvo menu, report tool bar).
  void ExportCodeList();
  void SetCaptions();
  void SetupView(TLvDrivePanel* drive, TLvDrawPanel* draw, bool global);
  bool StartEngine();
  void RunViewCommand(TViewCommand command);
  // The view commands posted so far run now, oldest first.
  void RunPendingViewCommands();
  // The one point where a value typed and not yet entered is settled, as
  // Return settles it, before a command acts on the configuration: the
  // change's rebuilds and the sheet shown follow it before the command runs.
  void SettleTypedValue();
  // The action runs as a command of the window: the typed value settled first.
  void ConnectCommand(QAction* action, std::function<void()> command);
  void RebuildGlobalScene();
  void RebuildSideScene();
  // The sheet of the report tab shown, prepared again.
  void PrepareVisibleSheet();
  void ReportRebuild(const TSceneRebuild& built, bool global);
  void TimerRedraw();
  void SetLanguage(std::int32_t index);
  void PageChanged(int index);
  void ViewMouse(bool global);
  void ChosenInView(bool global, std::int32_t number);
  void FormClose();
  // The layout, the language and the settings kept; the temporary files gone.
  void SaveRunAndEmptyTemporaryFolder();
  void RestorePanelLayout();
  void ActivationRequested();
  // The one gate of hand-offs: a document handed over opens only while the
  // window is idle, never inside a dialog, a menu, a document command or the
  // engine's work, where it would replace the configuration under them.
  bool HandOffMayOpen() const;
  // Opens the first document held once the window is idle; the next waits its turn.
  void OpenHandedOverDocument();
  // At the close: a box names the documents handed over and not opened.
  void TellHandOffsNotOpened();
  std::string LanguageText(std::int32_t id) const;
  // Opens a file or address with the desktop; one it cannot open is named in a box.
  void OpenOrTell(const std::string& target);

  TRun run_;
  std::unique_ptr<TConfRuleHooks> ownedHooks_;
  TConfigEngine engine_;
  TRunState runState_;
  std::unique_ptr<TCatalogueViews> catalogue_;
  std::unique_ptr<TCompositionViews> composition_;
  TViewCommandState commandState_;
  std::unique_ptr<TViewHandlers> globalHandlers_;
  std::unique_ptr<TViewHandlers> sideHandlers_;
  std::unique_ptr<TConfigDocumentCommands> documentCommands_;
  std::unique_ptr<TMainFormDialux> dialux_;
  TCataloguePage* cataloguePage_ = nullptr;
  TSearchState search_;
  TViewCommandQueue viewCommands_;
  std::size_t viewCommandsRun_ = 0;
  QActionGroup* languages_ = nullptr;
  std::int32_t languageColumn_ = 1;
  // The language chosen in the menu, for the next start: this window keeps
  // the one it was made in, so that its texts and questions never mix two.
  std::int32_t nextLanguage_ = 0;
  std::unique_ptr<TQtTranslations> qtTranslations_;
  bool created_ = false;
  bool closed_ = false;
  // Looks again for a hand-off held at the gate until the window is idle.
  QTimer* handOffRetry_ = nullptr;
  // The documents handed over, in the order they came, taken from the
  // hand-off file at once so that a later one cannot overwrite them.
  std::deque<std::filesystem::path> handedOver_;
  bool clearSearchOnShow_ = false;
  bool panelLayoutRestored_ = false;
  // The press of the last left click over a view, in raw pixels.
  std::int32_t pressX_ = 0, pressY_ = 0;
  // The product picture of the attribute panel, for the report sheets.
  std::string sheetPictureFile_;
  TInstanceLock* instanceLock_ = nullptr;
  QSocketNotifier* activationNotifier_ = nullptr;
};

}  // namespace zo
