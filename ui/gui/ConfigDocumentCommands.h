#pragma once
// The File menu's commands on the configuration document (.qxc): Open and
// Save with their file dialogs, the opening of the document named on the
// command line when the main form is first shown or handed over by a later
// start, and the question before a changed configuration is replaced or
// dropped. The main form owns one and hands it the engine and what to do
// around an opening.

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "ui/gui/AttributePanel.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"

class QWidget;

namespace zo {

struct TFileDialogRequest {
  bool Save = false;
  QString Folder;         // where the dialog opens; empty for the current folder
  QString Filter;         // "Configurator ZO (*.qxc)"
  QString DefaultSuffix;  // added to a name typed without one
};

// The file the user chose, empty when the dialog was cancelled.
using TFileChooser = std::function<QString(QWidget* parent, const TFileDialogRequest& request)>;

// The file dialogs of the window system; saving over a file asks first.
QString ChooseFileWithDialog(QWidget* parent, const TFileDialogRequest& request);

// The user's answer when a changed configuration would be replaced or dropped.
enum class TUnsavedAnswer { Save, Discard, Cancel };
// `document` is the one that would replace the configuration, empty when none is known yet.
using TUnsavedQuestion = std::function<TUnsavedAnswer(QWidget* parent, const std::string& document)>;

// Asks in a message box (text 205662; Save, Don't save, Cancel) over
// `parent`, naming the document that would replace the configuration.
TUnsavedAnswer AskAboutUnsavedChanges(QWidget* parent, const std::string& document);

// The check boxes of the module lists MODINI and MODINT (the first record
// whose check list is named so, when there is one) show the modules and
// checks of the lists, as an opened document left them.
void FillModuleCheckBoxes(const std::vector<TAttribControlRec>& records, const TModuleCheckLists& lists);

class TConfigDocumentCommands {
 public:
  struct TCallbacks {
    // Before the document of the command line is opened: the attribute panel
    // is built first, as it is not yet.
    std::function<void()> BuildAttributePanel;
    // After a document was applied: side 1 becomes the current side and the
    // global view, then the side view, are rebuilt before the opening's
    // boxes show.
    std::function<void()> Opened;
    // After a document opened by the menu: side 1 and its element 1 shown.
    std::function<void()> ShowFirstSideAndElement;
    // The product as freshly loaded, where every opening starts.
    TProductReload ReloadProduct;
  };

  TConfigDocumentCommands(QWidget* parent, TConfigEngine& engine, TModuleCheckLists& modules, TCallbacks callbacks,
                          TFileChooser chooser = ChooseFileWithDialog,
                          TUnsavedQuestion question = AskAboutUnsavedChanges);

  // File > Open: once a changed configuration may go, the chosen document is opened.
  void Open();
  // File > Save: the configuration is written to the chosen file; false when
  // the dialog was cancelled or the file could not be written.
  bool Save();

  // Opens the document: its configuration applied and the views rebuilt, or,
  // for a document that cannot be read or applied, the reason shown and the
  // configuration left as it was (false).
  bool Load(const std::filesystem::path& file);

  // A document another start handed over: opened as Load opens it, once a
  // changed configuration may go (the question names the document); false
  // when nothing was opened.
  bool OpenHandedOver(const std::filesystem::path& file);

  // True while a command runs (its dialogs, its load and the load's
  // messages): a hand-off must wait, or it would be loaded inside the load.
  bool Busy() const { return busy_ > 0; }

  // Whether the configuration differs from the one last opened or saved, or
  // from the product as it was loaded: a save would keep something new.
  bool HasUnsavedChanges() const;
  // The live configuration is the one to compare with, when it is of another
  // product than the last one taken (a product was loaded).
  void ProductLoaded();
  // Before a changed configuration is replaced or dropped, the user is asked:
  // Save (through File > Save's dialog), Don't save or Cancel. True when it
  // may go: nothing changed, saved, or not wanted.
  bool MayDropChanges(const std::string& document = {});

  // Opens the document the arguments name, if they name one (see
  // CommandLineDocument); a named document that does not exist is named in
  // the opening's box. False when nothing was opened.
  bool OpenFromCommandLine(const std::vector<std::string>& arguments);

  // True while the document of the command line is being opened.
  bool OpeningFromCommandLine() const { return openingFromCommandLine_; }

 private:
  // Counts the commands running while it lives.
  class TBusy {
   public:
    explicit TBusy(TConfigDocumentCommands& commands) : commands_(commands) { ++commands_.busy_; }
    ~TBusy() { --commands_.busy_; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TConfigDocumentCommands& commands_;
  };

  QString Choose(bool save);
  // The live configuration as a save would keep it, but for its product line.
  std::string SavedForm() const;
  void TakeSaved();

  QWidget* parent_;
  TConfigEngine& engine_;
  TModuleCheckLists& modules_;
  TCallbacks callbacks_;
  TFileChooser chooser_;
  TUnsavedQuestion question_;
  QString lastFolder_;
  bool openingFromCommandLine_ = false;
  int busy_ = 0;
  // The configuration last opened, saved or loaded, and its product.
  std::optional<std::string> saved_;
  std::string savedProduct_;
};

}  // namespace zo
