/*
 * Supplies the DIALux commands with the steps that need the main form. TDialuxCommands::Ok runs
 * Commit first, which writes the composition on screen through CommitComposition and notes its
 * bodies, active angle and extents in record_; Export then installs that record and runs the
 * export with the form's databases and the workstation's folders. The reason a file could not be
 * written passes through fileError_, which the commands ask for after a failed export.
 */
#include "ui/gui/MainFormDialux.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppSettings.h"
#include "app/modules/Texts.h"
#include "config/InstancePhotometry.h"
#include "config/PhotometricLayerRecords.h"
#include "export/ExportLuminaireToDialux.h"
#include "export/ExportPhotometry.h"
#include "export/RunState.h"
#include "export/UldRecorder.h"
#include "photometry/data/DMFoto.h"
#include "platform/FilePath.h"
#include "scene/gui/LvDrivePanel.h"
#include "ui/gui/CommitComposition.h"
#include "ui/gui/SchedaCatalogo.h"
#include "ui/model/CatalogueCategories.h"

namespace zo {

namespace {

// The answer of a send that added the luminaire to the project; it logs nothing.
constexpr std::int32_t kLuminaireAdded = 1;

}  // namespace

// The members are built in the order of their declaration: log_ has to exist before installed_
// takes it. The steps capture this, so the object must stay at its address as long as the commands
// are used.
TMainFormDialux::TMainFormDialux(TSchedaCatalogo& form, TR8Table* localIdentities)
    : form_(form),
      localIdentities_(localIdentities),
      log_(form.paLog, form.LogLst),
      installed_(log_),
      commands_(&form, {.Commit = [this] { Commit(); },
                        .Export = [this](const std::string& path, std::string& name) { return Export(path, name); },
                        .PostResult =
                            [](const std::string& name) {
                              // The settings are read when a result is posted, not when the form
                              // is built, so a folder changed in between is respected.
                              const TWorkstationFolders& folders = AppSettings().Workstation;
                              PostResultToHost(name, WithTrailingSlash(folders.DirStampa), folders.DirArredi);
                            },
                        .HideEmptyLog = [this] { log_.HideWhenEmpty(); },
                        .UserText = [](int id) { return UserTextById(id); },
                        .Text = [](int id) { return TextById(id); },
                        .FileError = [this] { return fileError_; }}) {}

void TMainFormDialux::Commit() {
  // A view command in progress ends with the commit.
  form_.CommandState().SetCommandMode(0);
  TCompositionViews& composition = form_.Composition();
  TSceneExtents extents;
  // Without a catalogue there is no tree to ask, and the composition counts as not marked.
  const bool marked = form_.Catalogue() != nullptr &&
                      IsMarkedCategorySelected(form_.Catalogue()->Tree, form_.Engine(), composition.MainBodyCode);
  // Each placed source gets its photometry; its curve's figures come from the
  // curve cache file in the workstation's temporary folder.
  TSourcePhotometry photometry;
  // Both stand outside the block below because the photometry callback refers to the context, and
  // the context to the records, until CommitComposition has returned.
  std::unique_ptr<TPhotometricLayerRecords> records;
  std::optional<TInstancePhotometry> context;
  // Without the photometric module or the data layer the callback stays empty, and the composition
  // is committed without one.
  if (form_.Photometric() && form_.Layer()) {
    records = std::make_unique<TPhotometricLayerRecords>(*form_.Layer(), *form_.Photometric());
    context.emplace(TInstancePhotometry{form_.Engine(), form_.ProjectStore(), fotomActive_, *form_.Layer(),
                                        *form_.Photometric(), *records});
    photometry = [&context](TInstanceRecord& instance, int k) {
      return InstCalcoloFotometricaIST(*context, -1, instance, k);
    };
  }
  CommitComposition(form_.Engine(), form_.ProjectStore(), *form_.GlTjSimb->Scene(), marked, composition.AngleActive,
                    photometry, extents);
  // Copied after the commit, since the extents are only then filled in; the next Export reads
  // these figures from record_.
  record_.MainBodyCode = composition.MainBodyCode;
  record_.SecondBodyCode = composition.SecondBodyCode;
  record_.AngleActive = composition.AngleActive;
  record_.CompositionMin = extents.Min;
  record_.CompositionMax = extents.Max;
}

bool TMainFormDialux::Export(const std::string& uldFilePath, std::string& luminaireName) {
  TDMFoto* foto = form_.Photometric();
  TDataLayer* layer = form_.Layer();
  std::unique_ptr<TDatabaseExportPhotometry> photometry;
  // Created only when both databases are there; otherwise the export gets a null photometry
  // pointer. The object is owned here and outlives the export.
  if (foto && layer) photometry = std::make_unique<TDatabaseExportPhotometry>(*layer, *foto);
  const TWorkstationFolders& folders = AppSettings().Workstation;
  TDialuxExportSetup setup;
  setup.Env.Engine = &form_.Engine();
  setup.Env.Layer = layer;
  setup.Env.Foto = foto;
  setup.Env.Catalogue = &form_.Engine().Catalogue;
  setup.Env.Photometry = photometry.get();
  setup.Env.Folders.Temp = WithTrailingSlash(folders.DirTmp);
  setup.Env.Folders.Print = WithTrailingSlash(folders.DirStampa);
  setup.Env.Folders.Symbols = WithTrailingSlash(folders.DirSimboliDxf);
  setup.Env.Folders.Plans = WithTrailingSlash(folders.DirPiantineDxf);
  setup.Env.Folders.Furniture = WithTrailingSlash(folders.DirArredi);
  setup.Env.Folders.Descriptors = WithTrailingSlash(AppSettings().DefaultComposizioni);
  setup.Env.Folders.SystemTemp = WithTrailingSlash(std::filesystem::temp_directory_path().string());
  // An empty path means that the luminaire is sent instead of saved.
  setup.Env.UldFilePath = uldFilePath;
  setup.ConfigurationCode = AppSettings().ConfCode;
  setup.LocalIdentities = localIdentities_;
  // The network identity table belongs to the photometric module, so without that module there is
  // none.
  setup.NetworkIdentities = foto ? foto->A2Hafe.get() : nullptr;
  setup.LanguageColumn = form_.LanguageColumn();
  setup.Store = &form_.ProjectStore();
  // Shared with the setup, so that the save error can still be read from it once the export is
  // over.
  auto recorder = std::make_shared<TUldRecorder>();
  // This system's stand-in, registered as DIALux, takes the luminaire as
  // DIALux adds a new one to its project; any other program cannot be
  // reached from here, and the send says so in the export log.
  if (RegisteredDialuxProgram() == kDialuxStandIn) recorder->SetSendStatus(kLuminaireAdded);
  setup.Creator = recorder;
  // Bound to a name so that it lasts until the function returns; an unnamed object would be gone
  // before the export began.
  const TScopedExportMainForm installed(record_);
  const bool exported = ExportLuminaireToDialux(setup, luminaireName);
  // Stored after a success too, so the reason for an earlier failure does not linger into the next
  // export.
  fileError_ = recorder->SaveError();
  return exported;
}

}  // namespace zo
