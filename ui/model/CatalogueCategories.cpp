/*
 * Decides from the catalogue selection where the scene's insertion markers stand and which one is
 * selected. The three category tests share one walk from the selected node up to the root,
 * comparing node texts with a set of names. PlaceCategoryMarkers combines them after a rebuild,
 * with the ground-level placement applied last.
 */
#include "ui/model/CatalogueCategories.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "config/MenuTree.h"
#include "scene/OJO.h"

namespace zo {
namespace {

constexpr std::uint8_t kInsertedAtGround = 1;
constexpr std::array kMarkedCategoryTexts = {90787, 90788, 70482, 70502, 70496, 70491};
constexpr std::array kGroundLevelCategoryTexts = {90755, 90763, 90762, 70406, 70399, 70402, 70401, 70400, 70405};
constexpr std::array<std::string_view, 3> kLowFloorCategories = {"Trimmer", "Minimal", "Frame"};
constexpr double kLowFloor = -10.0;
constexpr double kMarkerHeightAboveFloor = 20.0;
constexpr std::int32_t kFirstMarker = 1;
constexpr std::int32_t kCentreMarker = 5;
constexpr std::int32_t kHeightAxis = 2;

// Whether a node from the selection up to the root carries one of the
// category names. Every node of this tree carries its catalogue record, so
// none is skipped; a text missing from the tables names no category.
template <typename Names>
bool SelectionIsUnder(const TMenuTree& tree, const Names& names) {
  // With nothing selected the loop does not run and the answer is false.
  for (const TMenuNode* node = tree.Selected; node != nullptr; node = node->Parent())
    if (!node->Text.empty() && std::find(names.begin(), names.end(), node->Text) != names.end()) return true;
  return false;
}

template <std::size_t N>
std::array<std::string, N> TextsOf(const std::array<int, N>& ids) {
  // Looked up on each call, so the names are those TextById gives at that moment.
  std::array<std::string, N> texts;
  std::transform(ids.begin(), ids.end(), texts.begin(), [](int id) { return TextById(id); });
  return texts;
}

}  // namespace

bool IsMarkedCategorySelected(const TMenuTree& tree, const TConfigEngine& engine, std::string_view mainBodyCode) {
  const bool atGround = engine.HasTables() && engine.Tables().Header.InsPointType == kInsertedAtGround;
  // The descriptor alone is not enough: without a selected node an at-ground descriptor does not
  // count, whereas the body code below does.
  if (tree.Selected != nullptr && atGround) return true;
  if (SelectionIsUnder(tree, TextsOf(kMarkedCategoryTexts))) return true;
  return mainBodyCode.starts_with("45");
}

bool IsGroundLevelCategory(const TMenuTree& tree) { return SelectionIsUnder(tree, TextsOf(kGroundLevelCategoryTexts)); }

bool IsLowFloorCategory(const TMenuTree& tree) { return SelectionIsUnder(tree, kLowFloorCategories); }

void PlaceCategoryMarkers(TOJO& scene, const TMenuTree& tree, const TConfigEngine& engine,
                          std::string_view mainBodyCode) {
  if (IsMarkedCategorySelected(tree, engine, mainBodyCode)) scene.SelectMarker(kFirstMarker);
  TSceneExtents extents;
  // Without scene extents there is no floor to measure from, so the markers keep their coordinates
  // and the selection made above stands.
  if (!IsGroundLevelCategory(tree) || !scene.GetSceneExtents(extents)) return;
  // A lowest point of 35 puts the markers at 55; a low-floor category puts them at -10 + 20 = 10,
  // whatever the scene's extents.
  const double floor = IsLowFloorCategory(tree) ? kLowFloor : extents.Min.z;
  for (std::int32_t m = 1; m <= kSceneMarkerCount; ++m)
    scene.SetMarkerCoord(m, kHeightAxis, floor + kMarkerHeightAboveFloor);
  // Comes after the selection of marker 1, so a category that is both marked and ground-level ends
  // on marker 5.
  scene.SelectMarker(kCentreMarker);
}

}  // namespace zo
