#pragma once
// The side panels of the views: the active light sources, the global angles
// with their values (a value typed into the list turns the angle), the
// photometries the configuration uses with the polar diagram of the chosen
// one, the product's drawing and photograph, and the rule that decides
// whether the configuration may be exported.
// The form keeps them on a page it does not show; their filling after every
// global rebuild still decides the export commands.

#include <QComboBox>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "photometry/ReadCurveRecords.h"

class QCheckBox;
class QLabel;
class QPainter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zo {

class TConfigEngine;
class TOJO;

// Where the curves of the photometries come from.
struct TCurveSource {
  // The code is in the curve-extension table (a curve that is not stored as
  // an intensity table but counts as found).
  std::function<bool(const std::string& code)> InExtensionTable;
  // The curve can be loaded from the network database (else the user's).
  std::function<bool(const std::string& code, bool network)> Loads;
  // Draws its diagram through the painter onto the control; true when drawn.
  std::function<bool(const std::string& code, bool network, QPainter& painter, QWidget& control,
                     const TCurveLoadOptions& options)>
      Draw;
};

// The polar diagram box: shows the picture the side panels painted.
class TPhotometryBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPhotometryBox(QWidget* parent);
  QImage Picture;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TSidePanels : public QWidget {
  Q_OBJECT

 public:
  // The engine (not owned) outlives the panels.
  TSidePanels(TConfigEngine& engine, TCurveSource curves, QWidget* parent = nullptr);

  // The sources that are on after a global rebuild, counted, with the beam
  // of each tested against the global scene (null: not tested).
  void FillSourcesCombo(const TOJO* globalScene);
  // The angle list (defaults while a redraw is pending, stored into the
  // angles) and the photometry list with its diagram.
  void FillValuesList(bool redrawRequested);
  void PaintPhotometry();
  // The drawing and the photograph of the product with the main code, each
  // while its check box is checked; an unchecked one is emptied.
  void UpdateProductPictures(const std::string& mainBodyCode);
  // Whether the export commands may be offered now.
  bool ExportAllowed(bool redrawPending) const;

  // An angle value typed into the list was stored: the form rebuilds.
  std::function<void()> AnglesChanged;
  // A text for the status bar (the configuration-error text).
  std::function<void(const std::string&)> ShowStatus;
  // A click on a source toggles its node in the global view.
  std::function<void(int node)> SourceToggled;
  // The project's current room, whose view angles the diagram may follow; -1 while unset.
  std::function<std::int32_t()> CurrentRoomIndex;

  QComboBox* Sources() const { return sources_; }
  QTreeWidget* Angles() const { return angles_; }
  QComboBox* Photometries() const { return photometries_; }
  TPhotometryBox* Diagram() const { return diagram_; }
  QLabel* Drawing() const { return drawing_; }
  QLabel* Photograph() const { return photograph_; }
  QCheckBox* DrawingSwitch() const { return drawingSwitch_; }
  QCheckBox* PhotographSwitch() const { return photographSwitch_; }
  int ActiveSourceCount() const { return activeSources_; }
  int AimableSourceCount() const { return aimableSources_; }
  int ListedPhotometryCount() const { return listedPhotometries_; }
  const std::string& PaintedPhotometryCode() const { return paintedCode_; }
  bool PhotometryAimOk() const { return aimOk_; }
  const std::vector<std::string>& SourceObstructionLines() const { return obstructions_; }

 private:
  void AngleEdited(QTreeWidgetItem* item, int column);
  struct TCurvePlace {
    std::string Code;
    bool Network = false;
  };
  // Where a curve is looked for, in order: the code in the network and in
  // the user database, then the code with each suffix in the user database
  // ("_I" first for an interior luminaire, "_E" first otherwise).
  std::vector<TCurvePlace> CurvePlaces(const std::string& code) const;
  bool ProbePhotometryCurve(const std::string& code) const;

  TConfigEngine& engine_;
  TCurveSource curves_;
  QComboBox* sources_ = nullptr;
  QTreeWidget* angles_ = nullptr;
  QComboBox* photometries_ = nullptr;
  TPhotometryBox* diagram_ = nullptr;
  QLabel* drawing_ = nullptr;
  QLabel* photograph_ = nullptr;
  QCheckBox* drawingSwitch_ = nullptr;
  QCheckBox* photographSwitch_ = nullptr;
  int activeSources_ = 0;
  int aimableSources_ = 0;
  int listedPhotometries_ = 0;
  std::string paintedCode_;
  bool aimOk_ = false;
  bool filling_ = false;
  std::vector<std::string> obstructions_;
};

}  // namespace zo
