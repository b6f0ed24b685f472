/*
 * Shows the part list as a grid of codes, lets the user pick a colour for each, and writes the
 * result to a CSV file. RunCodeListExport builds the parts, and ShowCodeListColourDialog fills the
 * dialog before showing it. rows_ is the data and the grid only its picture: grid row n stands for
 * rows_[n]. Selecting a cell sets SelectedCodeRow and lists that code's colours, a click on a
 * colour changes the row, and Ok writes rows_.
 */
#include "ui/gui/PromptDlgColor.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/EngineLog.h"
#include "app/UserInterface.h"
#include "app/modules/FileErrorReason.h"
#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/ConfigEngine.h"
#include "ui/model/ArticleColours.h"
#include "ui/model/ProgramText.h"

namespace zo {
namespace {

constexpr int kGroupCaptionText = 12194;
constexpr int kCodeText = 2593;
constexpr int kColourText = 2001;
constexpr int kDescriptionText = 2005;
constexpr int kQuantityText = 204012;
constexpr int kCaptionText = 204500;
constexpr int kFileKindText = 204501;
constexpr int kSavedText = 204502;
constexpr int kNotSavedText = 205806;
// These two are looked up as user texts, through UserTextOr, unlike the numbers above.
constexpr int kDialogOkText = 5;
constexpr int kDialogCancelText = 2;

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A user text of the language, or its English where the tables are not open.
QString UserTextOr(std::int32_t language, int id, const char* english) {
  const std::string text = UserTextByIdInLanguage(language, id);
  return text.empty() ? QString(english) : FromUtf8(text);
}

}  // namespace

// Builds the widgets and connects them, then lets FormCreate set the captions, which needs the
// buttons, the group and the grid to exist. The grid stays empty until FillCodeGrid is called.
TPromptDlgColor::TPromptDlgColor(TArticleColourLookup colours, std::int32_t language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      colours_(std::move(colours)),
      language_(language) {
  setObjectName("PromptDlgColor");
  resize(769, 351);

  gbSelectColor = new QGroupBox(this);
  gbSelectColor->setObjectName("gbSelectColor");
  lbColori = new QListWidget(gbSelectColor);
  lbColori->setObjectName("lbColori");
  lbColori->setFixedWidth(191);
  sgCodiciColore = new QTableWidget(0, 4, gbSelectColor);
  sgCodiciColore->setObjectName("sgCodiciColore");
  sgCodiciColore->verticalHeader()->hide();
  sgCodiciColore->verticalHeader()->setDefaultSectionSize(25);
  sgCodiciColore->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgCodiciColore->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgCodiciColore->setSelectionMode(QAbstractItemView::ContiguousSelection);
  sgCodiciColore->setShowGrid(true);
  int column = 0;
  // The widths go to the columns from left to right: code 89, colour 67, description 317, quantity
  // 64. The order must match the header labels and the cells of FillCodeGrid.
  for (const int width : {89, 67, 317, 64}) sgCodiciColore->setColumnWidth(column++, width);
  auto* group = new QHBoxLayout(gbSelectColor);
  group->addWidget(lbColori);
  group->addWidget(sgCodiciColore, 1);

  paBottom = new QWidget(this);
  paBottom->setObjectName("paBottom");
  paBottom->setFixedHeight(68);
  btOk = new QPushButton(paBottom);
  btOk->setObjectName("btOk");
  btCancel = new QPushButton(paBottom);
  btCancel->setObjectName("btCancel");
  auto* buttons = new QHBoxLayout(paBottom);
  buttons->addStretch(1);
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gbSelectColor, 1);
  layout->addWidget(paBottom);

  // Follows the current cell, so moving with the keyboard refreshes the colours as a mouse click
  // does.
  connect(sgCodiciColore, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { sgCodiciColoreSelectCell(row); });
  // Reacts to a click alone: filling the list for a new row must not choose a colour by itself.
  connect(lbColori, &QListWidget::itemClicked, this, [this] { lbColoriClick(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Ok asks for its file through this member, so a caller can put another chooser in place of the
  // file dialog.
  ChooseSaveFile = [this] { return AskSaveFile(); };
  FormCreate();
}

void TPromptDlgColor::FormCreate() {
  setWindowTitle(FromUtf8(ProgramTextInLanguage(language_, kCaptionText, "Color")));
  btOk->setText(UserTextOr(language_, kDialogOkText, "Ok"));
  btCancel->setText(UserTextOr(language_, kDialogCancelText, "Cancel"));
  gbSelectColor->setTitle(FromUtf8(TextByIdInLanguage(language_, kGroupCaptionText)));
  sgCodiciColore->setHorizontalHeaderLabels({FromUtf8(TextByIdInLanguage(language_, kCodeText)),
                                             FromUtf8(TextByIdInLanguage(language_, kColourText)),
                                             FromUtf8(TextByIdInLanguage(language_, kDescriptionText)),
                                             FromUtf8(TextByIdInLanguage(language_, kQuantityText))});
}

void TPromptDlgColor::FillCodeGrid(const TPartList& parts, const TCatalogueTables& catalogue) {
  // Only the address is kept, for the colour names looked up later; the catalogue has to outlive
  // the dialog.
  catalogue_ = &catalogue;
  // The rows are replaced before the grid is resized, so a cell change set off by the resize is
  // checked against the new rows.
  rows_ = FillCodeListRows(parts, colours_, catalogue, language_);
  sgCodiciColore->setRowCount(static_cast<int>(rows_.size()));
  int row = 0;
  for (const TCodeListRow& item : rows_) {
    int column = 0;
    // The colour cell is created blank and filled by ShowColour, which writes to an existing item
    // and would find a null pointer without it.
    for (const std::string& text : {item.Code, std::string(), item.Description, CodeListQuantity(item.Qty)})
      sgCodiciColore->setItem(row, column++, new QTableWidgetItem(FromUtf8(text)));
    ShowColour(row);
    ++row;
  }
}

void TPromptDlgColor::ShowColour(int row) {
  // The user reads the colour's name; the file takes its code, kept in the row.
  const std::string& code = rows_[static_cast<std::size_t>(row)].Colour;
  // A row without a colour, or a colour without a description, leaves the name empty; the cell
  // then shows the code itself, blank in the first case.
  const std::string name = catalogue_ && !code.empty() ? GetColourDescription(*catalogue_, code, language_) : "";
  QTableWidgetItem* cell = sgCodiciColore->item(row, 1);
  cell->setText(FromUtf8(name.empty() ? code : name));
  cell->setToolTip(FromUtf8(code));
  // Names are longer than codes: the column grows to show them whole.
  const int least = sgCodiciColore->columnWidth(1);
  // Fitting to the contents may also narrow the column, so the old width is kept as the least.
  // From 67, contents needing 50 leave it at 67, and contents needing 120 widen it to 120.
  sgCodiciColore->resizeColumnToContents(1);
  sgCodiciColore->setColumnWidth(1, std::max(least, sgCodiciColore->columnWidth(1)));
}

void TPromptDlgColor::sgCodiciColoreSelectCell(int row) {
  // Qt reports row -1 when no cell is current; that, or a row past the data, becomes -1, which
  // empties the colour list and makes lbColoriClick do nothing.
  SelectedCodeRow = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
  lbColori->clear();
  if (SelectedCodeRow < 0) return;
  // The lookup runs again at each selection, by the code of the row; its entries are shown as they
  // come.
  for (const std::string& entry : colours_(rows_[static_cast<std::size_t>(SelectedCodeRow)].Code))
    lbColori->addItem(FromUtf8(entry));
}

void TPromptDlgColor::lbColoriClick() {
  const QListWidgetItem* entry = lbColori->currentItem();
  if (!entry || SelectedCodeRow < 0) return;
  // The list shows whole entries, but the row, and so the file, takes only the colour that
  // ColourOfEntry draws from the entry.
  const std::string colour = ColourOfEntry(entry->text().toStdString());
  rows_[static_cast<std::size_t>(SelectedCodeRow)].Colour = colour;
  ShowColour(SelectedCodeRow);
}

std::error_code TPromptDlgColor::WriteCodeListCsv(const std::filesystem::path& file) const {
  // The qualifier is needed: inside the class the plain name finds this one-argument method and
  // hides the function of the namespace.
  return zo::WriteCodeListCsv(file, rows_);
}

std::optional<std::filesystem::path> TPromptDlgColor::AskSaveFile() {
  QFileDialog dialog(this);
  dialog.setObjectName("SaveDialogConf");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(FromUtf8(ProgramTextInLanguage(language_, kFileKindText, "Quenlux code list for Kalvo")) +
                       "(*.csv)");
  dialog.setDefaultSuffix("csv");
  // An existing list is replaced without asking.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Cancelling, or accepting without a file, gives no path, and btOkClick then leaves the dialog
  // open.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void TPromptDlgColor::btOkClick() {
  // Without a file written the dialog stays, with the colours chosen, for
  // another try: the file dialog cancelled or the file not written.
  const std::optional<std::filesystem::path> file = ChooseSaveFile();
  if (!file) return;
  // An error code counts as true when it holds an error, so this branch is the failed write; its
  // box names the file and the reason.
  if (const std::error_code error = WriteCodeListCsv(*file)) {
    UserInterface().ShowMessage(ProgramTextInLanguage(language_, kNotSavedText, "File not saved") + " \"" +
                                    file->string() + "\": " + FileErrorReason(error),
                                TMessageKind::Error);
    return;
  }
  UserInterface().ShowMessage(
      ProgramTextInLanguage(language_, kSavedText, "Save file %1 complete", {file->string()}), TMessageKind::Plain);
  // Reached only after a successful write; it closes the dialog and ends the exec of
  // ShowCodeListColourDialog.
  accept();
}

void ShowCodeListColourDialog(const TPartList& parts, TDataLayer& layer, const TCatalogueTables& catalogue,
                              std::int32_t language, QWidget* parent) {
  // The lookup holds the layer and the catalogue by reference, which is enough because exec
  // returns only after the dialog is closed. The language is copied.
  TPromptDlgColor dialog(
      [&layer, &catalogue, language](std::string_view code) {
        return ReadArticleColours(layer, catalogue, code, true, language);
      },
      language, parent);
  try {
    // Filling reads the colours of the parts; if that throws, the reason goes to the log and the
    // dialog is not shown at all.
    dialog.FillCodeGrid(parts, catalogue);
  } catch (const std::exception& error) {
    LogProc("ShowCodeListColourDialog - " + std::string(error.what()));
    return;
  }
  dialog.exec();
}

void RunCodeListExport(TConfigEngine& engine, TDataLayer& layer, std::int32_t language, QWidget* parent) {
  // Filled anew for each export, so colours chosen in an earlier dialog are not carried over.
  TPartList parts;
  BuildPartList(engine, parts, false);
  ShowCodeListColourDialog(parts, layer, engine.Catalogue, language, parent);
}

}  // namespace zo
