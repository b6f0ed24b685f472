// The pick pass, which sends only the faces its tree cannot rule out, hits
// exactly what drawing every box and face through OpenGL's selection hits:
// over a grid of points across a torus of non-planar faces, in an
// axonometric and a perspective preset.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GlSceneFixture.h"
#include "GlSelectionReference.h"
#include "TorusRecords.h"

namespace zo::test {
namespace {

class PickEqualityTest : public GlSceneTest {};

TEST_F(PickEqualityTest, TheTreePickHitsWhatSelectingEveryFaceHits) {
  ASSERT_EQ(Load("torus", TorusRecords(24)), 0);
  scene.DrawingAt(0)->Kind = 3;
  scene.SetModeWire();
  scene.SetPickMask(25088);
  std::array<std::int32_t, kHitListSize> hits{};
  int withFaces = 0;
  for (const std::int32_t preset : {1, 12}) {
    scene.SetStandardView(preset);
    RenderFully(true);
    for (int y = 0; y < kHeight; y += 14) {
      for (int x = 0; x < kWidth; x += 14) {
        const std::int32_t count = scene.PickPass(x, y, hits, 10, 10);
        ASSERT_TRUE(gl.MakeCurrent());
        const std::vector<std::int32_t> expected = SelectBoxesAndFaces(scene, x, y, 10, 10);
        const std::vector<std::int32_t> got(hits.begin(), hits.begin() + count);
        ASSERT_EQ(got, expected) << "preset " << preset << " at " << x << "," << y;
        withFaces += count > 1 ? 1 : 0;
      }
    }
  }
  // Most points of the grid meet faces, not just the box.
  EXPECT_GT(withFaces, 60);
}

}  // namespace
}  // namespace zo::test
