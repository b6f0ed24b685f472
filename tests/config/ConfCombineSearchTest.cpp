// The module combinations of long lines against a plain enumeration written
// here: every tuple of positions visited in order, each evaluated from its
// first position, as the rules define the search. The built-ins must keep
// exactly the candidates it keeps.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConfRuleFixture.h"

namespace zo::test {
namespace {

struct Module {
  double length;
  std::string code;
};

struct LineCase {
  double target;
  int minEl;
  std::vector<Module> first, second;
};

std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? "-" : "") + pieces[i];
  return text;
}

std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '-')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

// A candidate whatever the order of its modules after the first:
// "first length/first code|length/code,length/code,...". Candidates that
// differ only in that order are distinct but read alike once the built-in
// has ordered them, so the candidates are compared as multisets.
std::string Canonical(const std::string& lengths, const std::string& codes) {
  const std::vector<std::string> l = Pieces(lengths), c = Pieces(codes);
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < l.size(); ++i) rest.push_back(l[i] + "/" + c.at(i));
  std::sort(rest.begin(), rest.end());
  std::string text = l[0] + "/" + c.at(0) + "|";
  for (const std::string& piece : rest) text += piece + ",";
  return text;
}

// The enumeration, literally: positions 1..N each count from 0 to their
// number of choices, position 1 outermost; an unchosen position ends the
// evaluation and the count goes on at that position.
std::multiset<std::string> Enumerated(const LineCase& line, bool first, long* evaluations) {
  std::vector<Module> a = line.first, b = line.second;
  double minLen = 2147483647.0, maxLen = -2147483647.0;
  std::size_t maxIdx = 0;
  for (const Module& m : a)
    if (m.length > 0 && m.length < minLen) minLen = m.length;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i].length > 0 && b[i].length < minLen) minLen = b[i].length;
    if (b[i].length > 0 && b[i].length > maxLen) {
      maxLen = b[i].length;
      maxIdx = i;
    }
  }
  const std::vector<Module> c = {{maxLen, b[maxIdx].code}, {0, ""}};
  b.push_back({0, ""});
  int n = static_cast<int>(std::nearbyint(line.target / maxLen + 0.5));
  if (!first && n < static_cast<int>(b.size())) n = static_cast<int>(b.size());
  n = std::max(std::min(n, 40), line.minEl);
  if (first && line.minEl == 1) n = 1;
  const auto list = [&](int k) -> const std::vector<Module>& { return k == 1 ? a : k <= line.minEl ? b : c; };
  const auto choices = [&](int k) {
    if (k == 1 || k <= line.minEl) return static_cast<int>(list(k).size());
    return n > 10 && k < n - 3 ? 1 : 2;
  };

  const double target = line.target;
  double bestOver = 0, bestAbove = 0, bestBelow = 0;
  std::set<std::string> seen, lengthTexts;
  std::multiset<std::string> candidates;
  std::vector<int> p(n + 1, 0);
  // The texts of a sequence are built only once its total is accepted:
  // nothing before reads them.
  std::vector<const Module*> used;
  std::vector<int> usedIndex;
  const auto evaluate = [&]() -> int {
    ++*evaluations;
    used.clear();
    usedIndex.clear();
    double sum = 0;
    for (int k = 1; k <= n; ++k) {
      if (p[k] == 0) return k;
      const Module& m = list(k)[p[k] - 1];
      if (m.length < 0.00000001) continue;
      usedIndex.push_back(p[k]);
      sum += m.length;
      if (sum > target + minLen) {
        if (bestOver == 0 || sum < bestOver)
          bestOver = sum;
        else
          return 0;
      }
      used.push_back(&m);
    }
    if (sum > target + minLen) {
      if (bestAbove == 0 || bestAbove > sum)
        bestAbove = sum;
      else
        return 0;
    }
    if (sum < target - minLen && !seen.empty()) {
      if (bestBelow == 0 || bestBelow < sum)
        bestBelow = sum;
      else
        return 0;
    }
    std::vector<std::string> index, lengths, codes;
    for (std::size_t i = 0; i < used.size(); ++i) {
      index.push_back(std::to_string(usedIndex[i]));
      lengths.push_back(std::to_string(std::lround(used[i]->length)));
      codes.push_back(used[i]->code);
    }
    if (seen.insert(Joined(index)).second && lengthTexts.insert(Joined(lengths)).second)
      candidates.insert(Canonical(Joined(lengths), Joined(codes)));
    return 0;
  };
  for (;;) {
    const int r = evaluate();
    int k = r > 0 ? r : n;
    while (k >= 1 && ++p[k] > choices(k)) p[k--] = 0;
    if (k < 1) break;
  }
  return candidates;
}

std::string LispList(const std::vector<Module>& modules, bool codes) {
  std::string text = "'(";
  for (const Module& m : modules) text += (codes ? "\"" + m.code + "\"" : std::to_string(std::lround(m.length))) + " ";
  return text + ")";
}

class ConfCombineSearchTest : public ConfRuleTest {
 protected:
  // The candidates of mode 0, and the total of the first (the closest).
  std::pair<std::multiset<std::string>, double> Combine(const char* name, const LineCase& line) {
    const std::string call = std::string("(") + name + " " + std::to_string(line.target) + " " +
                             std::to_string(line.minEl) + " 0 0 " + LispList(line.first, false) + " " +
                             LispList(line.first, true) + " " + LispList(line.second, false) + " " +
                             LispList(line.second, true) + " 0)";
    std::multiset<std::string> candidates;
    double closest = 0;
    const TLvCell* result = core.EvalText(call, false);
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
    long evaluations = 0;
    const std::multiset<std::string> reference = Enumerated(search.line, search.first, &evaluations);
    EXPECT_EQ(reference.size(), search.count);
    EXPECT_GT(evaluations, search.evaluations);
    const auto [candidates, closest] = Combine(search.name, search.line);
    EXPECT_EQ(candidates.size(), reference.size());
    EXPECT_TRUE(candidates == reference);
    EXPECT_EQ(closest, search.closest);
  }
}

}  // namespace
}  // namespace zo::test
