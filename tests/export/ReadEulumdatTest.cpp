// The EULUMDAT reader of the luminaire-data component: a file as the writer
// lays it out reads whatever its line ends, and a value outside its field's
// range, or a file cut short, is refused with the line and the field.

#include <gtest/gtest.h>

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
  const std::string whole = Joined(RotationalFile(), "\r\n");
  // Cut inside the last number: "0.0" lost its ".0" and its line end.
  EXPECT_EQ(RefusalOf(whole.substr(0, whole.size() - 4)), "line 52: intensity: the file ends inside this line");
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

}  // namespace
}  // namespace zo
