// The EULUMDAT reader of the luminaire-data component: a file as the writer
// lays it out reads whatever its line ends, and a value outside its field's
// range, or a file cut short, is refused with the line and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "export/EulumdatReader.h"

namespace zo {
namespace {

// A rotational file: Mc 4 planes 90° apart, 3 gamma angles 45° apart, one
// stored plane of 3 intensities. Line k of the file is element k - 1.
std::vector<std::string> RotationalFile() {
  std::vector<std::string> lines = {"Zo Lighting/Lab", "1", "1", "4", "90.0", "3", "45.0", "report", "name",
                                    "number", "SOURCE_1.LDT", "11/12/2005/Tavrel"};
  for (int i = 0; i < 9; ++i) lines.push_back("100");
  for (const char* line : {"100", "85", "1.00", "0.00", "1", "2", "LED 5W", "1480", "nw/4000", "1B/85", "10.50"})
    lines.push_back(line);
  for (int i = 0; i < 10; ++i) lines.push_back("0.500000");
  for (const char* line : {"0.0", "90.0", "180.0", "270.0", "0.0", "45.0", "90.0", "318.3", "225.1", "0.0"})
    lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::string RefusalOf(const std::string& bytes) {
  try {
    ReadEulumdat(bytes);
  } catch (const TEulumdatError& error) {
    return error.what();
  }
  return "read";
}

TEST(ReadEulumdat, ReadsTheLayoutWhateverTheLineEnds) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const TEulumdatFile file = ReadEulumdat(Joined(RotationalFile(), end));
    EXPECT_EQ(file.Mc, 4) << int{end[0]};
    EXPECT_EQ(file.LampSets.at(0).TotalFlux, 1480);
    ASSERT_EQ(file.Planes.size(), 1u);
    EXPECT_EQ(file.Planes[0], (std::vector<double>{318.3, 225.1, 0.0}));
  }
}

TEST(ReadEulumdat, RefusesValuesOutsideTheirFieldWithLineAndField) {
  const struct {
    int line;
    const char* value;
    const char* message;
  } cases[] = {
      {5, "-15", "line 5: Dc: out of its range 0..360"},
      {7, "-45", "line 7: Dg: out of its range 0..180"},
      {22, "-1", "line 22: DFF: out of its range 0..100"},
      {22, "1e308", "line 22: DFF: out of its range 0..100"},
      {23, "-1", "line 23: LORL: out of its range 0..100"},
      {24, "-2.00", "line 24: conversion factor: below 0"},
      {33, "2", "line 33: direct ratio: out of its range 0..1"},
      {37, "-1", "line 37: direct ratio: out of its range 0..1"},
      {44, "-90.0", "line 44: C angle: out of its range 0..360"},
      {48, "-45.0", "line 48: gamma angle: out of its range 0..180"},
      {50, "-318.3", "line 50: intensity: out of its range 0..10000000"},
      {51, "1e308", "line 51: intensity: out of its range 0..10000000"},
      {51, "nan", "line 51: intensity: not a number"},
      {4, "four", "line 4: Mc: not a number"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = RotationalFile();
    lines.at(static_cast<std::size_t>(c.line - 1)) = c.value;
    EXPECT_EQ(RefusalOf(Joined(lines, "\r\n")), c.message) << c.value;
  }
}

TEST(ReadEulumdat, RefusesAFileCutShortAtItsLine) {
  // Cut after a whole line: the next field is missing.
  std::vector<std::string> lines = RotationalFile();
  lines.pop_back();
  const std::string shorter = Joined(lines, "\r");
  EXPECT_EQ(RefusalOf(shorter), "line 52: intensity: the file ends early");
  // A file of CR line ends cut inside line 30 is told at line 30, not line 2.
  const std::string crOnly = Joined(RotationalFile(), "\r");
  const std::size_t line30 = [&] {
    std::size_t at = 0;
    for (int i = 0; i < 29; ++i) at = crOnly.find('\r', at) + 1;
    return at;
  }();
  EXPECT_EQ(RefusalOf(crOnly.substr(0, line30 + 2)), "line 30: colour appearance: the file ends inside this line");
}

// A file of the shape given: planes of the symmetry, each value telling its
// plane and gamma index (100·(plane + 1) + j), lamp sets field by field.
struct TShape {
  int isym = 1;
  std::vector<std::string> c = {"0.0", "90.0", "180.0", "270.0"};
  std::string dc = "90.0";
  std::vector<std::string> gamma = {"0.0", "45.0", "90.0"};
  std::string dg = "45.0";
  int lampSets = 1;
};

int PlanesOf(int isym, int mc) {
  return isym == 1 ? 1 : isym == 2 || isym == 3 ? mc / 2 + 1 : isym == 4 ? mc / 4 + 1 : mc;
}

std::vector<std::string> LinesOf(const TShape& shape) {
  const int mc = static_cast<int>(shape.c.size());
  const int ng = static_cast<int>(shape.gamma.size());
  std::vector<std::string> lines = {"Zo Lighting/Lab",     "1",        std::to_string(shape.isym),
                                    std::to_string(mc),    shape.dc,   std::to_string(ng),
                                    shape.dg,              "report",   "name",
                                    "number",              "S.LDT",    "11/12/2005/Tavrel"};
  for (int i = 0; i < 9; ++i) lines.push_back("100");
  for (const char* line : {"100", "85", "1.00", "0.00"}) lines.push_back(line);
  lines.push_back(std::to_string(shape.lampSets));
  const std::vector<std::vector<std::string>> sets = {{"2", "1"},         {"LED 5W", "LED 3W"}, {"1480", "740"},
                                                      {"nw/4000", "ww/3000"}, {"1B/85", "1A/90"},  {"10.50", "5.25"}};
  for (const auto& field : sets)
    for (int set = 0; set < shape.lampSets; ++set) lines.push_back(field[static_cast<std::size_t>(set)]);
  for (int i = 0; i < 10; ++i) lines.push_back("0.500000");
  lines.insert(lines.end(), shape.c.begin(), shape.c.end());
  lines.insert(lines.end(), shape.gamma.begin(), shape.gamma.end());
  for (int p = 0; p < PlanesOf(shape.isym, mc); ++p)
    for (int j = 0; j < ng; ++j) lines.push_back(std::to_string(100 * (p + 1) + j));
  return lines;
}

// Every shape a valid file may take reads, with all its planes and values:
// each symmetry, one hemisphere, uneven angles (Dc or Dg 0), two lamp sets,
// a signed number, a last line without its end, blank lines at the end.
TEST(ReadEulumdat, ReadsEveryValidShape) {
  TShape none;
  none.isym = 0;
  TShape aboutC0 = none;
  aboutC0.isym = 2;
  TShape aboutC90 = none;
  aboutC90.isym = 3;
  TShape aboutBoth = none;
  aboutBoth.isym = 4;
  TShape lower;
  lower.gamma = {"90.0", "135.0", "180.0"};
  TShape upper;
  upper.gamma = {"0.0", "30.0", "60.0", "90.0"};
  upper.dg = "30.0";
  TShape uneven = none;
  uneven.c = {"0.0", "30.0", "100.0", "250.0"};
  uneven.dc = "0.0";
  uneven.gamma = {"0.0", "10.0", "40.0", "90.0"};
  uneven.dg = "0";
  TShape sevenPlanes = none;
  sevenPlanes.c = {"0.0", "51.4", "102.9", "154.3", "205.7", "257.1", "308.6"};
  sevenPlanes.dc = "51.4";
  TShape twoSets;
  twoSets.lampSets = 2;
  const struct {
    const char* what;
    TShape shape;
    std::string end;  // after the last line
    std::size_t planes;
  } cases[] = {
      {"no symmetry", none, "\r\n", 4},
      {"about C0-C180", aboutC0, "\r\n", 3},
      {"about C90-C270", aboutC90, "\r\n", 3},
      {"about both planes", aboutBoth, "\r\n", 2},
      {"rotational, lower hemisphere", lower, "\r\n", 1},
      {"rotational, upper hemisphere", upper, "\r\n", 1},
      {"uneven C and gamma angles", uneven, "\r\n", 4},
      {"seven planes 51.4° apart", sevenPlanes, "\r\n", 7},
      {"two lamp sets", twoSets, "\r\n", 1},
      {"no end after the last line", none, "", 4},
      {"blank lines after the data", none, "\r\n\r\n \r\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = LinesOf(c.shape);
    std::string bytes = Joined(lines, "\r\n");
    bytes.resize(bytes.size() - 2);
    bytes += c.end;
    TEulumdatFile file;
    ASSERT_NO_THROW(file = ReadEulumdat(bytes)) << RefusalOf(bytes);
    ASSERT_EQ(file.Planes.size(), c.planes);
    EXPECT_EQ(file.Planes.back().back(),
              100.0 * static_cast<double>(c.planes) + static_cast<double>(c.shape.gamma.size() - 1));
    EXPECT_EQ(file.GammaAngles.size(), c.shape.gamma.size());
    ASSERT_EQ(file.LampSets.size(), static_cast<std::size_t>(c.shape.lampSets));
    EXPECT_EQ(file.LampSets.back().LampType, c.shape.lampSets == 2 ? "LED 3W" : "LED 5W");
    EXPECT_EQ(file.LampSets.back().Wattage, c.shape.lampSets == 2 ? 5.25 : 10.5);
  }

  // A leading "+" is a sign, not a fault.
  std::vector<std::string> signed_ = LinesOf(none);
  signed_.back() = "+5.0";
  EXPECT_EQ(ReadEulumdat(Joined(signed_, "\r\n")).Planes.back().back(), 5.0);
  signed_.back() = "+-5.0";
  EXPECT_EQ(RefusalOf(Joined(signed_, "\r\n")), "line 61: intensity: not a number");
}

// What real files carry after their data, and angles written with fewer
// decimals than their spacing has, read as the data say; an angle farther
// from its step than the rounding of what is written is still refused.
TEST(ReadEulumdat, TakesEndPaddingAndAnglesWithinTheirWrittenRounding) {
  TShape none;
  none.isym = 0;
  for (const std::string& padding : {std::string("\x1a"), std::string(37, '\0'), std::string("\x1a") + std::string(3, '\0'),
                                     std::string("\x1a junk a DOS copy left"), std::string("\r\n\x1a")}) {
    SCOPED_TRACE(static_cast<int>(padding[0]));
    const std::string bytes = Joined(LinesOf(none), "\r\n") + padding;
    TEulumdatFile file;
    ASSERT_NO_THROW(file = ReadEulumdat(bytes)) << RefusalOf(bytes);
    EXPECT_EQ(file.Planes.back().back(), 402.0);
  }
  // A Ctrl-Z inside the data ends the file there.
  std::string cut = Joined(LinesOf(none), "\r\n");
  cut.insert(cut.size() - 5, "\x1a");
  EXPECT_EQ(RefusalOf(cut), "line 61: intensity: the file ends early");

  // 16 planes of 22.5° written as whole degrees: each is within half a degree
  // of its value, each step within a degree and five hundredths of Dc "22.5".
  TShape whole = none;
  whole.c.clear();
  for (int i = 0; i < 16; ++i) whole.c.push_back(std::to_string(static_cast<int>(std::lround(i * 22.5 + 1e-9))));
  whole.dc = "22.5";
  EXPECT_EQ(RefusalOf(Joined(LinesOf(whole), "\r\n")), "read");
  // Two decimals allow a step of 51.43 written as 51.4 to drift by 0.055 at most.
  TShape fine = none;
  fine.c = {"0.00", "51.43", "102.86", "154.29", "205.71", "257.14", "308.57"};
  fine.dc = "51.4";
  EXPECT_EQ(RefusalOf(Joined(LinesOf(fine), "\r\n")), "read");
  TShape drifting = fine;
  drifting.c[3] = "154.40";  // 0.20 from 3 x "51.4", more than 0.005 + 0.005 + 3 x 0.05
  EXPECT_EQ(RefusalOf(Joined(LinesOf(drifting), "\r\n")), "line 46: C angle: not 3 x Dc from the first");
  TShape wholeOff = whole;
  wholeOff.c[2] = "47";  // 2 from 2 x 22.5, more than 0.5 + 0.5 + 2 x 0.05
  EXPECT_EQ(RefusalOf(Joined(LinesOf(wholeOff), "\r\n")), "line 45: C angle: not 2 x Dc from the first");
}

// Each angle stands at i steps from the first within its own rounding, the
// first's and i times the step's: a step a little off, each within the
// rounding of its neighbour, drifts away from the grid and is refused where
// the drift shows; the rounding of a number follows its exponent.
TEST(ReadEulumdat, HoldsEachAngleToItsPlaceOnTheGrid) {
  TShape none;
  none.isym = 0;
  TShape c23 = none;  // 16 planes 23° apart announced as 22.5°
  c23.c.clear();
  for (int i = 0; i < 16; ++i) c23.c.push_back(std::to_string(23 * i));
  c23.dc = "22.5";
  TShape gamma3 = none;  // 37 gamma angles 3° apart announced as 2.5°
  gamma3.gamma.clear();
  for (int i = 0; i < 37; ++i) gamma3.gamma.push_back(std::to_string(3 * i));
  gamma3.dg = "2.5";
  const auto c225 = [&](const char* fifth) {
    TShape shape = none;
    shape.c = {"0.0", "22.5", "45.0", "67.5", "90.0", fifth, "135.0", "157.5",
               "180.0", "202.5", "225.0", "247.5", "270.0", "292.5", "315.0", "337.5"};
    shape.dc = "22.5";
    return shape;
  };
  const struct {
    const char* what;
    TShape shape;
    std::string refusal;
  } cases[] = {
      {"C 0, 23 .. 345 under Dc 22.5", c23, "line 46: C angle: not 3 x Dc from the first"},
      {"gamma 0, 3 .. 108 under Dg 2.5", gamma3, "line 50: gamma angle: not 3 x Dg from the first"},
      {"112.5 written 112", c225("112"), "read"},
      {"112.5 written 1.12e+02", c225("1.12e+02"), "read"},
      {"112.5 written 1.125E+02", c225("1.125E+02"), "read"},
      {"112.5 written 1.1e2", c225("1.1e2"), "read"},
      {"112.5 written 1125e-1", c225("1125e-1"), "read"},
      {"112.5 written 1.13e+02", c225("1.13e+02"), "read"},
      {"115 written 1.15e+02", c225("1.15e+02"), "line 48: C angle: not 5 x Dc from the first"},
      {"113.5 written 1.135e+02", c225("1.135e+02"), "line 48: C angle: not 5 x Dc from the first"},
      {"120 written 1.2e+02", c225("1.2e+02"), "line 48: C angle: not 5 x Dc from the first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RefusalOf(Joined(LinesOf(c.shape), "\r\n")), c.refusal);
  }
}

// Random spacings written with 0 to 3 decimals, fixed or with an exponent,
// over angles written the same ways: every such file reads, however far i
// roundings of Dc take the last angle; one angle moved past what its own
// rounding, the first's and i times Dc's allow is refused at its line.
TEST(ReadEulumdat, RandomRoundingsReadAndADriftPastThemIsRefused) {
  std::mt19937 random(10442);
  const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  // A number with `digits` decimals, fixed or as mantissa and exponent, and
  // half a unit of its last written digit.
  const auto written = [&](double value, int digits, bool exponent, double& rounding) {
    char text[32];
    const int power = value > 0 ? std::max(static_cast<int>(std::floor(std::log10(value))), 0) : 0;
    std::snprintf(text, sizeof text, exponent ? "%.*e" : "%.*f", exponent ? digits + power : digits, value);
    const std::string number(text);
    const std::size_t e = number.find('e');
    const std::size_t point = number.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(std::min(e, number.size()) - point - 1);
    rounding = 0.5 * std::pow(10.0, (e == std::string::npos ? 0 : std::stoi(number.substr(e + 1))) - decimals);
    return number;
  };
  int refused = 0;
  for (int n = 0; n < 300; ++n) {
    const int mc = pick(4, 72);
    const double dc = 360.0 / mc;
    TShape shape;
    shape.isym = 0;
    shape.c.clear();
    double dcRounding = 0;
    shape.dc = written(dc, pick(0, 3), pick(0, 1) == 1, dcRounding);
    const double dcRead = std::stod(shape.dc);
    std::vector<double> roundings;
    for (int i = 0; i < mc; ++i) {
      double rounding = 0;
      shape.c.push_back(written(i * dc, pick(1, 3), pick(0, 1) == 1, rounding));
      roundings.push_back(rounding);
    }
    SCOPED_TRACE("Mc " + std::to_string(mc) + ", Dc " + shape.dc + ", last " + shape.c.back());
    ASSERT_EQ(RefusalOf(Joined(LinesOf(shape), "\r\n")), "read");

    // Moved by more than the roundings allow and less than rising needs.
    const int j = pick(1, mc - 1);
    const double allowed = roundings[0] + j * dcRounding;
    const double moved = allowed + 0.0005 + 0.01 * pick(1, 20);
    if (moved > dc / 2 - 0.5) continue;
    double unused = 0;
    shape.c[static_cast<std::size_t>(j)] = written(j * dcRead + (pick(0, 1) == 1 ? moved : -moved), 3, false, unused);
    EXPECT_EQ(RefusalOf(Joined(LinesOf(shape), "\r\n")),
              "line " + std::to_string(43 + j) + ": C angle: not " + std::to_string(j) + " x Dc from the first");
    ++refused;
  }
  EXPECT_GT(refused, 150);
}

// Counts, symmetries and angles that disagree with the data would be read
// shifted or cut: such a file is refused at the line where it shows.
TEST(ReadEulumdat, RefusesWhatItWouldMisread) {
  TShape none;
  none.isym = 0;
  TShape sixPlanes = none;
  sixPlanes.c = {"0.0", "60.0", "120.0", "180.0", "240.0", "300.0"};
  sixPlanes.dc = "60.0";
  TShape unevenAngles = none;
  unevenAngles.dc = "0.0";
  unevenAngles.dg = "0.0";
  TShape fivePlanes = none;
  fivePlanes.c = {"0.0", "72.0", "144.0", "216.0", "288.0"};
  fivePlanes.dc = "72.0";
  const struct {
    const char* what;
    TShape shape;
    int line;  // 0: append a line
    std::string value;
    std::string message;
  } cases[] = {
      // Lines 43-46 hold the C angles, 47-49 the gamma angles, 50-61 the
      // intensities of the four planes.
      {"Ng 2 with 3 gamma angles", none, 6, "2", "line 57: end of the file: a line the header does not announce"},
      {"Ng 4 with 3 gamma angles", none, 6, "4", "line 50: gamma angle: not 3 x Dg from the first"},
      {"Isym 0 turned 2", none, 3, "2", "line 59: end of the file: a line the header does not announce"},
      {"a junk line after the data", none, 0, "junk", "line 62: end of the file: a line the header does not announce"},
      {"C angles out of order", unevenAngles, 45, "20.0", "line 45: C angle: not above the one before"},
      {"a C angle repeated", unevenAngles, 45, "90.0", "line 45: C angle: not above the one before"},
      {"C angles not Dc apart", none, 46, "300.0", "line 46: C angle: not 3 x Dc from the first"},
      {"gamma angles out of order", unevenAngles, 48, "95.0", "line 49: gamma angle: not above the one before"},
      {"gamma angles not Dg apart", none, 49, "95.0", "line 49: gamma angle: not 2 x Dg from the first"},
      {"Isym 4 with Mc 6", sixPlanes, 3, "4", "line 4: Mc: not a multiple of 4 as Isym 4 needs"},
      {"Isym 2 with Mc 5", fivePlanes, 3, "2", "line 4: Mc: not a multiple of 2 as Isym 2 needs"},
      // Six planes 60° apart have no C90 nor C270 to mirror about.
      {"Isym 3 with Mc 6", sixPlanes, 3, "3", "line 4: Mc: not a multiple of 4 as Isym 3 needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = LinesOf(c.shape);
    if (c.line == 0) {
      lines.push_back(c.value);
    } else {
      lines.at(static_cast<std::size_t>(c.line - 1)) = c.value;
    }
    EXPECT_EQ(RefusalOf(Joined(lines, "\r\n")), c.message);
  }
}

}  // namespace
}  // namespace zo
