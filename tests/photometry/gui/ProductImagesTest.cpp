// Product pictures found through the demo descriptions, resolved against the
// catalogue folders, copied into the temporary folder, loaded and drawn.

#include <QImage>
#include <QPainter>

#include "DemoDatabase.h"
#include "app/AppSettings.h"
#include "app/gui/OffscreenApplication.h"
#include "app/modules/Texts.h"
#include "photometry/PictureFiles.h"
#include "photometry/gui/ProductImages.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

class ProductImagesTest : public test::DemoDatabaseTest {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
  void SetUp() override {
    test::DemoDatabaseTest::SetUp();
    saved = AppSettings();
    ASSERT_TRUE(Cmdb_OpenTable(layer, items, "ZUZEZOV", "A2_TABE", false, ""));
    ASSERT_TRUE(Cmdb_OpenTable(layer, descriptions, "ZUZEZOV", "A2_DESN", false, ""));
    savedTexts = TextTables();
    TextTables().Tabe = items.get();
    TextTables().Desn = descriptions.get();
    for (const char* folder : {"catalog/Pictures", "second/Pictures", "tmp"}) fs::create_directories(root.path() / folder);
    AppSettings().CatalogoWorking = Folder("catalog");
    AppSettings().DefaultDirSecondaria = Folder("second");
    AppSettings().Workstation.DirTmp = Folder("tmp");
    Picture("catalog/Pictures/zo-l120.jpg", Qt::red, "PNG");  // PNG content under a JPEG name
    Picture("catalog/Pictures/zo-l120-disegno.bmp", Qt::blue, "BMP");
  }
  void TearDown() override {
    TextTables() = savedTexts;
    AppSettings() = saved;
    items.reset();
    descriptions.reset();
    test::DemoDatabaseTest::TearDown();
  }
  std::string Folder(const char* name) const { return (root.path() / name).string() + "/"; }
  std::string File(const std::string& name) const { return (root.path() / name).string(); }
  void Picture(const std::string& name, Qt::GlobalColor color, const char* format, QSize size = {30, 20}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(File(name)), format));
  }
  static QRgb Colour(const QLabel& label) { return label.pixmap().toImage().pixel(1, 1); }

  TAppSettings saved;
  TTextTables savedTexts;
  std::unique_ptr<TR8Table> items, descriptions;
};

// The demo's descriptions name PPM files in the workspace's picture folder:
// each is tried as the name with ".jpg", ".bmp", then its own extension, and
// loaded from its copy in the temporary folder by its content.
TEST_F(ProductImagesTest, LoadsTheDemoProductsPictureAndDrawingByTheirDescriptions) {
  QLabel picture, drawing;
  drawing.setText("old");
  std::string pictureName = "x", drawingName = "x";
  LoadProductImages("ZO-L120", true, true, &picture, &drawing, pictureName, drawingName);
  EXPECT_EQ(pictureName, "zo-l120.ppm");
  EXPECT_EQ(drawingName, "zo-l120-disegno.ppm");
  ASSERT_FALSE(picture.pixmap().isNull());
  EXPECT_EQ(picture.pixmap().size(), QSize(48, 32));
  EXPECT_EQ(Colour(picture), qRgb(220, 228, 236));  // the background of demo/pictures/make_pictures.py
  EXPECT_EQ(Colour(drawing), qRgb(255, 255, 255));
  EXPECT_EQ(drawing.text(), "");
  EXPECT_TRUE(fs::is_regular_file(File("tmp/zo-l120.jpg")));
  EXPECT_TRUE(fs::is_regular_file(File("tmp/zo-l120-disegno.jpg")));
  EXPECT_TRUE(fs::is_regular_file(Workspace() / "Pictures" / "zo-l120.ppm"));

  // Without labels only the names come back, and the copies are made.
  fs::remove(File("tmp/zo-l120.jpg"));
  LoadProductImages("ZO-L120", true, false, nullptr, nullptr, pictureName, drawingName);
  EXPECT_EQ(pictureName, "zo-l120.ppm");
  EXPECT_TRUE(fs::is_regular_file(File("tmp/zo-l120.jpg")));

  LoadProductImages("", true, true, &picture, nullptr, pictureName, drawingName);
  EXPECT_EQ(pictureName, "");
  EXPECT_FALSE(picture.pixmap().isNull());  // an empty code leaves the labels alone
  LoadProductImages("ZO-T140", true, true, &picture, nullptr, pictureName, drawingName);
  EXPECT_TRUE(picture.pixmap().isNull());
  EXPECT_EQ(pictureName, "");
}

TEST_F(ProductImagesTest, ResolvesNamesAgainstTheCatalogueFolders) {
  Picture("second/Pictures/only-second.jpg", Qt::green, "JPEG");
  std::string networkName = File("catalog/Pictures/zo-l120.jpg");
  std::replace(networkName.begin(), networkName.end(), '/', '\\');
  networkName = "\\" + networkName;  // \\tmp\...\zo-l120.jpg
  struct TCase {
    std::string given;
    bool resolved;
    std::string path;
  };
  for (const TCase& c : {TCase{"", false, ""},
                         TCase{"\\Pictures\\zo-l120.jpg", true, File("catalog/Pictures/zo-l120.jpg")},
                         TCase{"Pictures\\only-second.jpg", true, File("second/Pictures/only-second.jpg")},
                         TCase{"Pictures\\nowhere.jpg", true, File("second/Pictures/nowhere.jpg")},
                         TCase{networkName, true, "/" + File("catalog/Pictures/zo-l120.jpg")}}) {
    SCOPED_TRACE(c.given);
    std::string name = c.given;
    EXPECT_EQ(ResolvePictureFileName(name), c.resolved);
    if (c.resolved) {
      EXPECT_EQ(name, c.path);
    }
  }
  EXPECT_TRUE(IsNetworkPath(networkName));
  EXPECT_FALSE(IsNetworkPath("\\\\no-such-server\\share"));
  EXPECT_FALSE(IsNetworkPath(File("catalog/Pictures/zo-l120.jpg")));
}

TEST_F(ProductImagesTest, TriesTheJpegFirstAndSkipsWhatIsNoPicture) {
  Picture("catalog/Pictures/two.jpg", Qt::green, "JPEG");
  Picture("catalog/Pictures/two.png", Qt::blue, "PNG");
  QLabel label;
  ASSERT_TRUE(LoadProductImage("Pictures\\two.png", &label));
  // The JPEG (green, within its compression), copied under its own name.
  EXPECT_GT(qGreen(Colour(label)), 200);
  EXPECT_LT(qBlue(Colour(label)), 60);
  EXPECT_TRUE(fs::is_regular_file(File("tmp/two.jpg")));

  // A bitmap beside the name is used in place, without a copy. (A name that
  // is not in the catalogue folder is looked for in the second one, which the
  // installation makes the same folder.)
  AppSettings().DefaultDirSecondaria = AppSettings().CatalogoWorking;
  ASSERT_TRUE(LoadProductImage("Pictures\\zo-l120-disegno.jpg", &label));
  EXPECT_EQ(Colour(label), QColor(Qt::blue).rgb());
  EXPECT_FALSE(fs::exists(File("tmp/zo-l120-disegno.jpg")));

  std::ofstream(File("catalog/Pictures/notes.txt")) << "no picture";
  QLabel empty;
  EXPECT_FALSE(LoadProductImage("Pictures\\notes.txt", &empty));
  EXPECT_TRUE(empty.pixmap().isNull());
  EXPECT_TRUE(LoadProductImage("Pictures\\notes.txt", nullptr));  // it exists, that is all without a label
  EXPECT_FALSE(LoadProductImage("Pictures\\missing.jpg", nullptr));

  AppSettings().CatalogoWorking = Folder("no-such-folder");
  AppSettings().DefaultDirSecondaria = Folder("no-such-folder");
  EXPECT_FALSE(LoadProductImage("Pictures\\zo-l120.jpg", &empty));
}

// A picture that already is the copy in the temporary folder is not deleted
// before it would be copied onto itself.
TEST_F(ProductImagesTest, APictureThatIsItsOwnCopyIsUsedInPlace) {
  Picture("tmp/self.jpg", Qt::red, "PNG");
  QLabel label;
  ASSERT_TRUE(LoadProductImage(File("tmp/self.jpg"), &label));
  EXPECT_EQ(Colour(label), QColor(Qt::red).rgb());
  EXPECT_TRUE(fs::is_regular_file(File("tmp/self.jpg")));
}

TEST_F(ProductImagesTest, DrawsThePictureFittedIntoARectangle) {
  QImage canvas(80, 80, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  // Rectangle 59 x 59: box 60 x 60, the 3:2 picture 60 x 40.
  ASSERT_TRUE(DrawProductImage("Pictures\\zo-l120.jpg", &painter, QRect(10, 10, 59, 59),
                               QPainter::CompositionMode_SourceOver));
  EXPECT_FALSE(DrawProductImage("Pictures\\missing.jpg", &painter, QRect(0, 0, 5, 5),
                                QPainter::CompositionMode_SourceOver));
  painter.end();
  EXPECT_EQ(canvas.pixel(10, 10), QColor(Qt::red).rgb());
  EXPECT_EQ(canvas.pixel(68, 49), QColor(Qt::red).rgb());
  EXPECT_EQ(canvas.pixel(40, 50), QColor(Qt::black).rgb());
  EXPECT_EQ(canvas.pixel(2, 2), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace zo
