#pragma once
// The small pictures of the view navigation buttons, drawn at the button's
// size: compass arrows, the top view, the mouse tools and the render modes.

#include <QPixmap>
#include <cstdint>

namespace zo {

// The picture of button `index` (the TViewBtn order), size x size pixels.
QPixmap ViewButtonGlyph(std::uint8_t index, std::int32_t size);

}  // namespace zo
