// The module combinations of long lines and of random ones against the
// plain enumeration of ModuleLineEnumeration.h: the built-ins must keep
// exactly the candidates it keeps.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CellsReached.h"
#include "ConfRuleFixture.h"
#include "ModuleLineEnumeration.h"
#include "config/LineSet.h"
#include "config/ModuleCombination.h"

namespace zo::test {
namespace {

std::string LispList(const std::vector<Module>& modules, bool codes) {
  std::string text = "'(";
  for (const Module& m : modules) text += (codes ? "\"" + m.code + "\"" : std::to_string(std::lround(m.length))) + " ";
  return text + ")";
}

// The n-th element of a list.
const TLvCell* Nth(const TLvCell* list, int n) {
  for (; n > 0; --n) list = TLvCell::Cdr(list);
  return TLvCell::Car(list);
}

class ConfCombineSearchTest : public ConfRuleTest {
 protected:
  // The answer of mode 0 (alive until the next evaluation).
  const TLvCell* Answer(const char* name, const LineCase& line) {
    const std::string call = std::string("(") + name + " " + std::to_string(line.target) + " " +
                             std::to_string(line.minEl) + " 0 0 " + LispList(line.first, false) + " " +
                             LispList(line.first, true) + " " + LispList(line.second, false) + " " +
                             LispList(line.second, true) + " 0)";
    return core.EvalText(call, false);
  }

  // The candidates of mode 0, and the total of the first (the closest).
  std::pair<std::multiset<std::string>, double> Combine(const char* name, const LineCase& line) {
    std::multiset<std::string> candidates;
    double closest = 0;
    const TLvCell* result = Answer(name, line);
    for (const TLvCell* link = result; !IsNil(link); link = TLvCell::Cdr(link)) {
      const TLvCell* field = TLvCell::Cdr(TLvCell::Cdr(TLvCell::Car(link)));
      const std::string lengths = TLvCell::AsText(TLvCell::Car(field));
      const std::string codes = TLvCell::AsText(TLvCell::Car(TLvCell::Cdr(field)));
      if (link == result) closest = TLvCell::AsFloat(TLvCell::Car(TLvCell::Cdr(TLvCell::Cdr(field))));
      candidates.insert(Canonical(lengths, codes));
    }
    return {candidates, closest};
  }
};

const std::vector<Module> kEightDown = {{800, "B8"}, {700, "B7"}, {600, "B6"}, {500, "B5"},
                                        {400, "B4"}, {300, "B3"}, {200, "B2"}, {100, "B1"}};

// In the first two, lines of exactly the target exist only after the last
// first module, which the search reaches after every sequence that starts
// with the others.
TEST_F(ConfCombineSearchTest, LongLinesKeepEveryCandidateOfTheFullEnumeration) {
  struct Search {
    const char* name;
    bool first;
    LineCase line;
    std::size_t count;  // candidates of the full enumeration
    long evaluations;   // its evaluations, at least
    double closest;     // the total of the first candidate
  };
  const Search searches[] = {
      // 6400 from 333 or 400 and five modules of 800 down to 100, then
      // three of 800: nine positions.
      {"LV_Combine", false, {6400, 6, {{333, "A3"}, {400, "A4"}}, kEightDown}, 341, 1'780'000, 6400},
      // 5600 from 333, 350 or 400, five modules, then two of 800.
      {"LV_Combine1", true, {5600, 6, {{333, "A3"}, {350, "A35"}, {400, "A4"}}, kEightDown}, 447, 1'260'000, 5600},
      // 13700 over twelve positions: five from the second list, two that
      // hold the longest module, and four that may stay empty. Totals are
      // whole hundreds; the closest is the longest line, 600 + 11 x 1200.
      {"LV_Combine",
       false,
       {13700, 6, {{300, "A3"}, {600, "A6"}}, {{1200, "B12"}, {900, "B9"}, {600, "B6"}, {300, "B3"}}},
       9,
       200'000,
       13800},
  };
  for (const Search& search : searches) {
    SCOPED_TRACE(search.name);
    const Enumeration reference = Enumerated(search.line, search.first);
    EXPECT_EQ(reference.candidates.size(), search.count);
    EXPECT_GT(reference.evaluations, search.evaluations);
    const auto [candidates, closest] = Combine(search.name, search.line);
    EXPECT_EQ(candidates.size(), reference.candidates.size());
    EXPECT_TRUE(candidates == reference.candidates);
    EXPECT_EQ(closest, search.closest);
  }
}

// The candidates of the search itself, without the rule's answer: the
// thousands of candidate lists of a big line would take the time.
std::multiset<std::string> Searched(const LineCase& line, bool first) {
  const auto modules = [](const std::vector<Module>& list) {
    std::vector<conf_builtins::TModule> result;
    for (const Module& m : list) result.push_back({m.length, m.code});
    return result;
  };
  std::multiset<std::string> candidates;
  const conf_builtins::TModuleCombinations found =
      conf_builtins::CombineModules(line.target, line.minEl, modules(line.first), modules(line.second), first);
  for (const conf_builtins::TCombineRec& rec : found.candidates)
    candidates.insert(Canonical(found.Lengths(rec), found.Codes(rec)));
  return candidates;
}

// Eleven positions from a second list of three sizes: 2 x 4^11 tuples.
// The rule's answer holds the 57,508 candidates ordered by distance, in
// little more than a cell each: the candidates that read alike once ordered
// (57 sets of modules) share their list, and all share the cells of their
// numbers and codes.
TEST_F(ConfCombineSearchTest, ElevenPositionsOfThreeSizesKeepEveryCandidate) {
  const LineCase many = {14000, 12, {{560, "S56"}, {1120, "S112"}}, {{1400, "M140"}, {1120, "M112"}, {560, "M56"}}};
  const Enumeration reference = Enumerated(many, true);
  EXPECT_EQ(reference.candidates.size(), 57'508U);
  EXPECT_TRUE(Searched(many, true) == reference.candidates);

  const TLvCell* answer = Answer("LV_Combine1", many);
  std::multiset<std::string> candidates;
  std::multiset<long> totals;
  double lastKey = -1;
  bool ordered = true;
  // The texts of the candidates that share them are read once.
  std::map<std::pair<const TLvCell*, const TLvCell*>, std::string> read;
  for (const TLvCell* link = answer; !IsNil(link); link = TLvCell::Cdr(link)) {
    const TLvCell* rec = TLvCell::Car(link);
    const auto [text, added] = read.try_emplace({Nth(rec, 2), Nth(rec, 3)});
    if (added) text->second = Canonical(TLvCell::AsText(Nth(rec, 2)), TLvCell::AsText(Nth(rec, 3)));
    candidates.insert(text->second);
    totals.insert(std::lround(TLvCell::AsFloat(Nth(rec, 4))));
    const double key = std::fabs(TLvCell::AsFloat(Nth(rec, 5))) * 100000 + TLvCell::AsFloat(Nth(rec, 6));
    ordered = ordered && key >= lastKey;
    lastKey = key;
  }
  EXPECT_TRUE(candidates == reference.candidates);
  EXPECT_TRUE(totals == reference.totals);
  EXPECT_TRUE(ordered);
  EXPECT_LT(CellsReached(answer), 2 * reference.candidates.size());
}

// Seventeen positions of two sizes (2 x 3^17 tuples) are held to the
// enumeration in the benchmark, here to its figures and, over fewer
// positions, to the enumeration itself.
TEST_F(ConfCombineSearchTest, SeventeenPositionsOfTwoSizesKeepEveryCandidate) {
  // 6400 from 333 or 400, then seventeen positions of 800, 700 or none.
  const LineCase eighteen = {6400, 18, {{333, "A3"}, {400, "A4"}}, {{800, "B8"}, {700, "B7"}}};
  const auto [lines, best] = Combine("LV_Combine", eighteen);
  EXPECT_EQ(lines.size(), 514U);
  EXPECT_EQ(best, 6400);
  EXPECT_TRUE(Searched(eighteen, false) == lines);
  // Each reads "length/code|length/code,length/code,...".
  std::size_t exact = 0;
  for (std::string line : lines) {
    std::replace(line.begin(), line.end(), '|', ',');
    long total = 0;
    for (std::size_t at = 0; at < line.size(); at = line.find(',', at) + 1) total += std::stol(line.substr(at));
    exact += total == 6400 ? 1 : 0;
  }
  EXPECT_EQ(exact, 70U);
  // The same line over fewer positions, where the enumeration is quick.
  for (int minEl = 9; minEl <= 12; ++minEl) {
    SCOPED_TRACE(minEl);
    LineCase fewer = eighteen;
    fewer.minEl = minEl;
    EXPECT_TRUE(Combine("LV_Combine", fewer).first == Enumerated(fewer, false).candidates);
  }
}

// Random lines with lists of one to four modules, modules of no length,
// equal lengths under other codes, codes shared, and up to twelve
// positions: the candidates, which depend on the order of the visits, are
// those of the enumeration. Among them are lines whose first module
// already goes past the target and lines whose first kept sequence is
// short and comes again after a few others.
TEST_F(ConfCombineSearchTest, RandomLinesKeepEveryCandidateOfTheEnumeration) {
  std::mt19937 random(20261214);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const int lengths[] = {0, -5, 150, 200, 300, 333, 400, 600, 700, 800, 1200};
  const char* codes[] = {"P", "Q", "R"};
  const auto modules = [&](int count) {
    std::vector<Module> list;
    for (int i = 0; i < count; ++i) list.push_back({double(lengths[pick(0, 10)]), codes[pick(0, 2)]});
    return list;
  };
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    const bool first = round % 2 == 1;
    const LineCase line = {double(pick(0, 60) * 100 + pick(0, 1) * 50), pick(0, 6), modules(pick(1, 3)),
                           modules(pick(1, 4))};
    SCOPED_TRACE(testing::Message() << "round " << round << " target " << line.target << " MinEl " << line.minEl);
    // Without a module of some length there is no longest one to repeat.
    if (std::none_of(line.second.begin(), line.second.end(), [](const Module& m) { return m.length > 0; })) continue;
    EXPECT_TRUE(Searched(line, first) == Enumerated(line, first).candidates);
    // Every tenth also as the rule asks for it.
    if (round % 10 == 0) {
      EXPECT_TRUE(Combine(first ? "LV_Combine1" : "LV_Combine", line).first == Searched(line, first));
    }
    ++compared;
  }
  EXPECT_GT(compared, 1300);
}

// Lines that differ in a module, in their length or by a trailing zero are
// told apart, and each is known again, also after the set has grown.
TEST(ModuleCombination, ALineSetKeepsEachLineOnce) {
  std::vector<std::vector<std::uint8_t>> lines = {{}, {0}, {0, 0}, {1}, {1, 0}, {0, 1}, {1, 2, 3}, {3, 2, 1}};
  for (int i = 0; i < 1000; ++i)
    lines.push_back({static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 7});
  conf_builtins::TLineSet set;
  for (const std::vector<std::uint8_t>& line : lines) EXPECT_TRUE(set.Insert(line));
  for (const std::vector<std::uint8_t>& line : lines) EXPECT_FALSE(set.Insert(line));
}

// A second list of many nearly equal modules over forty positions makes
// more lines than any rule can use: the search ends with an error rather
// than with the lines it found so far.
TEST(ModuleCombination, ASearchPastItsLimitsEndsWithAnError) {
  using conf_builtins::CombineModules;
  const auto modules = [](int count, int from) {
    std::vector<conf_builtins::TModule> list;
    for (int i = 0; i < count; ++i) list.push_back({double(from + i), "m" + std::to_string(i)});
    return list;
  };
  EXPECT_THROW(CombineModules(2000, 40, modules(1, 600), modules(39, 100), false, {.steps = 100'000}),
               conf_builtins::ECombineLimit);
  EXPECT_THROW(CombineModules(2000, 40, modules(1, 600), modules(39, 100), false, {.candidates = 1000}),
               conf_builtins::ECombineLimit);
  // Far below both, the long line of 514 candidates.
  const std::vector<conf_builtins::TModule> first = {{333, "A3"}, {400, "A4"}};
  const std::vector<conf_builtins::TModule> second = {{800, "B8"}, {700, "B7"}};
  EXPECT_EQ(CombineModules(6400, 18, first, second, false, {.steps = 100'000, .candidates = 514}).candidates.size(),
            514U);
  EXPECT_THROW(CombineModules(6400, 18, first, second, false, {.candidates = 513}), conf_builtins::ECombineLimit);
}

}  // namespace
}  // namespace zo::test
