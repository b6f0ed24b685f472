#pragma once
// What the category of the catalogue's selected product says about where the
// luminaire stands: in-ground and recessed categories take their origin at
// the first insertion marker, ground-level ones stand their markers just
// above the floor. Each test walks from the tree's selected node to the root.

#include <string_view>

namespace zo {

class TConfigEngine;
class TMenuTree;
class TOJO;

// A descriptor inserted at the ground (INSPOINT_TYPE GROUND) with a node
// selected, or a node on the way up named as an in-ground or recessed
// category; failing both, a main body code beginning "45".
bool IsMarkedCategorySelected(const TMenuTree& tree, const TConfigEngine& engine, std::string_view mainBodyCode);
// A node on the way up named as an outdoor ground-level category.
bool IsGroundLevelCategory(const TMenuTree& tree);
// A node on the way up named "Trimmer", "Minimal" or "Frame".
bool IsLowFloorCategory(const TMenuTree& tree);

// After a global rebuild: a marked category selects marker 1; a ground-level
// one raises all five markers to 20 above the floor (the scene's lowest
// point, or -10 for a low-floor category) and selects marker 5.
void PlaceCategoryMarkers(TOJO& scene, const TMenuTree& tree, const TConfigEngine& engine,
                          std::string_view mainBodyCode);

}  // namespace zo
