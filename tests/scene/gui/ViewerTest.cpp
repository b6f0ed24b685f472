// zo-viewer as a user drives it: a script of mouse events run by the viewer
// itself against its view, the view values it prints checked against the
// navigation rules worked out by hand.

#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zo::test {
namespace {

using TFields = std::map<std::string, std::string>;

// "kind a=1 b=x y" lines: every word with "=" is a field; a field runs to the
// end of the line when it is named text.
std::vector<std::pair<std::string, TFields>> ParseLines(const std::string& output) {
  std::vector<std::pair<std::string, TFields>> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, word;
    words >> kind;
    TFields fields;
    while (words >> word) {
      const auto equals = word.find('=');
      if (equals == std::string::npos) continue;
      const std::string name = word.substr(0, equals);
      std::string value = word.substr(equals + 1);
      if (name == "text") {
        std::string rest;
        std::getline(words, rest);
        value += rest;
      }
      fields[name] = value;
    }
    lines.emplace_back(kind, fields);
  }
  return lines;
}

double Num(const TFields& fields, const char* name) { return std::stod(fields.at(name)); }

TEST(Viewer, MouseScriptNavigatesTheView) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run";
  TempFolder folder;
  std::filesystem::copy_file(std::string(ZO_TEST_DATA_DIR) + "/scene/cube.dxf", folder.path() / "cube.dxf");
  const std::filesystem::path script = folder.path() / "script.txt";
  std::ofstream(script) << "view\n"
                           "move 400 300\n"
                           "status\n"
                           "move 5 5\n"
                           "status\n"
                           "button dzoo\n"
                           "press 100 100 left\n"
                           "move 300 200 left\n"
                           "release 300 200 left\n"
                           "view\n"
                           "button dorbit\n"
                           "press 200 200 left\n"
                           "move 260 210 left\n"
                           "release 260 210 left\n"
                           "view\n"
                           "wheel 300 300 120\n"
                           "view\n";
  QProcess viewer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  viewer.setProcessEnvironment(environment);
  viewer.start(ZO_VIEWER_PATH, {"--script", QString::fromStdString(script.string()),
                                QString::fromStdString(folder.path().string()), "cube"});
  ASSERT_TRUE(viewer.waitForFinished(60000));
  ASSERT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
  const auto lines = ParseLines(viewer.readAllStandardOutput().toStdString());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].first, "viewer");

  // The plan, fitted: the hover pixel lies over the cube's box (0..100 x 0..60).
  const TFields& plan = lines[1].second;
  EXPECT_EQ(plan.at("preset"), "0");
  const double scale = Num(plan, "scale"), panX = Num(plan, "panx"), panY = Num(plan, "pany");
  const double height = Num(plan, "height"), width = Num(plan, "width");
  ASSERT_GT(panX + 400 * scale, 0);
  ASSERT_LT(panX + 400 * scale, 100);
  ASSERT_GT(panY + (height - 300) * scale, 0);
  ASSERT_LT(panY + (height - 300) * scale, 60);
  EXPECT_EQ(lines[2].second.at("text"), "cube");
  EXPECT_EQ(lines[2].second.at("cursor"), "55");

  // Off the box, in a corner of the panel: the world point under the mouse.
  EXPECT_EQ(lines[3].second.at("cursor"), "51");
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(lines[3].second.at("text").c_str(), "x = %lf  y = %lf  z = %lf", &x, &y, &z), 3);
  EXPECT_NEAR(x, panX + 5 * scale, 0.006);
  EXPECT_NEAR(y, panY + (height - 5) * scale, 0.006);

  // Zoom window from (100, 100) to (300, 200): 200 x 100 pixels fill the
  // view across; the band's lower-left corner becomes the view's.
  const TFields& zoomed = lines[4].second;
  const double r = std::max(200 / width, 100 / height);
  EXPECT_NEAR(Num(zoomed, "scale"), scale * r, scale * 1e-7);
  EXPECT_NEAR(Num(zoomed, "panx"), panX + 100 * scale, 1e-6);
  EXPECT_NEAR(Num(zoomed, "pany"), panY + (height - 200) * scale, 1e-6);
  EXPECT_EQ(zoomed.at("tool"), "none");

  // Orbit 60 right and 10 down: only the larger, horizontal, movement
  // counts, a turn about the vertical Z axis; the tool stays down.
  const TFields& orbited = lines[5].second;
  EXPECT_EQ(orbited.at("tool"), "dorbit");
  EXPECT_EQ(orbited.at("free"), "1");
  std::vector<double> m;
  std::istringstream turn(orbited.at("turn"));
  for (std::string v; std::getline(turn, v, ',');) m.push_back(std::stod(v));
  ASSERT_EQ(m.size(), 9u);
  EXPECT_NEAR(m[8], 1, 1e-6);
  EXPECT_NEAR(m[2], 0, 1e-6);
  EXPECT_NEAR(m[5], 0, 1e-6);
  EXPECT_NEAR(m[0], m[4], 1e-6);
  EXPECT_NEAR(m[1], -m[3], 1e-6);
  EXPECT_GT(std::fabs(m[1]), 0.01);
  EXPECT_EQ(Num(orbited, "scale"), Num(zoomed, "scale"));

  // One wheel notch forward: the view inset by 36 pixels on every side,
  // about the viewport's centre.
  const TFields& wheeled = lines[6].second;
  const double zoomedScale = Num(zoomed, "scale");
  const double inset = std::max((width - 73) / width, (height - 73) / height);
  EXPECT_NEAR(Num(wheeled, "scale"), zoomedScale * inset, zoomedScale * 1e-7);
  EXPECT_NEAR(Num(wheeled, "panx"), Num(zoomed, "panx") + width / 2 * zoomedScale * (1 - inset), 1e-6);
  EXPECT_NEAR(Num(wheeled, "pany"), Num(zoomed, "pany") + height / 2 * zoomedScale * (1 - inset), 1e-6);
  EXPECT_EQ(wheeled.at("tool"), "none");
}

}  // namespace
}  // namespace zo::test
