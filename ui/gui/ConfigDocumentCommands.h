#pragma once
// The File menu's commands on the configuration document (.qxc): Open and
// Save with their file dialogs, and the opening of the document named on the
// command line when the main form is first shown. The main form owns one and
// hands it the engine and what to do around an opening.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "ui/gui/AttributePanel.h"
#include "ui/model/ConfSaveString.h"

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
    // global view, then the side view, are rebuilt.
    std::function<void()> Opened;
    // After a document opened by the menu: side 1 and its element 1 shown.
    std::function<void()> ShowFirstSideAndElement;
  };

  TConfigDocumentCommands(QWidget* parent, TConfigEngine& engine, TModuleCheckLists& modules, TCallbacks callbacks,
                          TFileChooser chooser = ChooseFileWithDialog);

  // File > Open: the chosen document is opened.
  void Open();
  // File > Save: the configuration is written to the chosen file.
  void Save();

  // Opens the document: its configuration applied and the views rebuilt, or,
  // for a document that cannot be read or applied, the reason shown and the
  // configuration left as it was (false).
  bool Load(const std::filesystem::path& file);

  // Opens the document the arguments name, if they name one (see
  // CommandLineDocument); false when nothing was opened.
  bool OpenFromCommandLine(const std::vector<std::string>& arguments);

  // True while the document of the command line is being opened.
  bool OpeningFromCommandLine() const { return openingFromCommandLine_; }

 private:
  QString Choose(bool save);

  QWidget* parent_;
  TConfigEngine& engine_;
  TModuleCheckLists& modules_;
  TCallbacks callbacks_;
  TFileChooser chooser_;
  QString lastFolder_;
  bool openingFromCommandLine_ = false;
};

}  // namespace zo
