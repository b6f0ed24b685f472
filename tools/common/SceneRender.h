#pragma once
// What the headless render drivers share: their command-line values (size,
// preset, mode) and the one off-screen render of a scene into a PNG picture,
// fitted to the view as a view's zoom-all fits it.

#include <QImage>
#include <QString>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/OJO.h"
#include "scene/OffscreenGl.h"

namespace zo::tools {

inline bool ParseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "WxH", each side 1..8192.
inline bool ParseRenderSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
         width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

inline bool ParseRenderPreset(std::string_view text, int& preset) {
  return ParseInt(text, preset) && preset >= 0 && preset <= 22;
}

inline bool IsRenderMode(std::string_view mode) {
  return mode == "wire" || mode == "shaded" || mode == "hidden" || mode == "textured";
}

// Renders the scene once with the preset and mode, paints its overlay and
// writes the picture; false when it cannot be written.
inline bool RenderSceneToPng(TOJO& scene, TOffscreenGl& gl, int preset, std::string_view mode, int width, int height,
                             const std::string& output) {
  if (mode == "shaded") scene.SetModeShaded();
  if (mode == "hidden") scene.SetModeHiddenLine();
  if (mode == "textured") scene.SetModeTextured();
  if (mode == "wire") scene.SetModeWire();
  scene.SetStandardView(preset);
  scene.ZoomAll();
  // Texts show in wire-frame mode only.
  if (scene.IsWireMode()) scene.BuildOutlineFontLists();
  scene.Render(true);
  scene.PaintOverlay();
  const std::vector<std::uint8_t> pixels = gl.ReadPixels();
  const QImage image(pixels.data(), width, height, width * 4, QImage::Format_RGBA8888);
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(output), "PNG");
}

}  // namespace zo::tools
