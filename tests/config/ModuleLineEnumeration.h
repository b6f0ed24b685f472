#pragma once
// The module combinations of a line by a plain enumeration: every tuple of
// positions visited in order, each evaluated from its first position, as the
// rules define the search. The tests hold the built-ins to it, and the
// benchmark times it beside them.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace zo::test {

struct Module {
  double length;
  std::string code;
};

struct LineCase {
  double target;
  int minEl;
  std::vector<Module> first, second;
};

inline std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? "-" : "") + pieces[i];
  return text;
}

inline std::vector<std::string> Pieces(const std::string& text) {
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
inline std::string Canonical(const std::string& lengths, const std::string& codes) {
  const std::vector<std::string> l = Pieces(lengths), c = Pieces(codes);
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < l.size(); ++i) rest.push_back(l[i] + "/" + c.at(i));
  std::sort(rest.begin(), rest.end());
  std::string text = l[0] + "/" + c.at(0) + "|";
  for (const std::string& piece : rest) text += piece + ",";
  return text;
}

// What the enumeration keeps: the candidates, and their totals as written.
struct Enumeration {
  std::multiset<std::string> candidates;
  std::multiset<long> totals;
  long evaluations = 0;
};

// The enumeration, literally: positions 1..N each count from 0 to their
// number of choices, position 1 outermost; an unchosen position ends the
// evaluation and the count goes on at that position. A tuple turned away at
// a position for a total beyond the best long one goes on at that position
// too: every tuple sharing its positions up to there is turned away at the
// same place or before, and the best long total only ever falls.
inline Enumeration Enumerated(const LineCase& line, bool first) {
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
  n = std::min(n, 40);
  if (first && line.minEl == 1) n = 1;
  const auto list = [&](int k) -> const std::vector<Module>& { return k == 1 ? a : k <= line.minEl ? b : c; };
  const auto choices = [&](int k) {
    if (k == 1 || k <= line.minEl) return static_cast<int>(list(k).size());
    return n > 10 && k < n - 3 ? 1 : 2;
  };

  const double target = line.target;
  double bestOver = 0, bestAbove = 0, bestBelow = 0;
  std::unordered_set<std::string> seen, lengthTexts;
  Enumeration result;
  std::vector<int> p(static_cast<std::size_t>(n) + 1, 0);
  // The texts of a sequence are built only once its total is accepted:
  // nothing before reads them.
  std::vector<const Module*> used;
  std::vector<char> usedIndex;
  // 0, or the position at which the count goes on.
  const auto evaluate = [&]() -> int {
    ++result.evaluations;
    used.clear();
    usedIndex.clear();
    double sum = 0;
    for (int k = 1; k <= n; ++k) {
      if (p[k] == 0) return k;
      const Module& m = list(k)[p[k] - 1];
      if (m.length < 0.00000001) continue;
      usedIndex.push_back(static_cast<char>(p[k]));
      sum += m.length;
      if (sum > target + minLen) {
        if (bestOver == 0 || sum < bestOver)
          bestOver = sum;
        else
          return k;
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
    // Entry numbers joined by "-" read back unambiguously, so the index
    // text is kept as one character per number.
    const std::string index(usedIndex.begin(), usedIndex.end());
    if (!seen.insert(index).second) return 0;
    std::vector<std::string> lengths, codes;
    long total = 0;
    for (const Module* m : used) {
      lengths.push_back(std::to_string(std::lround(m->length)));
      codes.push_back(m->code);
      total += std::lround(m->length);
    }
    if (lengthTexts.insert(Joined(lengths)).second) {
      result.candidates.insert(Canonical(Joined(lengths), Joined(codes)));
      result.totals.insert(total);
    }
    return 0;
  };
  if (n == 0) {
    evaluate();
    return result;
  }
  for (;;) {
    const int r = evaluate();
    int k = r > 0 ? r : n;
    std::fill(p.begin() + k + 1, p.end(), 0);
    while (k >= 1 && ++p[k] > choices(k)) p[k--] = 0;
    if (k < 1) break;
  }
  return result;
}

}  // namespace zo::test
