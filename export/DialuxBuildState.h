#pragma once
// What the object tree of a DIALux export works on: the descriptor, the
// level table, the two object lists, the deepest level of the structure
// parts, the export's placement transform of an insert, the working instance
// with the store that holds its lamp data, the component and the luminaire,
// and what the export gathered of each exported light source. The export owns
// every part it refers to; the tree writes its findings back here.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "config/LdsTables.h"
#include "config/ProjectStore.h"
#include "export/DlxLevels.h"
#include "export/ExportObjectLists.h"
#include "export/UldComponent.h"
#include "photometry/data/LampRecord.h"

namespace zo {

// The placement of an insert in the composition, in millimetres: with or
// without its drawing extents, its own turns and its scale.
using TInsertPlacementFn =
    std::function<TMatrix4(int insert, bool withExtents, bool withRotations, bool withScale)>;

// One spectrum of a LED lamp: its share of the power and of the flux.
struct TDialuxSpectrum {
  std::string Name;
  double PowerShare = 0;
  double FluxShare = 0;
  std::int32_t ColourTemperature = 0;
  std::vector<double> Wavelengths;
  std::vector<double> Values;
};

// An exported light source as its light-emitting objects need it.
struct TDialuxExportSource {
  std::string FilePath;        // its EULUMDAT file
  std::string PhotometryName;  // the luminaire name of its product photometry
  TLampRecord Lamp;
  std::int32_t LampCount = 0;
  double Watts = 0;
  double Coefficient = 0;
  std::vector<TDialuxSpectrum> Spectra;
  // The emergency coefficient of its lamp in this article, when there is one.
  std::optional<double> EmergencyFactor;
};

struct TDialuxBuildState {
  const TLdsTables& Tables;
  TDlxLevels& Levels;
  TDataItemList& DataItems;
  TLeoList& Leos;
  TInsertPlacementFn PlacementTransform{};
  // The working instance -1000 and its store; without them no light counts
  // as aimed backwards.
  const TInstanceRecord* WorkInstance = nullptr;
  const TProjectStore* Store = nullptr;
  // 1 at the start; then the deepest level the structure parts used.
  int BaseLevel = 1;

  IUldCreator* Creator = nullptr;
  std::shared_ptr<IUldLuminaire> Luminaire{};
  // Entry k - 1 for the source exported as number k.
  std::vector<TDialuxExportSource> Sources{};
  std::string SymbolsFolder{};  // "Dir simboli DXF", ending in "/"
  std::string MainBodyCode{};
  // Text 70353 in the languages 1..5, for the captions of lit items.
  std::array<std::string, 5> SourceCaptions{};
  double BodyCoefficient = 1.0;

  bool ExportFailed = false;
  std::string ModelName{};
  std::shared_ptr<IUldDataItem> LastDataItem{};
  std::shared_ptr<IUldLightEmittingObject> LastLightObject{};
  std::shared_ptr<IUldLightEmittingObject> LastEmergencyObject{};
};

}  // namespace zo
