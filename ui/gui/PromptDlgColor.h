#pragma once
// The colour dialog of the code-list export: the article codes of the part
// list with colour, description and quantity, and beside them the colours
// offered for the selected code. A click on a colour sets it for that code;
// OK saves the list as a CSV file for the quotation tool.

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "config/CatalogueTables.h"
#include "config/PartList.h"
#include "ui/model/CodeListCsv.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace zo {

class TConfigEngine;
class TDataLayer;

class TPromptDlgColor : public QDialog {
  Q_OBJECT

 public:
  // `colours` lists the colours offered for a code (withdrawn ones left
  // out); captions and descriptions are in language 1..5.
  TPromptDlgColor(TArticleColourLookup colours, std::int32_t language, QWidget* parent = nullptr);

  QGroupBox* gbSelectColor = nullptr;
  QListWidget* lbColori = nullptr;
  QTableWidget* sgCodiciColore = nullptr;
  QWidget* paBottom = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

  // Asks where to save the list; nothing when the user cancels. The save
  // dialog of the platform unless replaced.
  std::function<std::optional<std::filesystem::path>()> ChooseSaveFile;

  // One grid row per part-list item with a code (FillCodeListRows); the
  // catalogue names the colours chosen later, so it must outlive the dialog.
  void FillCodeGrid(const TPartList& parts, const TCatalogueTables& catalogue);
  const std::vector<TCodeListRow>& Rows() const { return rows_; }
  [[nodiscard]] std::error_code WriteCodeListCsv(const std::filesystem::path& file) const;

 private:
  void FormCreate();
  void sgCodiciColoreSelectCell(int row);
  void lbColoriClick();
  // Column 1 of a grid row: the name of the row's colour in the dialog's language.
  void ShowColour(int row);
  void btOkClick();
  std::optional<std::filesystem::path> AskSaveFile();

  TArticleColourLookup colours_;
  std::int32_t language_;
  const TCatalogueTables* catalogue_ = nullptr;  // the one of the last fill
  std::vector<TCodeListRow> rows_;
  int SelectedCodeRow = -1;  // index into rows_; none until a row is chosen
};

// Creates the dialog over the part list, fills it and shows it modally. When
// the fill fails nothing is shown (the reason goes to the engine log).
void ShowCodeListColourDialog(const TPartList& parts, TDataLayer& layer, const TCatalogueTables& catalogue,
                              std::int32_t language, QWidget* parent);

// The code-list command: the part list of the current configuration, merged
// over the whole composition, in the colour dialog. Run it after a view
// rebuild of the configuration, whose insert activity the part list reads.
void RunCodeListExport(TConfigEngine& engine, TDataLayer& layer, std::int32_t language, QWidget* parent);

}  // namespace zo
