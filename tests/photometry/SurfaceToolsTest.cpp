// The point test, the temporary-folder file lookup and the colour shading.

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "app/AppSettings.h"
#include "photometry/ColorShading.h"
#include "photometry/FindFileInFolders.h"
#include "photometry/PointInBox.h"

namespace zo {
namespace {

TEST(PointInBoxTest, FacesBelongToTheBox) {
  struct TCase {
    double x, y, z;
    bool inside;
  };
  for (const TCase& c : {TCase{1, 1, 1, true}, TCase{0, 2, 3, true}, TCase{2, 0, 1.5, true}, TCase{2.0001, 1, 1, false},
                         TCase{1, -0.0001, 1, false}, TCase{1, 1, 3.5, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    EXPECT_EQ(PointInBox(c.x, c.y, c.z, 0, 0, 0, 2, 2, 3), c.inside);
  }
}

TEST(FindFileInFoldersTest, LooksInTheTemporaryFolderForEveryKind) {
  test::TempFolder folder;
  const std::string saved = AppSettings().Workstation.DirTmp;
  AppSettings().Workstation.DirTmp = folder.path().string() + "/";
  std::ofstream(folder.path() / "curve.tmp") << "x";
  std::string found = "old";
  EXPECT_TRUE(FindFileInFolders(3, "curve.tmp", found));
  EXPECT_EQ(found, folder.path().string() + "/");
  EXPECT_FALSE(FindFileInFolders(3, "missing.tmp", found));
  EXPECT_EQ(found, "");
  AppSettings().Workstation.DirTmp = saved;
}

TEST(ColorShadingTest, GreyLevelAndShadingThroughTheTable) {
  EXPECT_DOUBLE_EQ(GreyLevel(255, 255, 255), 1.0);
  EXPECT_DOUBLE_EQ(GreyLevel(0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(GreyLevel(255, 0, 51), 306.0 / 765);

  // The program never fills the table: every shade is black.
  TColorLut empty;
  TRgbBytes colour{200, 100, 50};
  ShadeColor(empty, colour, 3.0);
  EXPECT_EQ(colour, (TRgbBytes{0, 0, 0}));

  // A table of 10 entries holding ten times the index, scale 4: the channels
  // 0.6 -> 2.4 -> 2, 0.625 -> 2.5 -> 2 (half to even), 1.0 -> 4.
  TColorLut lut;
  for (int i = 0; i < 10; ++i) lut.Table.push_back(static_cast<std::uint8_t>(10 * i));
  lut.Count = 10;
  lut.Scale = 4;
  EXPECT_EQ(MapColorThroughLut(lut, 0.6, 0.625, 1.0), (TRgbBytes{20, 20, 40}));
  // Limited to 0.5 .. 1000 first, then to the last entry.
  EXPECT_EQ(MapColorThroughLut(lut, 0.0, 1e9, 2.2), (TRgbBytes{20, 90, 90}));
  // Shading: fractions of the largest channel times x = 2 -> 2, 1, 0.5.
  colour = {200, 100, 50};
  ShadeColor(lut, colour, 2.0);
  EXPECT_EQ(colour, (TRgbBytes{80, 40, 20}));
  colour = {0, 0, 0};
  ShadeColor(lut, colour, 2.0);  // fractions 0, raised to the lower limit 0.5
  EXPECT_EQ(colour, (TRgbBytes{20, 20, 20}));

  FreeColorLut(lut, 8192);
  FreeColorLutAux(lut);
  EXPECT_EQ(MapColorThroughLut(lut, 1, 1, 1), (TRgbBytes{0, 0, 0}));
}

}  // namespace
}  // namespace zo
