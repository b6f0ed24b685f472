// The value list of the catalogue views: its columns by attribute kind, its
// items, and what a click on an item applies.

#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"
#include "app/UserInterface.h"
#include "config/AttribTreeNodes.h"
#include "config/CatalogueChecks.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueViews.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "config/UserChoices.h"
#include "config/ValueAcceptance.h"

namespace zo {
namespace {

// The fallback separators also keep front() from being called on an empty string.
std::string Format(std::string_view pattern, double value) {
  const TEnvironmentBlock& env = EnvBlock();
  return FormatNumberPattern(pattern, value, env.DecimalSeparator.empty() ? '.' : env.DecimalSeparator.front(),
                             env.ThousandSeparator.empty() ? ',' : env.ThousandSeparator.front());
}

// kBodyNotOffered needs no case here, because FillValueList leaves such values out before it asks
// for an image.
int CatalogueImage(std::int32_t state) {
  switch (state) {
    case kBodyMissing: return kImageBlocked;
    case kBodyOffered: return kImageOffered;
    case kBodyOtherLanguage: return kImageNotInLanguage;
    case kBodyNew: return kImageNewProduct;
    default: return kNoImage;
  }
}

// A value the list stored counts as the user's choice; the node it was
// given for may be gone, and then nothing was stored.
void NoteChoiceIfHeld(TConfigEngine& engine, int a, std::string_view value) {
  // Called after UpdateAttribNode, and compares with what the table now holds rather than trusting
  // that the value was stored.
  const TLdsAttrib& attrib = engine.Tables().Attrib(a);
  if (attrib.CurrentValue == value) engine.UserChoices.Chose(attrib.Name, value);
}

}  // namespace

// Rebuilds headers and items for the node. The list is emptied first, so a node of another
// aggregate leaves it without items: attribute numbers only mean something in the tables now
// loaded. Each early return must still pair BeginUpdate with EndUpdate.
void TCatalogueViews::SetupValueListColumns(TMenuNode* node) {
  Values.BeginUpdate();
  Values.ClearValueItems();
  if (node == nullptr || !engine_.HasTables() || node->Record.Aggregate != engine_.Tables().Header.Name) {
    Values.EndUpdate();
    return;
  }
  const int a = node->Record.Attrib;
  // Attribute number 0 takes the list kind: it gets the default headers but no items.
  const std::uint8_t kind = a > 0 && a <= kLdsMaxAttribs ? engine_.Tables().Attrib(a).Kind : std::uint8_t{kAttribList};
  const auto text = [this](std::int32_t number) { return engine_.TextById ? engine_.TextById(number) : std::string(); };
  std::vector<std::string> headers;
  if (a > 0 && kind == kAttribMisura) {
    headers = {"Misura", "Min", "Max"};
  } else if (a > 0 && kind == kAttribTesto) {
    headers = {"Testo"};
  } else if (a > 0 && kind == kAttribSorgente) {
    // The order must match the texts FillValueList adds: value, description, flux, power, colour
    // temperature.
    headers = {text(200875), text(2005), text(16051), text(70236), text(70238)};
  } else {
    headers = {text(200875), text(2005), text(204673)};
  }
  Values.Editable = a > 0 && (kind == kAttribMisura || kind == kAttribTesto || kind == kAttribSorgente);
  // Columns must exist before FillValueList runs, since it sets the width of the first one.
  Values.Columns.clear();
  for (std::string& header : headers) Values.Columns.push_back({std::move(header), 0});
  if (a > 0) FillValueList(a, *node);
  Values.EndUpdate();
}

// A measure or text attribute gets a single item with its current value; other kinds get one item
// for each value that passes the filters. The node's record takes over the current value on the
// way.
void TCatalogueViews::FillValueList(int a, TMenuNode& node) {
  const TLdsTables& tables = engine_.Tables();
  const TLdsAttrib& attrib = tables.Attrib(a);
  if (attrib.ValueCount <= 0) return;
  const TValueItemData data{1, a, CutLdsText(tables.Header.Name, 50)};
  if (attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto) {
    TValueListItem item;
    item.Caption = attrib.CurrentValue;
    if (attrib.Kind == kAttribMisura) {
      item.SubItems = {Format("####0", attrib.MinValue), Format("####0", attrib.MaxValue)};
    } else {
      Values.Columns.front().Width = 300;
    }
    item.Data = data;
    item.DropHighlighted = true;
    item.StateImage = kValueStateCurrent;
    node.Record.Value = attrib.CurrentValue;
    Values.Items.push_back(std::move(item));
    return;
  }
  if (attrib.Kind == kAttribStruttura) Values.Columns.front().Width = 80;
  const bool showCatalogue = AppSettings().CheckCatalogo == 0;
  const TLdsAttribState& state = tables.AttribState(a);
  // Value numbers are 1-based while AllowedFlags is indexed from 0, hence j - 1 below.
  for (int j = 1; j <= attrib.ValueCount && j <= kLdsMaxAttribValues; ++j) {
    std::string value;
    std::uint8_t flag = 0;
    if (!GetAttribValue(tables, a, j, value, flag) || value.empty() || value == "DUMMY") continue;
    if (!state.AllowedFlags[static_cast<std::size_t>(j - 1)]) continue;
    const std::int32_t catalogueState = GetCatalogueBodyState(engine_, a, value);
    if (catalogueState == kBodyNotOffered) continue;
    TValueListItem item;
    // The caption is for display only. A click finds the value again by its number in Data, so the
    // blank shown for "NONE" is not read back.
    item.Caption = value == "NONE" ? std::string(" ") : NoneToDisplay(engine_, value);
    item.SubItems.push_back(GetAttribValueDescription(engine_, a, value));
    if (attrib.Kind == kAttribSorgente) {
      // Without a lookup service or a matching lamp the row keeps just its code and description.
      if (const auto lamp = LampLookup ? LampLookup(value) : std::nullopt) {
        item.SubItems.push_back(Format("0.##", lamp->Flux));
        item.SubItems.push_back(Format("0.##", lamp->Power) + "W");
        item.SubItems.push_back(lamp->ColourTemperature > 0 ? Format("0", lamp->ColourTemperature) + " K" : "-");
      }
    } else {
      item.SubItems.push_back(GetArticleFieldA003(engine_, a, value));
    }
    // Stores the value number, not the row: if value 2 of 3 is filtered out, value 3 stands in row
    // 1 but still carries 3.
    item.Data = {j, a, data.Aggregate};
    if (showCatalogue) item.Image = CatalogueImage(catalogueState);
    if (value == attrib.CurrentValue) {
      node.Record.Value = attrib.CurrentValue;
      item.StateImage = kValueStateCurrent;
    }
    Values.Items.push_back(std::move(item));
  }
}

bool TCatalogueViews::HandleValueListMouse(bool rightButtonHeld, std::string& message) {
  message.clear();
  if (rightButtonHeld || Values.Selected < 0 || Values.Selected >= static_cast<int>(Values.Items.size())) return false;
  const TValueListItem& item = Values.Items[static_cast<std::size_t>(Values.Selected)];
  const TValueItemData data = item.Data;
  // The empty text makes ApplyValueFromList take the item's caption for measures and texts; the
  // other kinds go by the value number.
  return ApplyValueFromList(data.Value, "", Values.Selected, item.StateImage, data.Attrib, Tree.Selected, message);
}

// Checks the value, stores it, notes it as the user's choice, then re-evaluates and refreshes the
// tree. The message returns the text to show, which is the kept value after a refusal. True does
// not prove a change: an unknown value number or a blocked state also returns true with nothing
// applied.
bool TCatalogueViews::ApplyValueFromList(std::int32_t v, std::string t, int item, int state, int a, TMenuNode* node,
                                         std::string& message) {
  message.clear();
  if (node == nullptr || a <= 0 || a > kLdsMaxAttribs || !engine_.HasTables()) return false;
  const TLdsAttrib& attrib = engine_.Tables().Attrib(a);
  const bool hasItem = item >= 0 && item < static_cast<int>(Values.Items.size());
  if (attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto) {
    if (t.empty() && hasItem) t = Values.Items[static_cast<std::size_t>(item)].Caption;
    // Confirming the value already held still records it as the user's choice, but needs no
    // re-evaluation.
    if (t == attrib.CurrentValue) {
      engine_.UserChoices.Chose(attrib.Name, t);
      message = t;
      return false;
    }
    // Refused by the rule every host sets values by: the attribute keeps its value.
    if (!CheckValueTaken(engine_, a, t)) {
      message = attrib.CurrentValue;
      return false;
    }
    UpdateAttribNode(engine_, Tree, a, t, node);
    NoteChoiceIfHeld(engine_, a, t);
    message = t;
  } else {
    message = t;
    std::string value;
    // A positive number picks the value from the table; otherwise the typed text is turned back
    // from its display form.
    if (v > 0) {
      std::uint8_t flag = 0;
      if (!GetAttribValue(engine_.Tables(), a, v, value, flag)) return true;
    } else {
      value = DisplayToNone(engine_, t);
    }
    // Only states up to the current one can be applied, so a click on the current value goes
    // through the whole path again.
    if (state > kValueStateCurrent) return true;
    if (!CheckValueTaken(engine_, a, value)) {
      message = attrib.CurrentValue;
      return false;
    }
    UpdateAttribNode(engine_, Tree, a, value, node);
    NoteChoiceIfHeld(engine_, a, value);
    // The old current item is demoted first; after the new one is marked, FindState could find
    // that one instead.
    Values.SetValueItemState(kValueStateAllowed, Values.FindState(kValueStateCurrent));
    if (hasItem) Values.SetValueItemState(kValueStateCurrent, item);
  }
  // Runs once the new choice is noted, and before TakeReplaced is asked which choices were
  // replaced, so that the user is told about them in the same step.
  Reevaluate();
  if (const auto replaced = engine_.UserChoices.TakeReplaced(engine_.Tables()); !replaced.empty())
    UserInterface().ShowMessage(ReplacedChoicesMessage(engine_, replaced), TMessageKind::Plain);
  RefreshAttribNodes(engine_, Tree, Tree.Selected);
  return true;
}

}  // namespace zo
