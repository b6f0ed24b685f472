#pragma once
// Turns the active inserts of the configured luminaire into the tree of
// DIALux data items and light-emitting objects: first the structure parts,
// level by level, then for each exported light source the branch of the
// inserts that the descriptor's angles turn with it, and at the end every
// insert not yet built.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "export/DialuxBuildState.h"

namespace zo {

struct TDialuxTreeInputs {
  TConfigEngine& Engine;
  // Angle a acts on an active insert in the last rebuild: entry a.
  std::vector<bool> AngleActive;
  // Upper-cased keyword texts: "NAME ANGLE" of angles that make no group,
  // and product names whose groups take the shifted kinds.
  std::vector<std::string> KeywordsA;
  std::vector<std::string> KeywordsB;
  // Writes the descriptor source's EULUMDAT file again, turned a quarter,
  // for a light whose insert or tuple lies so.
  std::function<void(int descriptorSource)> WriteTurnedFiles;
};

struct TDialuxTreeResult {
  // Entry k - 1 for exported source k: the placement that used it, 1..4.
  std::vector<std::uint8_t> PlacedAs;
  // A group's second list was the longer one.
  bool SecondPlacement = false;
};

TDialuxTreeResult BuildDialuxObjects(TDialuxBuildState& state, const TDialuxTreeInputs& inputs);

}  // namespace zo
