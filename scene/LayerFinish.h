#pragma once
// The finish of a drawing layer, found by the layer's name in two data sets a
// host attaches to a scene: the layer-finish set (PIA_Nome, PIA_IdFinCol)
// ties layer names to finishes, the finish-colour set (COL_Id, COL_Finitura,
// COL_Colore, COL_ColR .. COL_ColA, COL_TextureFile, COL_NomeAcad, COL_DimX,
// COL_DimY) describes each finish.

#include <optional>
#include <string>
#include <string_view>

#include "drawing/DxfColourToRgb.h"
#include "platform/MemTable.h"

namespace zo {

struct TLayerFinish {
  TRgbaColour Colour;
  std::string FinishCode;      // at most 4 characters
  std::string ColourCode;      // at most 4 characters
  std::string TextureFile;     // at most 20 characters
  std::string AcadColourName;  // at most 32 characters
  double TextureSizeX = 0;
  double TextureSizeY = 0;
};

struct TLayerFinishSets {
  TMemTable* FinishColours = nullptr;
  TMemTable* LayerFinishes = nullptr;
};

// The first layer-finish row of the name (compared in upper case, rows in
// the order of PIA_IdFinCol) whose finish exists. None when a set is missing
// or closed, or no row fits. The index orders of both sets are restored.
std::optional<TLayerFinish> FindLayerFinish(const TLayerFinishSets& sets, std::string_view layerName);

}  // namespace zo
