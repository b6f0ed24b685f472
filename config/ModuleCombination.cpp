#include "config/ModuleCombination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/NumberPattern.h"

namespace zo::conf_builtins {
namespace {

constexpr int kMaxPositions = 40;
// Below this length a module leaves its position empty.
constexpr double kNoLength = 0.00000001;
// Realistic lines end far below this many steps; a call with tens of
// positions from a long second list would run for ages, and ends here with
// what it found.
constexpr long kMaxSteps = 20'000'000;

// The three texts of a sequence, grown and cut back as the search goes
// deeper and returns.
struct TSequenceTexts {
  std::string index, lengths, codes;

  void Append(const TModule& module) {
    const char* separator = index.empty() ? "" : "-";
    index.append(separator).append(module.index);
    lengths.append(separator).append(module.text);
    codes.append(separator).append(module.code);
  }
};

// Visits the tuples of positions in order (position 1 the most significant),
// keeping a sequence only while it is within a module of the target or sets
// a new best total beyond it. Which sequences are kept depends on that order,
// so the search keeps it and skips only the branches in which no tuple could
// be kept or move a best total.
class TCombination {
 public:
  TCombination(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b, bool first)
      : target_(target), minEl_(minEl), a_(std::move(a)), b_(std::move(b)) {
    for (const TModule& m : a_)
      if (m.length > 0 && m.length < minLen_) minLen_ = m.length;
    double maxLen = -2147483647.0;
    std::size_t maxIdx = 0;
    for (std::size_t i = 0; i < b_.size(); ++i) {
      const double length = b_[i].length;
      if (length > 0 && length < minLen_) minLen_ = length;
      if (length > 0 && length > maxLen) {
        maxLen = length;
        maxIdx = i;
      }
    }
    c_ = {{maxLen, b_[maxIdx].code, {}, {}}, {0, "", {}, {}}};
    b_.push_back({0, "", {}, {}});
    for (std::vector<TModule>* list : {&a_, &b_, &c_}) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        (*list)[i].text = FormatNumberPattern("0", (*list)[i].length, '.', ',');
        (*list)[i].index = std::to_string(i + 1);
      }
    }
    double n = std::nearbyint(target / maxLen + 0.5);
    if (std::isnan(n)) n = 0;
    if (!first && n < static_cast<double>(b_.size())) n = static_cast<double>(b_.size());
    n = std::min(n, double{kMaxPositions});
    if (n < minEl) n = minEl;
    // A large MinEl cannot push the sequence past its positions.
    n = std::clamp(n, 0.0, double{kMaxPositions});
    n_ = static_cast<int>(n);
    if (first && minEl == 1) n_ = 1;
    for (int k = 1; k <= n_; ++k) {
      choices_[k] = Choices(k);
      for (int i = 1; i <= choices_[k]; ++i) {
        const double length = Entry(k, i).length;
        if (length >= kNoLength) longest_[k] = std::max(longest_[k], length);
        wholeLengths_ = wholeLengths_ && length == std::floor(length) && std::fabs(length) < 1e9;
      }
    }
    for (int k = n_ - 1; k >= 0; --k) restLongest_[k] = restLongest_[k + 1] + longest_[k + 1];
  }

  double MinLen() const { return minLen_; }

  void Enumerate() {
    if (n_ == 0)
      Complete(0);  // no position: the one tuple is the empty line
    else
      Visit(1, 0);
  }

  std::vector<TCombineRec>& Candidates() { return candidates_; }

 private:
  int Choices(int k) const {
    if (k == 1) return static_cast<int>(a_.size());
    if (k <= minEl_) return static_cast<int>(b_.size());
    if (n_ > 10 && k < n_ - 3) return 1;
    return static_cast<int>(c_.size());
  }

  const TModule& Entry(int k, int index) const {
    const std::vector<TModule>& list = k == 1 ? a_ : k <= minEl_ ? b_ : c_;
    return list[index - 1];
  }

  // Every choice at position k after positions 1..k-1 that add up to sum.
  void Visit(int k, double sum) {
    for (int i = 1; i <= choices_[k]; ++i) {
      if (++steps_ > kMaxSteps) return;
      const TModule& module = Entry(k, i);
      if (module.length < kNoLength) {
        Continue(k, sum);
        continue;
      }
      const double total = sum + module.length;
      if (total > target_ + minLen_) {
        // Too long already: a new best long total is noted, and only a
        // last position can still keep the sequence.
        if (bestOver_ != 0 && total >= bestOver_) continue;
        bestOver_ = total;
        if (k < n_) continue;
      }
      const std::size_t marks[] = {texts_.index.size(), texts_.lengths.size(), texts_.codes.size()};
      texts_.Append(module);
      Continue(k, total);
      texts_.index.resize(marks[0]);
      texts_.lengths.resize(marks[1]);
      texts_.codes.resize(marks[2]);
    }
  }

  void Continue(int k, double sum) {
    if (k == n_)
      Complete(sum);
    else if (!AllTooShort(k, sum))
      Visit(k + 1, sum);
  }

  // True when no sequence after positions 1..k can beat the best short
  // total: each is turned away, the longest of them included. Whole lengths
  // add up exactly; other lengths are added in the order of the search,
  // which rounds alike, so that the longest still bounds them all.
  bool AllTooShort(int k, double sum) const {
    if (seen_.empty() || bestBelow_ == 0 || sum > bestBelow_) return false;
    if (wholeLengths_) return sum + restLongest_[k] <= bestBelow_;
    for (int j = k + 1; j <= n_; ++j) sum += longest_[j];
    return sum <= bestBelow_;
  }

  void Complete(double sum) {
    if (sum > target_ + minLen_) {
      if (bestAbove_ != 0 && bestAbove_ <= sum) return;
      bestAbove_ = sum;
    }
    if (sum < target_ - minLen_ && !seen_.empty()) {
      if (bestBelow_ != 0 && bestBelow_ >= sum) return;
      bestBelow_ = sum;
    }
    if (seen_.insert(texts_.index).second) AddCandidate(texts_.lengths, texts_.codes);
  }

  void AddCandidate(const std::string& lengths, const std::string& codes) {
    if (!lengthTexts_.insert(lengths).second) return;
    TCombineRec rec{lengths, codes};
    for (const std::string& piece : SplitSequence(lengths)) {
      double value = 0;
      if (!ParseSequenceNumber(piece, value)) continue;
      rec.sum += value;
      ++rec.count;
    }
    rec.diff = rec.sum - target_;
    rec.absDiff = std::fabs(rec.diff);
    candidates_.push_back(std::move(rec));
  }

  double target_;
  int minEl_;
  std::vector<TModule> a_, b_, c_;
  double minLen_ = 2147483647.0;
  int n_ = 0;
  std::array<int, kMaxPositions + 1> choices_{};
  // The longest module each position may add (0 when it adds none), and
  // their sum over the positions after k.
  std::array<double, kMaxPositions + 1> longest_{};
  std::array<double, kMaxPositions + 1> restLongest_{};
  bool wholeLengths_ = true;
  long steps_ = 0;
  double bestOver_ = 0, bestAbove_ = 0, bestBelow_ = 0;
  TSequenceTexts texts_;
  std::unordered_set<std::string> seen_;
  std::unordered_set<std::string> lengthTexts_;
  std::vector<TCombineRec> candidates_;
};

}  // namespace

TModuleCombinations CombineModules(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b,
                                   bool first) {
  TCombination combination(target, minEl, std::move(a), std::move(b), first);
  combination.Enumerate();
  return {std::move(combination.Candidates()), combination.MinLen()};
}

std::vector<std::string> SplitSequence(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '-')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

bool ParseSequenceNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

}  // namespace zo::conf_builtins
