#pragma once
// The viewer's window as the host of its view: the status bar takes the
// hints and coordinates, and a drawing's box is hinted by its file name.

#include <QWidget>
#include <string>
#include <vector>

#include "scene/gui/ViewHost.h"

namespace zo {

class TViewerHost : public TViewHost {
 public:
  // names: the drawings by tag (from 1).
  TViewerHost(QWidget& window, std::vector<std::string> names) : window_(window), names_(std::move(names)) {}

  bool IsActiveForm() const override { return window_.isActiveWindow(); }
  void SetStatusText(const std::string& text) override;
  void ShowStatusOrPrompt(const std::string& text) override;
  std::string TextById(std::int32_t id) const override;
  std::string DrawingHint(std::int32_t drawingKind, std::int32_t tag) const override;
  // The viewer shows no rooms.
  std::string SurfaceHint(std::int32_t) const override { return {}; }

 private:
  QWidget& window_;
  std::vector<std::string> names_;
};

}  // namespace zo
