/*
 * Follows a texture from a picture file to a drawing's layer, stopping short of OpenGL. BMP files
 * written to a temporary folder are loaded, cut to size and held as RGB rows. Two in-memory tables
 * lead from a layer name to a finish number, and from there to colours, codes and a texture file.
 * The scene gets these tables through AttachGlPanel, which is called before AddDrawing so that the
 * layers can take their finishes. The application settings are shared state, which the fixture
 * saves and puts back.
 */
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "SceneFixture.h"
#include "app/AppSettings.h"
#include "scene/LayerFinish.h"
#include "scene/TextureUpload.h"

namespace zo::test {
namespace {

// Steps by the padded row size, not by width times 3: in a picture 127 wide, pixel (1, 1) starts
// at byte 384 + 3 = 387.
TRgb PixelOf(const TTextureBitmap& bitmap, int x, int y) {
  const std::size_t at = bitmap.RowSize() * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
  return {bitmap.Rows[at], bitmap.Rows[at + 1], bitmap.Rows[at + 2]};
}

TEST(TextureBitmap, PicturesAreCutToTheirTopLeftCornerAndHeldAsRgbRows) {
  TempFolder folder;
  struct Case {
    int width, height, bits;
    int keptWidth, keptHeight;
    std::size_t rowSize;
  };
  // Each side is cut to at most 128 pixels, and rows are padded to a multiple of four bytes: 127 x
  // 3 = 381 becomes 384, while 100 x 3 = 300 needs no padding. An 8-bit picture also takes three
  // bytes per pixel once loaded.
  for (const Case& c : {Case{300, 200, 24, 128, 128, 384}, Case{100, 60, 24, 100, 60, 300},
                        Case{127, 5, 24, 127, 5, 384}, Case{130, 3, 8, 128, 3, 384}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " + std::to_string(c.bits));
    const auto path = folder.path() / "picture.bmp";
    WriteBmp(path, c.width, c.height, c.bits, Pattern);
    const auto bitmap = LoadTextureBitmap(path);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width, c.keptWidth);
    EXPECT_EQ(bitmap->Height, c.keptHeight);
    // The depth stays that of the file although the rows are RGB, so a later step can still tell a
    // low-depth picture.
    EXPECT_EQ(bitmap->BitsPerPixel, c.bits);
    EXPECT_EQ(bitmap->RowSize(), c.rowSize);
    ASSERT_EQ(bitmap->Rows.size(), c.rowSize * static_cast<std::size_t>(c.keptHeight));
    for (int y = 0; y < c.keptHeight; ++y) {
      for (int x = 0; x < c.keptWidth; ++x) {
        // Paletted pixels show their grey palette entry, which is the red value.
        const TRgb expected = c.bits == 24 ? Pattern(x, y) : TRgb{Pattern(x, y).r, Pattern(x, y).r, Pattern(x, y).r};
        ASSERT_EQ(PixelOf(*bitmap, x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(TextureBitmap, PicturesBelowEightBitsAreKeptButNeverUploaded) {
  TempFolder folder;
  for (const int bits : {1, 4}) {
    const auto path = folder.path() / "low.bmp";
    WriteBmp(path, 20, 10, bits, Pattern);
    const auto bitmap = LoadTextureBitmap(path);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->BitsPerPixel, bits);
    // Pixel 0 is palette entry 0, pixel 1 entry 1 of the grey ramp.
    EXPECT_EQ(PixelOf(*bitmap, 0, 0), (TRgb{0, 0, 0}));
    // The grey ramp spreads 0 to 255 over the palette: two entries step by 255, sixteen by 255 /
    // 15 = 17.
    EXPECT_EQ(PixelOf(*bitmap, 1, 0).r, bits == 1 ? 255 : 17);
    tj_texture texture;
    TextureSetBitmap(texture, bitmap.get());
    ASSERT_NE(texture.Bitmap, nullptr);
    // The texture holds a bitmap object of its own, separate from the one the caller loaded.
    EXPECT_NE(texture.Bitmap.get(), bitmap.get());
    // Refused before any OpenGL call: no context is needed here.
    EXPECT_FALSE(TextureUpload(texture));
  }
  // The file has the BMP signature but no valid header after it. An unreadable picture and a
  // missing one both give a null pointer.
  WriteTextFile(folder.path() / "broken.bmp", "BM not a picture");
  EXPECT_EQ(LoadTextureBitmap(folder.path() / "broken.bmp"), nullptr);
  EXPECT_EQ(LoadTextureBitmap(folder.path() / "missing.bmp"), nullptr);
}

// Supplies the two finish tables, joined by PIA_IdFinCol = COL_Id. They start empty, and each test
// adds the rows it needs.
class FinishTest : public SceneTest {
 protected:
  // The settings are copied before the body changes the texture folder, so the destructor can
  // restore the earlier values.
  FinishTest() : saved(AppSettings()) {
    colours.AddFieldDef({"COL_Id", TFieldType::Integer});
    for (const char* name : {"COL_Finitura", "COL_Colore", "COL_TextureFile", "COL_NomeAcad"}) {
      colours.AddFieldDef({name, TFieldType::String, 60});
    }
    for (const char* name : {"COL_ColR", "COL_ColG", "COL_ColB", "COL_ColA"}) {
      colours.AddFieldDef({name, TFieldType::Integer});
    }
    colours.AddFieldDef({"COL_DimX", TFieldType::Float});
    colours.AddFieldDef({"COL_DimY", TFieldType::Float});
    colours.Open();
    layers.AddFieldDef({"PIA_Nome", TFieldType::String, 40});
    layers.AddFieldDef({"PIA_IdFinCol", TFieldType::Integer});
    layers.Open();
    AppSettings().Workstation.DirTextures = Folder() + "textures/";
    std::filesystem::create_directories(folder.path() / "textures");
  }
  ~FinishTest() override { AppSettings() = saved; }

  void AddColour(int id, const std::string& finish, int red, const std::string& texture) {
    colours.Append();
    colours.FieldByName("COL_Id").SetValue(id);
    colours.FieldByName("COL_Finitura").SetValue(finish);
    // Deliberately longer than the four characters a layer keeps: id 5 gives "C5LONG", which is
    // read back as "C5LO".
    colours.FieldByName("COL_Colore").SetValue("C" + std::to_string(id) + "LONG");
    colours.FieldByName("COL_TextureFile").SetValue(texture);
    colours.FieldByName("COL_NomeAcad").SetValue("acad " + std::to_string(id));
    colours.FieldByName("COL_ColR").SetValue(red);
    colours.FieldByName("COL_ColG").SetValue(2);
    colours.FieldByName("COL_ColB").SetValue(3);
    colours.FieldByName("COL_ColA").SetValue(255);
    colours.FieldByName("COL_DimX").SetValue(250.0);
    colours.FieldByName("COL_DimY").SetValue(125.0);
    colours.Post();
  }

  // Neither the finish number nor a repeated layer name is checked, so tests can add several rows
  // for one layer or name a finish that does not exist.
  void AddLayerFinish(const std::string& layer, int finish) {
    layers.Append();
    layers.FieldByName("PIA_Nome").SetValue(layer);
    layers.FieldByName("PIA_IdFinCol").SetValue(finish);
    layers.Post();
  }

  TAppSettings saved;
  TMemTable colours{"colours"};
  TMemTable layers{"layers"};
};

// Finish 3 is named first for the layer but does not exist; finish 5 comes
// before finish 7 in the order of the finish numbers.
TEST_F(FinishTest, LayersTakeTheFirstExistingFinishOfTheirNameAndItsTexture) {
  AddColour(7, "F7", 70, "wood");
  AddColour(5, "LACQUER", 50, "Oak");
  // Taking the first row added would give finish 7 and red 70. Going up by number passes 3, which
  // has no colour row, and stops at 5 with red 50.
  AddLayerFinish("BODY", 7);
  AddLayerFinish("BODY", 3);
  AddLayerFinish("BODY", 5);
  AddLayerFinish("GLASS", 7);
  // The finish says "Oak" with no extension, so the file is found only if ".bmp" is added and case
  // does not matter.
  WriteBmp(folder.path() / "textures" / "oak.bmp", 300, 200, 24, Pattern);
  // Both tables get an index order of their own here, which the lookup must leave in place; the
  // end of the test checks it.
  colours.SetIndexFieldNames("COL_Finitura");
  layers.SetIndexFieldNames("PIA_IdFinCol");

  // This drawing takes index 0, so the one under test gets index 1 and its texture number can show
  // which drawing it belongs to.
  WriteCxf("first", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1}), LayerRecord(2, "Body"), LayerRecord(3, "Bodywork"),
                    LayerRecord(4, "glass")});
  scene.AttachGlPanel(nullptr, {&colours, &layers}, 100, 100, false);
  ASSERT_EQ(scene.AddDrawing(RequestFor("first")), 0);
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 1);

  const tj_layer& body = scene.DrawingAt(1)->Layers[2];
  EXPECT_EQ(body.FinishColour.Red, 50);
  EXPECT_EQ(body.FinishColour.Blue, 3);
  // Finish and colour codes are cut to four characters, while the texture and AutoCAD names below
  // stay whole.
  EXPECT_EQ(body.FinishCode, "LACQ");
  EXPECT_EQ(body.ColourCode, "C5LO");
  EXPECT_EQ(body.TextureFile, "Oak");
  EXPECT_EQ(body.AcadColourName, "acad 5");
  EXPECT_EQ(body.TextureSizeX, 250);
  EXPECT_EQ(body.TextureSizeY, 125);
  ASSERT_NE(body.Texture.Bitmap, nullptr);
  EXPECT_EQ(body.Texture.Bitmap->Width, 128);
  EXPECT_EQ(body.Texture.EnvironmentMode, 1);
  EXPECT_EQ(body.Texture.MinFilter, 2);
  EXPECT_EQ(body.Texture.WrapMode, 0);
  // Drawing 1, layer 2 gives 1 x 100 + 2 = 102.
  EXPECT_EQ(body.TextureNumber, 102);

  // "Bodywork" begins with "Body" but must not take its finish: whole names are compared. A layer
  // without a finish has the colour 0, 80, 255.
  const tj_layer& bodywork = scene.DrawingAt(1)->Layers[3];
  EXPECT_EQ(bodywork.FinishColour.Red, 0);
  EXPECT_EQ(bodywork.FinishColour.Green, 80);
  EXPECT_EQ(bodywork.FinishColour.Blue, 255);
  EXPECT_EQ(bodywork.Texture.Bitmap, nullptr);

  // A finish whose texture file is missing colours the layer all the same.
  const tj_layer& glass = scene.DrawingAt(1)->Layers[4];
  EXPECT_EQ(glass.FinishColour.Red, 70);
  EXPECT_EQ(glass.Texture.Bitmap, nullptr);

  EXPECT_EQ(colours.IndexFieldNames(), "COL_Finitura");
  EXPECT_EQ(layers.IndexFieldNames(), "PIA_IdFinCol");

  scene.ClearScene();
  EXPECT_EQ(scene.DrawingCount(), 0);
}

TEST_F(FinishTest, MissingOrClosedSetsGiveNoFinish) {
  AddColour(1, "F", 10, "");
  AddLayerFinish("A", 1);
  // This match, which also ignores case, shows the rows are good, so each refusal below comes from
  // the one thing taken away.
  EXPECT_TRUE(FindLayerFinish({&colours, &layers}, "a").has_value());
  EXPECT_FALSE(FindLayerFinish({&colours, nullptr}, "a").has_value());
  EXPECT_FALSE(FindLayerFinish({nullptr, &layers}, "a").has_value());
  EXPECT_FALSE(FindLayerFinish({&colours, &layers}, "").has_value());
  layers.Close();
  EXPECT_FALSE(FindLayerFinish({&colours, &layers}, "a").has_value());
}

TEST_F(FinishTest, TexturesLoadOnlyIntoTheLayerOfThatName) {
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1}), LayerRecord(5, "Metal")});
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  WriteBmp(folder.path() / "steel.bmp", 10, 10, 24, Pattern);
  const std::string path = Folder() + "steel";
  // Number and name must agree: layer 5 exists, but under another name.
  scene.LoadLayerTexture(0, 5, "Wood", path);
  EXPECT_EQ(scene.DrawingAt(0)->Layers[5].Texture.Bitmap, nullptr);
  // The file defines no layer 6, and an empty name does not get a picture into it.
  scene.LoadLayerTexture(0, 6, "", path);
  EXPECT_EQ(scene.DrawingAt(0)->Layers[6].Texture.Bitmap, nullptr);
  scene.LoadLayerTexture(0, 5, "METAL", path);
  ASSERT_NE(scene.DrawingAt(0)->Layers[5].Texture.Bitmap, nullptr);
  EXPECT_EQ(scene.DrawingAt(0)->Layers[5].TextureNumber, 5);
  // Only the bitmap goes; the drawing and its layer can still be read.
  scene.ReleaseLayerBitmaps();
  EXPECT_EQ(scene.DrawingAt(0)->Layers[5].Texture.Bitmap, nullptr);
}

}  // namespace
}  // namespace zo::test
