#pragma once
// What the view handlers ask of the window that holds the views (the main
// window): its status bar and the texts of the items picked in a view, and
// where their picks come from. The main window implements the host; tests
// record what reaches it.

#include <cstdint>
#include <string>

#include "scene/TjRecords.h"

namespace zo {

class TOJO;

class TViewHost {
 public:
  virtual ~TViewHost() = default;
  // Whether the window is the active one: only then a move over a view
  // takes the keyboard focus.
  virtual bool IsActiveForm() const = 0;
  // Panel 4 of the status bar.
  virtual void SetStatusText(const std::string& text) = 0;
  // The status bar, else the prompt dialog.
  virtual void ShowStatusOrPrompt(const std::string& text) = 0;
  virtual std::string TextById(std::int32_t id) const = 0;
  // The hint of a drawing's box: for a symbol (kind 2) its product's code
  // and descriptions, for kind 5 the name of its pick record; tag is the
  // drawing's tag. Empty: no hint.
  virtual std::string DrawingHint(std::int32_t drawingKind, std::int32_t tag) const = 0;
  // The label of a calculation surface of the current room (wall `index`).
  virtual std::string SurfaceHint(std::int32_t index) const = 0;
};

// The pick pass and its hit list (positions from 1; entries of the pick table).
class TViewPicker {
 public:
  virtual ~TViewPicker() = default;
  virtual void PickAt(std::int32_t x, std::int32_t y) = 0;
  // The position of the preferred hit among the kinds of the mask; -1 none.
  virtual std::int32_t ChoosePickHit(std::uint16_t preference) const = 0;
  virtual std::int32_t GetPickHit(std::int32_t position) const = 0;
  virtual bool GetPickEntry(std::int32_t entry, tj_pick& pick) const = 0;
};

}  // namespace zo
