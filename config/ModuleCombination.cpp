#include "config/ModuleCombination.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <memory_resource>
#include <optional>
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

bool IsEmpty(const TModule& module) { return module.length < kNoLength; }

// The entry chosen at each position 1..40 (0 for none).
using TTuple = std::array<int, kMaxPositions + 1>;

// The list a position draws from: the first, the second, or the longest.
enum TListId { kListA, kListB, kListC, kListCount };

// Per list, the entries below which a module may not be the next one placed.
using TPlacedLater = std::array<int, kListCount>;

// What a line needs of a module of a list besides the module: its entry
// number and its length text as one character each (neither text holds a
// "-", so the characters tell lines apart as their texts do), and the
// number its length text reads as.
struct TModuleKey {
  char index = 0;
  char text = 0;
  std::optional<double> textValue;
};

// A module of the line being built: its list and entry number.
struct TPlaced {
  TListId list;
  int entry;
};

bool SameModule(const TModule& x, const TModule& y) {
  return x.index == y.index && std::bit_cast<std::uint64_t>(x.length) == std::bit_cast<std::uint64_t>(y.length) &&
         x.code == y.code;
}

// The tuples of positions are visited in order (position 1 the most
// significant, each counting up from its first entry); the line of a tuple
// is kept while it lies within a module of the target or sets a new best
// total beyond it, and each best total depends on the tuples before.
//
// Many tuples give the same line, since empty entries may stand anywhere.
// After its first tuple a line changes nothing, except in one case below,
// so the search visits each line once: an empty entry is followed by no
// module that the position left empty could have taken from an earlier
// entry (that tuple came before, with the module in the earlier place).
// Branches in which every line is too long or too short to be kept are
// decided at their head, and the work grows with the lines kept.
class TCombination {
 public:
  TCombination(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b, bool first,
               const TCombineLimits& limits)
      : target_(target), minEl_(minEl), a_(std::move(a)), b_(std::move(b)), limits_(limits) {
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
    std::map<std::string, char> textIds;
    for (const TListId id : {kListA, kListB, kListC}) {
      std::vector<TModule>& list = List(id);
      for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].text = FormatNumberPattern("0", list[i].length, '.', ',');
        list[i].index = std::to_string(i + 1);
        const char textId = textIds.try_emplace(list[i].text, static_cast<char>(textIds.size() + 1)).first->second;
        TModuleKey key{static_cast<char>(i + 1), textId, {}};
        if (double value = 0; ParseSequenceNumber(list[i].text, value)) key.textValue = value;
        keys_[id].push_back(key);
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
        const TModule& module = Entry(k, i);
        const double length = module.length;
        if (IsEmpty(module) && firstEmpty_[k] == 0) firstEmpty_[k] = i;
        if (!IsEmpty(module)) {
          longest_[k] = std::max(longest_[k], length);
          lastModule_[k] = i;
        }
        wholeLengths_ = wholeLengths_ && length == std::floor(length) && std::fabs(length) < 1e9;
      }
    }
    for (int k = n_ - 1; k >= 0; --k) restLongest_[k] = restLongest_[k + 1] + longest_[k + 1];
    for (int k = 1; k <= n_; ++k)
      if ((k == 1 && firstEmpty_[k] > 0) || (ListOf(k) == kListC && lastModule_[k] > 0)) sharedIndexTexts_ = true;
  }

  double MinLen() const { return minLen_; }

  void Enumerate() {
    if (n_ == 0)
      Complete(0);  // no position: the one tuple is the empty line
    else
      Visit(1, 0, {});
  }

  std::vector<TCombineRec>& Candidates() { return candidates_; }

 private:
  int Choices(int k) const {
    if (k == 1) return static_cast<int>(a_.size());
    if (k <= minEl_) return static_cast<int>(b_.size());
    if (n_ > 10 && k < n_ - 3) return 1;
    return static_cast<int>(c_.size());
  }

  TListId ListOf(int k) const { return k == 1 ? kListA : k <= minEl_ ? kListB : kListC; }

  std::vector<TModule>& List(TListId list) { return list == kListA ? a_ : list == kListB ? b_ : c_; }
  const std::vector<TModule>& List(TListId list) const { return list == kListA ? a_ : list == kListB ? b_ : c_; }

  const TModule& Entry(int k, int index) const { return List(ListOf(k))[static_cast<std::size_t>(index - 1)]; }

  void Step() {
    if (++steps_ > limits_.steps) throw ECombineLimit("oltre " + std::to_string(limits_.steps) + " passi");
  }

  // Every choice at position k after positions 1..k-1 that add up to sum.
  void Visit(int k, double sum, TPlacedLater placedLater) {
    const TListId list = ListOf(k);
    if (firstEmpty_[k] > 0 && lastModule_[k] < placedLater[list]) {
      // Every module of the position was left for later: it stays empty.
      Step();
      tuple_[k] = firstEmpty_[k];
      placedLater[list] = std::max(placedLater[list], firstEmpty_[k]);
      Continue(k, sum, placedLater);
      tuple_[k] = 0;
      return;
    }
    for (int i = 1; i <= choices_[k]; ++i) {
      Step();
      tuple_[k] = i;
      const TModule& module = Entry(k, i);
      if (IsEmpty(module)) {
        // A later empty entry only repeats the lines of the first.
        if (i != firstEmpty_[k]) continue;
        TPlacedLater next = placedLater;
        next[list] = std::max(next[list], i);
        Continue(k, sum, next);
        continue;
      }
      if (i < placedLater[list]) continue;
      const double total = sum + module.length;
      const std::size_t marks[] = {lengths_.size(), codes_.size()};
      const char* separator = line_.empty() ? "" : "-";
      lengths_.append(separator).append(module.text);
      codes_.append(separator).append(module.code);
      line_.push_back({list, i});
      if (total > target_ + minLen_)
        Overshoot(k, total);
      else
        Continue(k, total, {});
      line_.pop_back();
      lengths_.resize(marks[0]);
      codes_.resize(marks[1]);
    }
    tuple_[k] = 0;
  }

  // Positions 1..k are too long already. The tuple with nothing chosen after
  // position k comes first: it notes a new best long total or is turned
  // away, and every tuple after it is turned away, as none goes below that
  // total. Only at the last position is that first tuple a line.
  void Overshoot(int k, double total) {
    Settle(k);
    if (bestOver_ != 0 && total >= bestOver_) return;
    bestOver_ = total;
    if (k == n_) Complete(total);
  }

  void Continue(int k, double sum, const TPlacedLater& placedLater) {
    if (k == n_) {
      Complete(sum);
      return;
    }
    Settle(k);
    if (!AllTooShort(k, sum)) Visit(k + 1, sum, placedLater);
  }

  // True when no sequence after positions 1..k can beat the best short
  // total: each is turned away, the longest of them included. Whole lengths
  // add up exactly; other lengths are added in the order of the search,
  // which rounds alike, so that the longest still bounds them all.
  bool AllTooShort(int k, double sum) const {
    if (!anySeen_ || bestBelow_ == 0 || sum > bestBelow_) return false;
    if (wholeLengths_) return sum + restLongest_[k] <= bestBelow_;
    for (int j = k + 1; j <= n_; ++j) sum += longest_[j];
    return sum <= bestBelow_;
  }

  void Complete(double sum) {
    Settle(n_);
    if (sum > target_ + minLen_) {
      if (bestAbove_ != 0 && bestAbove_ <= sum) return;
      bestAbove_ = sum;
    }
    const bool first = !anySeen_;
    if (sum < target_ - minLen_ && !first) {
      if (bestBelow_ != 0 && bestBelow_ >= sum) return;
      bestBelow_ = sum;
    }
    anySeen_ = true;
    if (IndexTextIsNew()) AddCandidate();
    // The one line whose next tuple still counts: the first line kept, when
    // short, was no best short total, and its next tuple makes it one.
    if (first && sum < target_ - minLen_) {
      repeat_ = NextTupleOfTheLine();
      repeatSum_ = sum;
    }
  }

  // Before the state is read for the branch under positions 1..k: once the
  // search has passed the next tuple of the first line, that tuple's mark.
  void Settle(int k) {
    if (!repeat_) return;
    int j = 1;
    for (; j <= n_; ++j)
      if ((j <= k ? tuple_[j] : 1) != (*repeat_)[j]) break;
    if (j > n_ || (j <= k ? tuple_[j] : 1) < (*repeat_)[j]) return;
    if (bestBelow_ == 0 || bestBelow_ < repeatSum_) bestBelow_ = repeatSum_;
    repeat_.reset();
  }

  // The tuple after the current one that gives the same line, if any.
  std::optional<TTuple> NextTupleOfTheLine() const {
    std::vector<const TModule*> line;
    for (int k = 1; k <= n_; ++k)
      if (const TModule& m = Entry(k, tuple_[k]); !IsEmpty(m)) line.push_back(&m);
    const int m = static_cast<int>(line.size());
    // fits[k][c]: positions k..N can give modules c.. of the line.
    std::vector<std::vector<char>> fits(static_cast<std::size_t>(n_ + 2), std::vector<char>(line.size() + 1, 0));
    fits[static_cast<std::size_t>(n_ + 1)][line.size()] = 1;
    const auto takes = [&](int k, int i, int c) -> int {  // modules placed after entry i, or -1
      const TModule& module = Entry(k, i);
      if (IsEmpty(module)) return fits[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(c)] ? c : -1;
      if (c < m && SameModule(module, *line[static_cast<std::size_t>(c)]) &&
          fits[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(c + 1)])
        return c + 1;
      return -1;
    };
    for (int k = n_; k >= 1; --k)
      for (int c = 0; c <= m; ++c)
        for (int i = 1; i <= choices_[k] && !fits[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)]; ++i)
          fits[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = takes(k, i, c) >= 0;
    std::vector<int> placed(static_cast<std::size_t>(n_ + 1), 0);  // modules placed before position k
    for (int k = 1; k < n_; ++k)
      placed[static_cast<std::size_t>(k + 1)] =
          placed[static_cast<std::size_t>(k)] + (IsEmpty(Entry(k, tuple_[k])) ? 0 : 1);
    for (int k = n_; k >= 1; --k) {
      for (int i = tuple_[k] + 1; i <= choices_[k]; ++i) {
        int c = takes(k, i, placed[static_cast<std::size_t>(k)]);
        if (c < 0) continue;
        TTuple next = tuple_;
        next[k] = i;
        for (int j = k + 1; j <= n_; ++j) {
          for (int e = 1; e <= choices_[j]; ++e) {
            if (const int after = takes(j, e, c); after >= 0) {
              next[j] = e;
              c = after;
              break;
            }
          }
        }
        return next;
      }
    }
    return std::nullopt;
  }

  // Lines of other modules share an index text only where the entry numbers
  // of two lists meet: a line may start in the second list (the first has
  // an empty entry) or reach the longest module. Otherwise a repeated index
  // text is a repeated line, whose lengths come again too.
  bool IndexTextIsNew() {
    if (!sharedIndexTexts_) return true;
    std::pmr::string index(line_.size(), '\0', &keyArena_);
    for (std::size_t i = 0; i < line_.size(); ++i) index[i] = Key(line_[i]).index;
    return seen_.insert(std::move(index)).second;
  }

  const TModuleKey& Key(const TPlaced& placed) const {
    return keys_[placed.list][static_cast<std::size_t>(placed.entry - 1)];
  }

  // The line as a candidate, unless a line of the same lengths came before.
  void AddCandidate() {
    std::pmr::string lengthsKey(line_.size(), '\0', &keyArena_);
    for (std::size_t i = 0; i < line_.size(); ++i) lengthsKey[i] = Key(line_[i]).text;
    if (!lengthTexts_.insert(std::move(lengthsKey)).second) return;
    if (candidates_.size() >= limits_.candidates)
      throw ECombineLimit("oltre " + std::to_string(limits_.candidates) + " candidati");
    TCombineRec rec{lengths_, codes_};
    // The total of the lengths as written, as the pieces of the text read.
    for (const TPlaced& placed : line_) {
      if (const std::optional<double>& value = Key(placed).textValue) {
        rec.sum += *value;
        ++rec.count;
      }
    }
    rec.diff = rec.sum - target_;
    rec.absDiff = std::fabs(rec.diff);
    candidates_.push_back(std::move(rec));
  }

  double target_;
  int minEl_;
  std::vector<TModule> a_, b_, c_;
  TCombineLimits limits_;
  double minLen_ = 2147483647.0;
  int n_ = 0;
  std::array<int, kMaxPositions + 1> choices_{};
  // The first empty entry and the last module of each position (0: none).
  std::array<int, kMaxPositions + 1> firstEmpty_{};
  std::array<int, kMaxPositions + 1> lastModule_{};
  // The longest module each position may add (0 when it adds none), and
  // their sum over the positions after k.
  std::array<double, kMaxPositions + 1> longest_{};
  std::array<double, kMaxPositions + 1> restLongest_{};
  bool wholeLengths_ = true;
  long steps_ = 0;
  TTuple tuple_{};
  std::optional<TTuple> repeat_;
  double repeatSum_ = 0;
  double bestOver_ = 0, bestAbove_ = 0, bestBelow_ = 0;
  std::array<std::vector<TModuleKey>, kListCount> keys_;
  // The line being built, and its lengths and codes texts.
  std::vector<TPlaced> line_;
  std::string lengths_, codes_;
  // The keys of the lines seen and of the lengths kept live as long as the
  // search: they are taken from one arena and given back together.
  std::pmr::monotonic_buffer_resource keyArena_;
  std::pmr::unordered_set<std::pmr::string> seen_{&keyArena_};
  bool sharedIndexTexts_ = false;
  bool anySeen_ = false;
  std::pmr::unordered_set<std::pmr::string> lengthTexts_{&keyArena_};
  std::vector<TCombineRec> candidates_;
};

}  // namespace

TModuleCombinations CombineModules(double target, int minEl, std::vector<TModule> a, std::vector<TModule> b,
                                   bool first, const TCombineLimits& limits) {
  TCombination combination(target, minEl, std::move(a), std::move(b), first, limits);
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
