// The catalogue page on the X server, drawn into
// <build>/screenshots/catalogue-page.png for a person to look at: the tree
// of a fixture descriptor after a value change (an attribute made
// unavailable carries its overlay) and the value list of a body attribute
// with its state and catalogue pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "config/gui/CatalogueViewsFixture.h"
#include "config/gui/CataloguePage.h"
#include "config/gui/MenuTreeModel.h"
#include "WindowWait.h"

namespace zo::test {
namespace {

bool EnsureXcbApplication() {
  if (QApplication::instance() != nullptr) return true;
  if (std::getenv("DISPLAY") == nullptr) return false;
  qputenv("QT_QPA_PLATFORM", "xcb");
  static int argc = 1;
  static char name[] = "zo_config_gui_screenshot_tests";
  static char* argv[] = {name, nullptr};
  static const QApplication* application = new QApplication(argc, argv);
  (void)application;
  return true;
}

class CataloguePageScreenshot : public CatalogueViewsFixture {};

TEST_F(CataloguePageScreenshot, TreeAndValueListOfAFixtureDescriptor) {
  if (!EnsureXcbApplication()) GTEST_SKIP() << "no X display: run under xvfb-run";
  const std::map<std::int32_t, std::string> texts{
      {200875, "Code"}, {2005, "Description"}, {204673, "Article"}, {70012, "None"}};
  engine_.TextById = [texts](std::int32_t number) {
    const auto text = texts.find(number);
    return text == texts.end() ? std::string() : text->second;
  };
  Rows({{1, 1, "PROVE", 1, "LUMS", "Luminaires"},
        {2, 1, "LUMS", 1, "LUM", "Linear luminaire", "LUM"},
        {3, 1, "LUMS", 2, "SPOT", "Spotlight", "SPOT"},
        {4, 1, "PROVE", 2, "ACC", "Accessories"}});
  TCataloguePage page(views_);
  page.resize(720, 380);
  Build();
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, zo::test::kWindowWaitMs));
  page.TreeView()->expandAll();
  page.TreeView()->setCurrentIndex(page.TreeModel()->IndexOf(Find("Mounting")));
  ASSERT_TRUE(page.OpenNode(Find("Mounting")));
  views_.Values.Selected = 2;  // POLE: the cable becomes unavailable
  std::string message;
  ASSERT_TRUE(views_.HandleValueListMouse(false, message));
  page.TreeView()->setCurrentIndex(page.TreeModel()->IndexOf(Find("Body")));
  ASSERT_TRUE(page.OpenNode(Find("Body")));
  QApplication::processEvents();

  const QImage shot = page.grab().toImage();
  const std::filesystem::path folder = std::filesystem::path(ZO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "catalogue-page.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  EXPECT_EQ(shot.size(), QSize(720, 380));
  EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), shot.size());
}

}  // namespace
}  // namespace zo::test
