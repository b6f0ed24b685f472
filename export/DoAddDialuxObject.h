#pragma once
// Makes one node of a DIALux luminaire: the data item of an insert at a
// level of the tree, and the light-emitting objects of the light source it
// carries (one per spectrum of a LED lamp with one to four spectra, and an
// emergency light where the lamp has an emergency coefficient).

#include <memory>
#include <vector>

#include "export/DialuxBuildState.h"

namespace zo {

struct TDialuxObjectRequest {
  bool MakeItem = false;
  bool MakeLight = false;
  bool FillLampData = false;
  bool Dummy = false;
  int Level = 0;
  int Insert = 0;
  int ExportSource = 0;      // 1.. as exported; -1 for none
  int DescriptorSource = 0;  // the descriptor's source, 0 for none
};

struct TDialuxObjects {
  // The item made, or without MakeItem the level's current item.
  std::shared_ptr<IUldDataItem> Item;
  bool ItemMade = false;
  std::vector<std::shared_ptr<IUldLightEmittingObject>> Lights;
  std::shared_ptr<IUldLightEmittingObject> EmergencyLight;
};

// True when it ran to the end. A level outside 1..10 or without its parent,
// a light without its exported source and a light whose file does not load
// set ExportFailed; these and every failed call are in the export log.
[[nodiscard]] bool DoAddDialuxObject(TDialuxBuildState& state, const TDialuxObjectRequest& request, TDialuxObjects& objects);

}  // namespace zo
