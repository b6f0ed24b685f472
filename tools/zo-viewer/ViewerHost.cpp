/*
 * Passes the view's texts on to the window's status bar and finds a drawing's hint in the list of
 * names.
 */
#include "ViewerHost.h"

#include "app/gui/StatusTexts.h"
#include "app/modules/Texts.h"

namespace zo {

void TViewerHost::SetStatusText(const std::string& text) {
  zo::SetStatusText(&window_, 4, QString::fromStdString(text));
}

void TViewerHost::ShowStatusOrPrompt(const std::string& text) {
  zo::ShowStatusOrPrompt(&window_, QString::fromStdString(text));
}

std::string TViewerHost::TextById(std::int32_t id) const { return zo::TextById(id); }

std::string TViewerHost::DrawingHint(std::int32_t, std::int32_t tag) const {
  // With two names, tag 2 reads names_[1], while 0 and 3 give an empty hint.
  if (tag < 1 || tag > static_cast<std::int32_t>(names_.size())) return {};
  return names_[static_cast<std::size_t>(tag - 1)];
}

}  // namespace zo
