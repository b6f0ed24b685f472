// The render pass on a real OpenGL context, checked pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>

#include "BmpWriter.h"
#include "GlSceneFixture.h"

namespace zo::test {
namespace {

// A 100 x 60 plate in the plane z = 0, drawn in colour number 1 (red).
std::vector<TCxfRecord> Plate(std::int32_t colour = 1, std::int32_t edgeFlags = 0) {
  TCxfRecord face = FaceRecord(0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0});
  face.PutInt32(cxf::kFaceEdgeFlags, edgeFlags);
  return {ExtentsRecord({0, 0, 0}, {100, 60, 0}), LayerRecord(0, "PLATE"), ColourRecord(colour), face};
}

int Lit(const std::vector<TPixel>& row) {
  return static_cast<int>(std::ranges::count_if(row, [](const TPixel& p) { return !p.IsBlack(); }));
}

TEST_F(GlSceneTest, TheBackgroundIsTheSettingOrWhiteWhilePrinting) {
  ASSERT_EQ(Load("plate", Plate()), 0);
  AppSettings().BackR = 0.2;
  AppSettings().BackG = 0.4;
  AppSettings().BackB = 0.6;
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(At(0, 0), (TPixel{51, 102, 153}));
  scene.SetPrinting(true);
  RenderFully();
  EXPECT_EQ(At(0, 0), (TPixel{255, 255, 255}));
}

// Textured mode turns lights 1 and 2 off and keeps the whole global
// ambient 0.05 x L0: at L0 = 20 a face shows exactly its colour.
TEST_F(GlSceneTest, AFaceShowsItsColourUnderTheTexturedAmbient) {
  ASSERT_EQ(Load("plate", Plate()), 0);
  scene.SetLightLevels(20, 3, 3);
  scene.SetModeTextured();
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(AtWorld({50, 30, 0}), (TPixel{255, 0, 0}));
  // Shaded mode halves the ambient and adds the two spot lights: red, but
  // not the full red.
  scene.SetModeShaded();
  RenderFully();
  const TPixel shaded = AtWorld({50, 30, 0});
  EXPECT_GT(shaded.r, 0);
  EXPECT_LT(shaded.r, 255);
  EXPECT_EQ(shaded.g, 0);
}

// A layer's texture modulates its white faces; at L0 = 20 the picture's
// colour shows as it is, and a second render binds it again.
TEST_F(GlSceneTest, TexturedFacesShowTheirLayersPicture) {
  ASSERT_EQ(Load("plate", Plate(7)), 0);
  WriteBmp(folder.path() / "green.bmp", 8, 8, 24, [](int, int) { return TRgb{0, 200, 0}; });
  scene.LoadLayerTexture(0, 0, "PLATE", Folder() + "green");
  scene.SetLightLevels(20, 3, 3);
  scene.SetModeTextured();
  scene.SetStandardView(0);
  for (int pass = 0; pass < 2; ++pass) {
    RenderFully(pass == 0);
    EXPECT_EQ(AtWorld({50, 30, 0}), (TPixel{0, 200, 0})) << pass;
    // Another view's texture bound in between.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, std::array<std::uint8_t, 4>{255, 0, 0, 0}.data());
  }
}

TEST_F(GlSceneTest, WireFrameOutlinesTakeTheElementColourOrTheDrawingsColour) {
  ASSERT_EQ(Load("red", Plate(1)), 0);
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(AtWorld({50, 30, 0}), (TPixel{0, 0, 0}));  // no fill
  const auto left = PixelOf({0, 30, 0});
  EXPECT_EQ(At(left[0], left[1]), (TPixel{255, 0, 0}));
  // Colour number 0 is black: the outline takes the drawing colour.
  scene.ClearScene();
  scene.AttachGlPanel(&gl, {}, kWidth, kHeight, false);
  ASSERT_EQ(Load("black", Plate(0)), 0);
  RenderFully(true);
  const auto left2 = PixelOf({0, 30, 0});
  EXPECT_EQ(At(left2[0], left2[1]), (TPixel{0, 80, 255}));
}

class GlEdgeTest : public GlSceneTest {
 protected:
  // Whether the midpoint of the edge from a to b is lit in the last render;
  // the line may fall on either pixel next to the edge.
  bool EdgeLit(const TPoint3D& a, const TPoint3D& b) const {
    const auto xy = PixelOf({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    return !At(xy[0], xy[1]).IsBlack() || !At(std::max(xy[0] - 1, 0), std::max(xy[1] - 1, 0)).IsBlack();
  }

  // Edges 1-2, 2-3, 3-4 and 4-1 of a quadrilateral.
  std::array<bool, 4> OutlineLit(const std::array<TPoint3D, 4>& corners) const {
    std::array<bool, 4> lit{};
    for (std::size_t k = 0; k < 4; ++k) lit[k] = EdgeLit(corners[k], corners[(k + 1) % 4]);
    return lit;
  }
};

// Edge flags mark invisible edges: bit k - 1 hides edge k. Flags 5 hide
// edges 1 and 3; all four bits hide the whole outline; flags of 0 or less
// draw it all.
TEST_F(GlEdgeTest, EdgeFlagsHideTheirEdges) {
  struct Case {
    std::int32_t flags;
    std::array<bool, 4> shown;
  };
  for (const Case& c : {Case{0, {true, true, true, true}}, Case{5, {false, true, false, true}},
                        Case{10, {true, false, true, false}}, Case{15, {false, false, false, false}},
                        Case{2, {true, false, true, true}}, Case{-1, {true, true, true, true}}}) {
    scene.ClearScene();
    scene.AttachGlPanel(&gl, {}, kWidth, kHeight, false);
    ASSERT_EQ(Load("plate" + std::to_string(c.flags + 1), Plate(1, c.flags)), 0);
    scene.SetStandardView(0);
    RenderFully(true);
    EXPECT_EQ(OutlineLit({TPoint3D{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}), c.shown)
        << "flags " << c.flags;
  }
}

// A drawing as CAD programs write it, compiled and shown as a wire frame: a
// 3DFACE whose group 70 hides its first edge, a polyface whose negative
// index hides the edge from its second vertex, and a polyface triangle whose
// negative third index hides its closing edge.
TEST_F(GlEdgeTest, HiddenEdgesOfACompiledDrawingStayHidden) {
  const auto vertex = [](const std::string& x, const std::string& y) {
    return TGroups{{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {30, "0"}, {70, "192"}};
  };
  const auto face = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    TGroups groups{{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, a}, {72, b}, {73, c}};
    if (!d.empty()) groups.push_back({74, d});
    return groups;
  };
  TGroups groups{{0, "SECTION"}, {2, "ENTITIES"},
                 {0, "3DFACE"},  {8, "0"},      {62, "1"},  {10, "0"},  {20, "0"},   {30, "0"},  {11, "100"},
                 {21, "0"},      {31, "0"},     {12, "100"}, {22, "60"}, {32, "0"},  {13, "0"},  {23, "60"},
                 {33, "0"},      {70, "1"},
                 {0, "POLYLINE"}, {8, "0"},     {62, "1"},  {66, "1"},  {70, "64"},  {71, "5"},  {72, "2"}};
  for (const TGroups& part : {vertex("150", "0"), vertex("250", "0"), vertex("250", "60"), vertex("150", "60"),
                              vertex("200", "120"), face("1", "-2", "3", "4"), face("4", "3", "-5", "")}) {
    groups.insert(groups.end(), part.begin(), part.end());
  }
  groups.insert(groups.end(), {{0, "SEQEND"}, {8, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
  WriteTextFile(folder.path() / "edges.dxf", DxfText(groups));
  ASSERT_EQ(scene.AddDrawing(RequestFor("edges")), 0);
  scene.SetModeWire();
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(OutlineLit({TPoint3D{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}),
            (std::array<bool, 4>{false, true, true, true}));
  EXPECT_EQ(OutlineLit({TPoint3D{150, 0, 0}, {250, 0, 0}, {250, 60, 0}, {150, 60, 0}}),
            (std::array<bool, 4>{true, false, true, true}));
  // The triangle 4-3-5 above it: its closing edge 5-4 is hidden, 3-5 shows.
  EXPECT_TRUE(EdgeLit({250, 60, 0}, {200, 120, 0}));
  EXPECT_FALSE(EdgeLit({200, 120, 0}, {150, 60, 0}));
}

// The shaded mode collects the faces that follow one another into one
// triangle list: the lines and points between them still draw, a face on a
// hidden layer stays out, a quadrilateral with a side of no length draws
// only its triangle, and a face after a point draws again.
TEST_F(GlSceneTest, ShadedFacesBetweenOtherElementsDrawAsOnTheirOwn) {
  const std::vector<TCxfRecord> records{
      ExtentsRecord({0, 0, 0}, {200, 60, 0}),
      LayerRecord(0, "BODY"),
      LayerRecord(1, "HIDDEN", 7, 1),
      ColourRecord(1),
      FaceRecord(0, {0, 0, 0}, {60, 0, 0}, {60, 60, 0}, {0, 60, 0}),
      FaceRecord(1, {60, 0, 0}, {100, 0, 0}, {100, 60, 0}, {60, 60, 0}),
      // Corner 4 on corner 1: the triangle 1-2-3.
      FaceRecord(0, {100, 0, 0}, {140, 0, 0}, {140, 60, 0}, {100, 0, 0}),
      LineRecord(0, {0, 30, 1}, {200, 30, 1}),
      [] {
        TCxfRecord point(TCxfRecordType::Point, 0);
        point.PutPoint(cxf::kPoint1, {170, 50, 1});
        return point;
      }(),
      FaceRecord(0, {150, 0, 0}, {200, 0, 0}, {200, 20, 0}, {150, 20, 0})};
  ASSERT_EQ(Load("mixed", records), 0);
  scene.SetLightLevels(20, 3, 3);
  scene.SetModeShaded();
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // A line or point may fall on either pixel next to its place.
  const auto near = [this](const TPoint3D& p) {
    const auto xy = PixelOf(p);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!At(std::clamp(xy[0] + dx, 0, kWidth - 1), std::clamp(xy[1] + dy, 0, kHeight - 1)).IsBlack()) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(AtWorld({30, 15, 0}).IsBlack());
  EXPECT_TRUE(AtWorld({80, 15, 0}).IsBlack());
  EXPECT_FALSE(AtWorld({135, 10, 0}).IsBlack());
  EXPECT_TRUE(AtWorld({105, 50, 0}).IsBlack());
  EXPECT_TRUE(near({80, 30, 1}));
  EXPECT_TRUE(near({170, 50, 1}));
  EXPECT_FALSE(AtWorld({175, 10, 0}).IsBlack());
  EXPECT_TRUE(AtWorld({175, 35, 0}).IsBlack());
}

TEST_F(GlSceneTest, HighlightedOutlinesAreDottedAndHiddenLayersAreLeftOut) {
  ASSERT_EQ(Load("plate", Plate()), 0);
  scene.SetStandardView(0);
  RenderFully(true);
  const int y = PixelOf({50, 60, 0})[1];
  const auto rowOf = [&](int row) {
    std::vector<TPixel> pixelsOfRow;
    for (int x = 0; x < kWidth; ++x) pixelsOfRow.push_back(At(x, row));
    return pixelsOfRow;
  };
  // The top edge at its row or the one below it.
  const auto edgeRow = [&] { return Lit(rowOf(y)) > Lit(rowOf(y + 1)) ? rowOf(y) : rowOf(y + 1); };
  const std::vector<TPixel> solid = edgeRow();
  const int width = PixelOf({100, 0, 0})[0] - PixelOf({0, 0, 0})[0];
  EXPECT_NEAR(Lit(solid), width, 2);

  // Pattern AAAA with factor 2: two pixels on, two off.
  scene.HighlightDrawingsByTag(0, true);
  RenderFully();
  const std::vector<TPixel> dotted = edgeRow();
  EXPECT_NEAR(Lit(dotted), width / 2, 3);
  const auto first = std::ranges::find_if(dotted, [](const TPixel& p) { return !p.IsBlack(); }) - dotted.begin();
  ASSERT_LT(first + 8, kWidth);
  EXPECT_EQ(dotted[static_cast<std::size_t>(first)], (TPixel{255, 128, 64}));
  for (std::ptrdiff_t k = 0; k < 8; ++k) {
    EXPECT_EQ(dotted[static_cast<std::size_t>(first + k)].IsBlack(), k % 4 >= 2) << k;
  }

  // A layer whose flags byte is 1 is not drawn.
  scene.ClearScene();
  scene.AttachGlPanel(&gl, {}, kWidth, kHeight, false);
  std::vector<TCxfRecord> hidden = Plate();
  hidden[1] = LayerRecord(0, "PLATE", 7, 1);
  ASSERT_EQ(Load("hidden", hidden), 0);
  RenderFully(true);
  EXPECT_EQ(Count({0, 0, 0}), kWidth * kHeight);
}

TEST_F(GlSceneTest, DrawingsOutsideTheViewportAreSkippedWhole) {
  ASSERT_EQ(Load("left", Plate()), 0);
  std::vector<TCxfRecord> far;
  far.push_back(ExtentsRecord({5000, 0, 0}, {5100, 60, 0}));
  far.push_back(FaceRecord(0, {5000, 0, 0}, {5100, 0, 0}, {5100, 60, 0}, {5000, 60, 0}));
  ASSERT_EQ(Load("right", far), 1);
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_EQ(scene.DrawingAt(0)->ChangeState, 1);
  EXPECT_EQ(scene.DrawingAt(1)->ChangeState, 1);
  // Zoomed onto the first plate, the far one is not even walked.
  scene.DrawingAt(1)->ChangeState = 0;
  const auto low = PixelOf({0, 0, 0});
  const auto high = PixelOf({100, 60, 0});
  ASSERT_TRUE(scene.ZoomWindow(low[0], low[1], high[0], high[1]));
  RenderFully();
  EXPECT_EQ(scene.DrawingAt(0)->ChangeState, 1);
  EXPECT_EQ(scene.DrawingAt(1)->ChangeState, 0);
}

TEST_F(GlSceneTest, TheFitFramesTheDrawnPixelsWithTheMarginOfThePreset) {
  // Preset 1 leaves 5 pixels for a scene of 80 units or more.
  std::vector<TCxfRecord> box{ExtentsRecord({0, 0, 0}, {100, 60, 40})};
  for (const double z : {0.0, 40.0}) {
    box.push_back(FaceRecord(0, {0, 0, z}, {100, 0, z}, {100, 60, z}, {0, 60, z}));
  }
  ASSERT_EQ(Load("box", box), 0);
  scene.SetStandardView(1);
  RenderFully(true);
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (At(x, y).IsBlack()) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_NEAR(minX, 5, 1);
  EXPECT_NEAR(kHeight - 1 - maxY, 5, 1);
  EXPECT_TRUE(std::abs(kWidth - 1 - maxX - 5) <= 1 || std::abs(minY - 5) <= 1) << maxX << " " << minY;
}

// A scene too small for the zoom limit refuses the fit; its frame is still
// drawn with the view the extents gave.
TEST_F(GlSceneTest, ARefusedFitStillDrawsTheFrame) {
  std::vector<TCxfRecord> tiny{ExtentsRecord({0, 0, 0}, {0.01, 0.01, 0}),
                               FaceRecord(0, {0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0})};
  ASSERT_EQ(Load("tiny", tiny), 0);
  scene.SetStandardView(0);
  RenderFully(true);
  EXPECT_FALSE(scene.FitPending());
  EXPECT_LT(Count({0, 0, 0}), kWidth * kHeight);
}

TEST_F(GlSceneTest, AnUnchangedFrameInTheActiveFormOnlyClearsDepth) {
  ASSERT_EQ(Load("plate", Plate()), 0);
  scene.SetStandardView(0);
  RenderFully(true);
  const auto paintWhite = [] {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  paintWhite();
  scene.Render(true);
  pixels = gl.ReadPixels();
  EXPECT_EQ(At(0, 0), (TPixel{255, 255, 255}));
  gl.SetFormActive(false);
  paintWhite();
  scene.Render(true);
  pixels = gl.ReadPixels();
  EXPECT_EQ(At(0, 0), (TPixel{0, 0, 0}));
}

// Faces count from 1: the selected face of the current drawing is the
// second face record, after a line and the first face.
TEST_F(GlSceneTest, TheSelectedFaceOfTheCurrentDrawingGivesTheSelectionQuadrilateral) {
  TPlacedElementRequest element;
  element.Type = 10;
  element.Face = -1;
  element.First = {150, 30, 0};
  element.Axis1 = {0, 0, 1};
  scene.AddPlacedElement(-1, element);
  ASSERT_EQ(Load("two",
                 {ExtentsRecord({0, 0, 0}, {200, 60, 0}), LineRecord(0, {0, 0, 0}, {1, 1, 0}),
                  FaceRecord(0, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}),
                  FaceRecord(0, {100, 0, 0}, {200, 0, 0}, {200, 60, 0}, {100, 60, 0})},
                 true),
            0);
  ASSERT_EQ(scene.PlacedElementAt(0)->Face, 2);
  scene.SelectPlacedElement(0);
  scene.SetStandardView(0);
  RenderFully(true);
  const auto& quad = scene.SelectionQuad();
  EXPECT_EQ(quad[0], (TPoint3D{100, 0, 0}));
  EXPECT_EQ(quad[2], (TPoint3D{200, 60, 0}));
  // The current drawing is outlined red.
  const auto edge = PixelOf({200, 30, 0});
  EXPECT_EQ(At(std::min(edge[0], kWidth - 1), edge[1]).r, 255);
}

TEST_F(GlSceneTest, TextsAreDrawnWithTheOutlineFontListsInWireFrameOnly) {
  std::vector<TCxfRecord> records{ExtentsRecord({0, 0, 0}, {100, 60, 0}), LayerRecord(0, "TEXT")};
  TextRecords(records, 0, {10, 10, 0}, 20, 3, "AB");
  ASSERT_EQ(Load("text", records), 0);
  ASSERT_TRUE(gl.MakeCurrent());
  EXPECT_FALSE(scene.OutlineFontBuilt());
  ASSERT_TRUE(scene.BuildOutlineFontLists());
  EXPECT_FALSE(scene.BuildOutlineFontLists());  // once only
  // Capital A and B are lists 165 and 166.
  EXPECT_TRUE(glIsList(165));
  EXPECT_TRUE(glIsList(166));
  EXPECT_FALSE(glIsList(355));
  scene.SetStandardView(0);
  RenderFully(true);
  // Colour number 3 is (0, 128, 0); the letters, 1.8 x 20 units an em,
  // cover the area right of and above the insertion point.
  const TPixel green{0, 128, 0};
  EXPECT_GT(Count(green), 50);
  // Nothing left of or below the insertion point.
  const auto start = PixelOf({10, 10, 0});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (At(x, y) == green) {
        EXPECT_GE(x, start[0] - 1);
        EXPECT_LE(y, start[1] + 1);
      }
    }
  }
  scene.SetModeShaded();
  RenderFully();
  EXPECT_EQ(Count(green), 0);
}

}  // namespace
}  // namespace zo::test
