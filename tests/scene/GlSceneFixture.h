#pragma once
// A scene attached to an off-screen OpenGL context (EGL on Mesa, no window
// system), with its picture read back pixel by pixel. Tests skip where no
// such context can be made.

#include <GL/gl.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "scene/OffscreenGl.h"

namespace zo::test {

struct TPixel {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const TPixel&, const TPixel&) = default;
  bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
};

inline std::ostream& operator<<(std::ostream& out, const TPixel& p) {
  return out << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// The three records of a one-chunk text.
inline void TextRecords(std::vector<TCxfRecord>& records, std::int32_t layer, const TPoint3D& at, double height,
                        std::int32_t colour, const std::string& text) {
  TCxfRecord head(TCxfRecordType::TextHead, layer);
  head.PutPoint(cxf::kPoint1, at);
  head.PutDouble(cxf::kTextHeight, height);
  records.push_back(head);
  TCxfRecord count(TCxfRecordType::TextCount, layer);
  count.PutInt32(cxf::kTextColour, colour);
  count.PutInt32(cxf::kTextChunkCount, 1);
  records.push_back(count);
  TCxfRecord chunk(TCxfRecordType::TextChunk, layer);
  chunk.PutShortString(cxf::kTextChunk, cxf::kTextChunkLength, text);
  records.push_back(chunk);
}

class GlSceneTest : public SceneTest {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    if (!gl.Ready()) GTEST_SKIP() << "no EGL surfaceless OpenGL context";
    AppSettings().BackR = AppSettings().BackG = AppSettings().BackB = 0;
    scene.AttachGlPanel(&gl, {}, kWidth, kHeight, false);
    scene.SetShowSymbols(true);
  }

  // Loads NAME.cxf from the records as a part drawing of the views.
  std::int32_t Load(const std::string& name, const std::vector<TCxfRecord>& records, bool current = false) {
    WriteCxf(name, records);
    TDrawingRequest request = RequestFor(name);
    request.MakeCurrent = current;
    return scene.AddDrawing(request);
  }

  // A full render of the current view values, fitted first when asked.
  void RenderFully(bool fit = false) {
    ASSERT_TRUE(gl.MakeCurrent());
    if (fit) scene.ZoomAll();
    scene.MarkDirty(true);
    scene.Render(true);
    pixels = gl.ReadPixels();
  }

  TPixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  int Count(const TPixel& colour) const {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) count += At(x, y) == colour ? 1 : 0;
    }
    return count;
  }

  // The window pixel of a world point in the last render.
  std::array<int, 2> PixelOf(const TPoint3D& p) const {
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(scene.ProjectPoint(p.x, p.y, p.z, wx, wy, wz));
    return {static_cast<int>(wx), static_cast<int>(wy)};
  }

  TPixel AtWorld(const TPoint3D& p) const {
    const auto xy = PixelOf(p);
    return At(xy[0], xy[1]);
  }

  const SettingsKeeper keeper;
  TOffscreenGl gl{kWidth, kHeight};
  std::vector<std::uint8_t> pixels;
};

}  // namespace zo::test
