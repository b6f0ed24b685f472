/*
 * Fills the side panels from the engine's tables and turns the user's edits there into engine
 * changes and callbacks. FillSourcesCombo counts the active sources and tests their beams;
 * FillValuesList rebuilds the angle and photometry lists and ends in PaintPhotometry, which draws
 * the chosen curve. The three leave their counts, the painted code and the aim flag in members,
 * which ExportAllowed combines with the engine's error flag, so its answer is only as fresh as the
 * last filling. While filling_ is set, changes made by the code itself are not taken for the
 * user's.
 */
#include "ui/gui/SidePanels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/geometry/Point3D.h"
#include "config/ColorFromCode.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "export/FindObjectsCrossedBySegment.h"
#include "photometry/gui/ProductImages.h"
#include "platform/NumberParse.h"
#include "ui/model/SidePanelRules.h"

namespace zo {

namespace {

constexpr int kDiagramSize = 148;
constexpr int kPictureHeight = 100;
constexpr int kAngleRole = Qt::UserRole;
constexpr std::int32_t kTextSource = 12104;
constexpr std::int32_t kTextAngle = 2005;
constexpr std::int32_t kTextValue = 70204;
constexpr std::int32_t kTextConfError = 3821;

QString QPanelText(const std::string& text) { return QString::fromStdString(text); }

// A stretched picture with its switch above it, checked.
QLabel* SwitchedPicture(QWidget* parent, QGridLayout* grid, int column, const char* name, const char* switchName,
                        QCheckBox*& pictureSwitch) {
  pictureSwitch = new QCheckBox(parent);
  pictureSwitch->setObjectName(switchName);
  pictureSwitch->setChecked(true);
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  picture->setScaledContents(true);
  picture->setFixedSize(kDiagramSize, kPictureHeight);
  grid->addWidget(pictureSwitch, 0, column);
  grid->addWidget(picture, 1, column);
  return picture;
}

// "0.###": up to three decimals, no trailing zeros.
QString AngleText(double value) {
  QString text = QString::number(value, 'f', 3);
  while (text.endsWith('0')) text.chop(1);
  // The point ends the chopping of zeros, so whole tens survive: 30 goes "30.000", "30.", "30",
  // and 12.5 becomes "12.5". A tiny negative such as -0.0001 ends as "-0" and is shown as "0".
  if (text.endsWith('.')) text.chop(1);
  return text == "-0" ? QString("0") : text;
}

}  // namespace

TPhotometryBox::TPhotometryBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintFotometrica");
  setFixedSize(kDiagramSize, kDiagramSize);
  Picture = QImage(kDiagramSize, kDiagramSize, QImage::Format_RGB32);
  Picture.fill(Qt::black);
}

// Only copies the stored image; PaintPhotometry has drawn into it beforehand, so a repaint loads
// no curve.
void TPhotometryBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture);
}

TSidePanels::TSidePanels(TConfigEngine& engine, TCurveSource curves, QWidget* parent)
    : QWidget(parent), engine_(engine), curves_(std::move(curves)) {
  setObjectName("SidePanels");
  auto* column = new QVBoxLayout(this);
  sources_ = new QComboBox(this);
  sources_->setObjectName("cbSorgenti");
  sources_->hide();
  // activated comes only from a user's choice, so the clearing and selecting in FillSourcesCombo
  // toggle nothing.
  connect(sources_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && SourceToggled) SourceToggled(index + 1);
  });
  angles_ = new QTreeWidget(this);
  angles_->setObjectName("ltViewAngoli");
  angles_->setRootIsDecorated(false);
  angles_->setColumnCount(4);
  angles_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  connect(angles_, &QTreeWidget::itemChanged, this, &TSidePanels::AngleEdited);
  photometries_ = new QComboBox(this);
  photometries_->setObjectName("cbFotometriche");
  // This signal also comes when code refills the list; filling_ holds it back then, and
  // FillValuesList paints once at its end.
  connect(photometries_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) PaintPhotometry();
  });
  diagram_ = new TPhotometryBox(this);
  auto* pictures = new QGridLayout;
  drawing_ = SwitchedPicture(this, pictures, 0, "Immagine", "CheckDisegno", drawingSwitch_);
  photograph_ = SwitchedPicture(this, pictures, 1, "Fotografia", "CheckFotografia", photographSwitch_);
  column->addWidget(sources_);
  column->addWidget(angles_);
  column->addWidget(photometries_);
  column->addWidget(diagram_);
  column->addLayout(pictures);
}

void TSidePanels::FillSourcesCombo(const TOJO* globalScene) {
  const TLdsTables& tables = engine_.Tables();
  activeSources_ = 0;
  aimableSources_ = 0;
  sources_->clear();
  const std::string caption = engine_.TextById ? engine_.TextById(kTextSource) : std::string();
  const std::vector<int> active = ActiveSources(tables);
  for (int n : active) {
    sources_->addItem(QPanelText(caption + " " + std::to_string(n)));
    ++activeSources_;
    int azimuth = 0;
    int elevation = 0;
    // Only the success of the lookup is counted; the two angles are not used here.
    if (FindSourceTargets(tables, n, azimuth, elevation)) ++aimableSources_;
  }
  if (!active.empty()) sources_->setCurrentIndex(0);
  obstructions_.clear();
  for (int n : active) {
    // Each active source gets its line before any test, so obstructions_ keeps the order and
    // length of the combo. The line stays empty without a scene.
    std::string& line = obstructions_.emplace_back();
    if (!globalScene) continue;
    const TLdsSource& source = tables.Source(n);
    const TPoint3D& p1 = source.WorldPosition;
    const TPoint3D& p2 = source.WorldAimPoint;
    std::string numbers;
    const double length = Distance3D(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
    // The numbers are gathered in a local string because the line takes them only when the call
    // returns false and has written some; with a true result the line stays empty.
    if (!FindObjectsCrossedBySegment(*globalScene, 1, -1, -1, numbers, p1, p2, length) && !numbers.empty())
      line = numbers;
  }
}

void TSidePanels::FillValuesList(bool redrawRequested) {
  // Set until both lists are complete: creating items and setting their data would otherwise reach
  // AngleEdited, and each change of the current photometry would paint a diagram.
  filling_ = true;
  angles_->clear();
  const auto text = [this](std::int32_t n) { return QPanelText(engine_.TextById ? engine_.TextById(n) : std::string()); };
  angles_->setHeaderLabels({text(kTextAngle), text(kTextValue), "Min", "Max"});
  for (const TAngleRow& row : FillAngleRows(engine_, redrawRequested)) {
    auto* item = new QTreeWidgetItem(angles_, QStringList{QPanelText(row.Caption), AngleText(row.Value),
                                                           AngleText(row.Minimum), AngleText(row.Maximum)});
    // The row carries its angle number, so AngleEdited finds the angle without relying on the
    // row's position or caption.
    item->setData(0, kAngleRole, row.Angle);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  angles_->header()->resizeSections(QHeaderView::ResizeToContents);

  photometries_->clear();
  photometries_->setCurrentIndex(-1);
  // With an error already flagged, the photometry list stays empty and the previous count is kept;
  // the flag itself goes to ExportAllowed as well.
  if (!engine_.ConfErrorFlag) {
    listedPhotometries_ = 0;
    for (const TPhotometryItem& item : ListPhotometries(engine_)) {
      ++listedPhotometries_;
      photometries_->addItem(QPanelText(item.Text));
      if (photometries_->currentIndex() < 0) photometries_->setCurrentIndex(photometries_->count() - 1);
      // One photometry without a curve flags the whole configuration, but the loop goes on so that
      // the rest are still listed and counted.
      if (!ProbePhotometryCurve(item.Code)) engine_.ConfErrorFlag = true;
    }
  }
  // Every attribute keeps the colour of its current value.
  for (int a = 1; a < engine_.Tables().Counts.NextAttrib && a <= kLdsMaxAttribs; ++a)
    engine_.Tables().Attrib(a).ColorValue = ColorFromValueText(engine_.Tables().Attrib(a).CurrentValue);
  if (engine_.ConfErrorFlag) {
    engine_.LastCheckMessage = engine_.TextById ? engine_.TextById(kTextConfError) : std::string();
    if (ShowStatus) ShowStatus(engine_.LastCheckMessage);
  }
  filling_ = false;
  // Called directly, since the index changes above were ignored; it also resets the painted code
  // and aim flag when the list is empty.
  PaintPhotometry();
}

// For code "X1" and AggregateType 0 the order is X1 in the network, then X1, X1_I and X1_E in the
// user database; another type swaps the last two. The probe and the drawing share this list, so
// both look in the same places.
std::vector<TSidePanels::TCurvePlace> TSidePanels::CurvePlaces(const std::string& code) const {
  const bool interior = engine_.Tables().Header.AggregateType == 0;
  const std::string first = interior ? "_I" : "_E";
  const std::string second = interior ? "_E" : "_I";
  return {{code, true}, {code, false}, {code + first, false}, {code + second, false}};
}

// Without a Loads callback, a code outside the extension table counts as not found, which
// FillValuesList turns into a configuration error.
bool TSidePanels::ProbePhotometryCurve(const std::string& code) const {
  if (curves_.InExtensionTable && curves_.InExtensionTable(code)) return true;
  if (!curves_.Loads) return false;
  for (const TCurvePlace& place : CurvePlaces(code))
    if (curves_.Loads(place.Code, place.Network)) return true;
  return false;
}

// The results of the last painting are reset first, so the early return for an empty list leaves
// no old code, tooltip or curve behind.
void TSidePanels::PaintPhotometry() {
  aimOk_ = false;
  paintedCode_.clear();
  diagram_->setToolTip(QString());
  diagram_->Picture.fill(Qt::black);
  const int index = photometries_->currentIndex();
  if (index < 0 || photometries_->count() == 0) {
    photometries_->setCurrentText(QString());
    diagram_->update();
    return;
  }
  const QString itemText = photometries_->itemText(index);
  diagram_->setToolTip(itemText);
  paintedCode_ = PhotometryCodeOf(itemText.toStdString());
  const TPhotometryOrientation orientation =
      PhotometryOrientation(engine_, paintedCode_, CurrentRoomIndex ? CurrentRoomIndex() : -1);
  // A code in the extension table counts as found without being drawn: the diagram stays black and
  // the places below are not tried.
  aimOk_ = curves_.InExtensionTable && curves_.InExtensionTable(paintedCode_);
  if (!aimOk_ && curves_.Draw) {
    TCurveLoadOptions options;
    // A stored curve becomes a full table only through the loader's filters.
    options.ApplyFilters = true;
    options.Multiplier = orientation.Tilt;
    options.Azimuth = orientation.Rotation;
    options.Inclination = orientation.Elevation;
    for (const TCurvePlace& place : CurvePlaces(paintedCode_)) {
      // A painter lives for one attempt only, so none is still active on the image when the box is
      // asked to show it.
      QPainter painter(&diagram_->Picture);
      if (curves_.Draw(place.Code, place.Network, painter, *diagram_, options)) {
        aimOk_ = true;
        break;
      }
    }
  }
  diagram_->update();
}

void TSidePanels::UpdateProductPictures(const std::string& mainBodyCode) {
  // Without a code the loader leaves the labels alone: no picture of the previous product stays.
  drawing_->clear();
  photograph_->clear();
  std::string photographName, drawingName;
  LoadProductImages(mainBodyCode, photographSwitch_->isChecked(), drawingSwitch_->isChecked(), photograph_, drawing_,
                    photographName, drawingName);
}

bool TSidePanels::ExportAllowed(bool redrawPending) const {
  TExportState state;
  state.RedrawPending = redrawPending;
  state.ConfError = engine_.ConfErrorFlag;
  // NextSource is one past the last source: 4 means three sources, and 0 gives 0 instead of -1.
  state.SourceCount = std::max(engine_.Tables().Counts.NextSource - 1, 0);
  state.ActiveSourceCount = activeSources_;
  state.ListedPhotometryCount = listedPhotometries_;
  state.PaintedPhotometryCode = paintedCode_;
  state.PhotometryAimOk = aimOk_;
  return ExportCommandsEnabled(state);
}

void TSidePanels::AngleEdited(QTreeWidgetItem* item, int column) {
  // itemChanged also reports the code's own writes and edits in other columns; only a typed value
  // goes further.
  if (filling_ || column != 1) return;
  const int a = item->data(0, kAngleRole).toInt();
  // The limits are read back from the row's text, so they carry the three decimals shown there.
  const double minimum = item->text(2).toDouble();
  const double maximum = item->text(3).toDouble();
  std::optional<double> value;
  try {
    // An overflow leaves value empty and is then handled like text that is no number.
    value = ParseRealText(item->text(1).trimmed().toStdString());
  } catch (const ENumberOverflow&) {
  }
  // setText fires itemChanged again; without the flag this method would call itself.
  filling_ = true;
  if (!value) {
    // Not a number: the angle keeps its value.
    item->setText(1, AngleText(AngleValue(engine_.Tables(), a)));
    filling_ = false;
    return;
  }
  // A value beyond the range becomes its limit, as the program's number fields do.
  const double clamped = std::clamp(*value, minimum, maximum);
  item->setText(1, AngleText(clamped));
  filling_ = false;
  // With a range of 0 to 90, a typed 120 is shown and stored as 90. The stored value is not
  // rounded: 12.34567 shows as 12.346. It must be stored before AnglesChanged, because the form
  // rebuilds from the engine's tables.
  SetAngleValue(engine_.Tables(), a, clamped);
  if (AnglesChanged) AnglesChanged();
}

}  // namespace zo
