#pragma once
// The engine's catalogue views of the hidden catalogue page: the menu tree
// read from the catalogue's menu table, with the attribute nodes of the
// descriptor a row opens, and the value list of the attribute selected in
// it. Plain models: the widgets of config/gui show them and forward their
// clicks here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"
#include "config/MenuTree.h"
#include "config/ValueList.h"

namespace zo {

class TR8Table;

// The figures of a lamp of the catalogue's lamp table.
struct TCatalogueLampFigures {
  double Flux = 0.0;                   // lm
  double Power = 0.0;                  // W
  std::int32_t ColourTemperature = 0;  // K
};

// The deepest level of menu rows the tree expands.
inline constexpr int kMaxMenuDepth = 20;

class TCatalogueViews {
 public:
  explicit TCatalogueViews(TConfigEngine& engine);

  TMenuTree Tree;
  TValueList Values;
  // Removes the items of the angle list beside the tree.
  std::function<void()> ClearAngles;

  // The menu table (not owned), read through its index on family, parent
  // key and sequence; the descriptors the rows name lie in the folder.
  TR8Table* MenuTable = nullptr;
  std::string DescriptorFolder;
  // The lamp of a code in the catalogue's lamp table; none while unset.
  std::function<std::optional<TCatalogueLampFigures>(std::string_view code)> LampLookup;

  // Rebuilds the tree from the children of the root key in the family.
  // Every descriptor a visible row names is loaded on the way; the loaded
  // descriptor's name is then emptied, so the next selection loads again.
  void LoadMenuTree(std::int32_t family, std::string_view root);
  // Whether the menu table's current row is shown, by its visibility level
  // and the run's switches.
  bool IsMenuRowVisible() const;
  void ClearMenuViews(bool tree, bool values, bool angles);
  // Makes the aggregate the loaded descriptor and re-evaluates it; false
  // when it cannot be loaded.
  [[nodiscard]] bool SelectMenuNode(std::string_view aggregate, TMenuNode* previous);
  // The tree's mouse-down: hit is the node under the pointer (null when the
  // pointer is on no item), passed a node the caller chose (the product
  // search), previous the node selected before. timedStatus receives the
  // check message to show for a while, or stays empty.
  bool HandleMenuTreeMouse(TMenuNode* hit, TMenuNode* passed, TMenuNode* previous, std::string& timedStatus);

  // Prepares the value list's columns for the node's attribute and fills it.
  void SetupValueListColumns(TMenuNode* node);
  // The list's mouse-down on its selected item.
  bool HandleValueListMouse(bool rightButtonHeld, std::string& message);
  // Applies value v (or the text t) of attribute a from item `item` whose
  // state picture is `state`; message receives the value applied or kept.
  // A value the engine refuses is kept out: false, and the current value.
  [[nodiscard]] bool ApplyValueFromList(std::int32_t v, std::string t, int item, int state, int a, TMenuNode* node,
                                        std::string& message);

  TConfigEngine& Engine() const { return engine_; }

 private:
  void AddMenuChildren(TMenuNode* parent, std::int32_t family, const std::string& key);
  bool KeyOnPath(const TMenuNode* parent, const std::string& key) const;
  void FillValueList(int a, TMenuNode& node);
  void Reevaluate();

  TConfigEngine& engine_;
  int depth_ = 0;
  bool cycleReported_ = false;
};

}  // namespace zo
