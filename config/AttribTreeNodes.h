#pragma once
// The attribute nodes that the catalogue tree shows under the row of the
// loaded descriptor: their creation, pictures, overlays and captions.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"
#include "config/MenuTree.h"

namespace zo {

// Pictures of the tree's image list.
enum TTreePicture : int {
  kPictureFolder = 0,
  kPictureAggregate = 1,
  kPictureListino = 2,
  kPictureColore = 3,
  kPictureStruttura = 4,
  kPictureSorgente = 5,
  kPictureNormal = 6,
  kPictureGroup = 7,
  kPictureMisura = 8,
};

// Overlays: the value is "N_A" and was so before, was made "N_A" by the last
// re-evaluation, or was replaced by it.
enum TTreeOverlay : int {
  kOverlayUnavailable = 0,
  kOverlayChanged = 1,
  kOverlayMadeUnavailable = 2,
};

// The deepest level the attribute nodes of one descriptor keep track of.
inline constexpr int kMaxAttribNodeLevel = 20;

int AttribKindPicture(std::uint8_t kind);
// The overlay of value v with check result r, kNoOverlay for none.
int AttribOverlay(std::string_view v, std::int32_t r);

// Adds the attribute nodes of the loaded descriptor under the menu node;
// captions in the language 1..6.
void AddAggregateAttribNodes(TConfigEngine& engine, std::int32_t language, TMenuTree& tree, TMenuNode& menuNode);

// The picture of the node's record: folder, aggregate row, or the attribute
// kind; the overlay is cleared.
void SetMenuNodeImage(std::uint8_t kind, int attrib, TMenuNode& node);

// Sets value v of attribute a through the first node of the start node's
// subtree that holds a, with its overlay and caption; a value the engine
// refuses changes neither.
void UpdateAttribNode(TConfigEngine& engine, TMenuTree& tree, int a, std::string_view v, TMenuNode* start);

// Overlays and captions of the loaded descriptor's attribute nodes under
// the menu row that the node belongs to; nothing for a node of another
// descriptor.
void RefreshAttribNodes(TConfigEngine& engine, TMenuTree& tree, TMenuNode* node);

// The captions of those nodes without their value parts.
void ResetAttribNodeCaptions(TMenuTree& tree, TMenuNode* node);

// The record's caption with the text of value v of a, when v is one of a's
// values.
std::string AttribNodeCaption(const TConfigEngine& engine, int a, std::string_view v, const TAttribFamiglie& record);

// The caption followed by " (value)" unless the value shows as nothing.
std::string CaptionWithValue(const TConfigEngine& engine, std::string_view caption, std::string_view value);

}  // namespace zo
